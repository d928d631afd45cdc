/*
 * Drives the listed particles, animations, trails and renderers of one effect from its root
 * component. A speed reaches the players only while the object is active; otherwise it waits in
 * mPendingSpeed for Show or Start. Transparency and render-queue calls share one list of
 * materials, collected on first need along with their original queues. Play starts a timer that
 * Hide and destruction cancel through mTimerId.
 */
#include "host/effects/scene/EffectExtended.h"

#include <algorithm>
#include <cmath>

#include "host/core/frame/Timer.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/animation/ClipState.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/ParticleSystemRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SceneEx {

namespace {

// Shared by all effects, but read only in Start: a change does not regrade an effect that has
// already started.
int32_t gSessionEffectGrade = 2;

// A list can hold null, or a pointer to an object that is destroyed but still referenced, so both
// are tested before use.
bool Alive(const Engine::Object* aObject) { return aObject && !aObject->IsDestroyed(); }

}  // namespace

int32_t EffectExtended::SessionEffectGrade() { return gSessionEffectGrade; }
void EffectExtended::SessionEffectGrade(int32_t aGrade) { gSessionEffectGrade = aGrade; }

bool EffectExtended::ObjectActive() const {
    auto owner = Owner();
    return owner && owner->ActiveSelf();
}

void EffectExtended::OnFirstFrame() { Start(); }

void EffectExtended::Start() {
    for (const auto& info : EffectObjInfo) {
        if (!Alive(info.Obj.get())) continue;
        // With session grade 2, children of grade 0, 1 and 2 are shown and one of grade 3 is
        // hidden.
        const bool show = gSessionEffectGrade >= info.grade;
        if (info.Obj->ActiveSelf() != show) info.Obj->SetActive(show);
    }
    SetSpeed(mPendingSpeed);
}

void EffectExtended::Show() {
    // Activation must come before SetSpeed, which on an inactive object would only store the speed
    // again.
    if (auto owner = Owner()) owner->SetActive(true);
    mIsPause = false;
    ClearTrails();
    SetSpeed(mPendingSpeed);
}

void EffectExtended::Hide() {
    if (auto owner = Owner()) owner->SetActive(false);
    if (mTimerId > 0) {
        Timer::Cancel(mTimerId);
        mTimerId = -1;
    }
    ClearTrails();
}

void EffectExtended::Pause() {
    if (mIsPause) return;
    mIsPause = true;
    // Must be saved before SetSpeed(0), which overwrites mSpeed. The early return above protects
    // it too: a second Pause would save 0, and Resume would then restore 0.
    mSpeedBeforePause = mSpeed;
    SetSpeed(0);
}

void EffectExtended::Resume() {
    if (!mIsPause) return;
    mIsPause = false;
    SetSpeed(mSpeedBeforePause);
}

void EffectExtended::SetSpeed(float aSpeed) {
    if (aSpeed == mSpeed) return;
    // Only the object's own active flag counts here, not that of its parents. mSpeed keeps the
    // last applied value, so the comparison above still sees a difference when Show or Start
    // passes the pending speed in.
    if (!ObjectActive()) {
        mPendingSpeed = aSpeed;
        return;
    }
    mSpeed = mPendingSpeed = aSpeed;
    for (const auto& ps : ListPS) {
        if (!Alive(ps.get())) continue;
        auto main = ps->Main();
        main.SimulationSpeed = aSpeed;
        ps->Main(main);
    }
    for (const auto& player : ListAnim) {
        if (!Alive(player.get())) continue;
        for (const auto& state : player->States()) state->Speed(aSpeed);
    }
    for (const auto& animator : ListAmr)
        if (Alive(animator.get())) animator->Speed(aSpeed);
}

void EffectExtended::Stop() {
    for (const auto& ps : ListPS)
        if (Alive(ps.get())) ps->Stop(true, Engine::ParticleStopMode::StopEmitting);
}

bool EffectExtended::IsAlive() const {
    return std::any_of(ListPS.begin(), ListPS.end(),
                       [](const auto& aPs) { return Alive(aPs.get()) && aPs->IsAlive(false); });
}

void EffectExtended::CollectMaterialsWhenNeeded() {
    // The queues must be recorded before any offset is written, or an offset queue would become
    // the base for later ones. A search that found nothing leaves the list empty and is repeated
    // on the next call.
    if (!mMaterials.empty()) return;
    std::vector<MaterialRef> found;
    for (const auto& renderer : ListRenderer) {
        if (!Alive(renderer.get())) continue;
        // A material shared by two renderers is listed twice, but with the same queue, since no
        // queue changes during collection; writing it twice gives the same result.
        if (auto mat = renderer->SharedMaterial()) found.push_back({mat, mat->RenderQueue()});
        if (auto* particles = dynamic_cast<Engine::ParticleSystemRenderer*>(renderer.get()))
            if (auto trail = particles->TrailMaterial()) found.push_back({trail, trail->RenderQueue()});
    }
    mMaterials = std::move(found);
}

void EffectExtended::Transparency(float aValue) {
    mTransparency = std::clamp(aValue, 0.0f, 1.0f);
    CollectMaterialsWhenNeeded();
    for (const auto& ref : mMaterials)
        if (Alive(ref.mat.get())) ref.mat->SetFloat(TransparencyMaterialParam, aValue);
}

void EffectExtended::SetQueues(int32_t aOffset) {
    // Counts from the recorded queue, not the current one: for a recorded 3000, offset 5 and then
    // offset 10 give 3010, and offset 0 gives 3000 back.
    for (const auto& ref : mMaterials)
        if (Alive(ref.mat.get())) ref.mat->RenderQueue(ref.renderQueue + aOffset);
}

void EffectExtended::OffsetRenderQueue(int32_t aValue) {
    CollectMaterialsWhenNeeded();
    mRenderQueueOffset = aValue;
    SetQueues(aValue);
}

void EffectExtended::RevertRenderQueue() {
    CollectMaterialsWhenNeeded();
    SetQueues(0);
    mRenderQueueOffset = 0;
}

int32_t EffectExtended::GetDefaultGrade(const std::shared_ptr<Engine::SceneObject>& aChildObj) const {
    for (const auto& info : EffectObjInfo)
        if (info.Obj == aChildObj) return info.grade;
    return 0;
}

void EffectExtended::SetScale(float aScale) {
    if (aScale == 0 || !std::isfinite(aScale)) return;
    if (auto* transform = GetTransform()) transform->LocalScale({aScale, aScale, aScale});
    // Scripts may write Scale directly. A value that SetScale never leaves there (0, one too small to
    // divide by, or not a finite number) gives the trails no ratio to follow: they keep their widths.
    const float ratio = Scale != 0 && std::isfinite(Scale) ? aScale / Scale : 0;
    // Going from Scale 2 to 3 gives ratio 1.5, so a trail width of 0.4 becomes 0.6. The ratio is
    // taken before Scale is overwritten below, and one that overflows or vanishes leaves the
    // widths alone.
    if (ratio != 0 && std::isfinite(ratio))
        for (const auto& trail : ListTrail)
            if (Alive(trail.get())) trail->WidthMultiplier(trail->WidthMultiplier() * ratio);
    Scale = aScale;
}

void EffectExtended::SetScale3(const Engine::Vector3& aScale) {
    if (auto* transform = GetTransform()) transform->LocalScale(aScale);
}

void EffectExtended::SetSortingLayer(const std::string& aSortingLayer) {
    for (const auto& renderer : ListRenderer)
        if (Alive(renderer.get())) renderer->SortingLayerName(aSortingLayer);
}

void EffectExtended::SetSortingOrder(int32_t aSortingOrder) {
    for (const auto& renderer : ListRenderer)
        if (Alive(renderer.get())) renderer->SortingOrder(aSortingOrder);
}

Engine::Vector3 EffectExtended::Position() const {
    auto* transform = GetTransform();
    return transform ? transform->Position() : Engine::Vector3{};
}

void EffectExtended::Position(const Engine::Vector3& aPosition) {
    if (auto* transform = GetTransform()) transform->Position(aPosition);
}

bool EffectExtended::Play(const JsIntegration::ActionVoid& aCallback, bool aAutoDestroy) {
    if (TimeLength <= 0) return false;
    if (!aCallback && !aAutoDestroy) return true;
    // The timer holds the effect weakly: one that outlives its effect (an earlier play, or an effect
    // destroyed by other means) does nothing.
    std::weak_ptr<EffectExtended> self = std::static_pointer_cast<EffectExtended>(shared_from_this());
    JsIntegration::ActionVoid action = [self, aCallback, aAutoDestroy] {
        // The locked pointer keeps the component in existence while the callback runs, even if the
        // callback drops other references to it.
        auto effect = self.lock();
        if (!effect || effect->IsDestroyed()) return;
        if (aCallback) aCallback();
        if (!aAutoDestroy) return;
        // Looked up after the callback, which may itself have destroyed the object.
        if (auto owner = effect->Owner(); owner && !owner->IsDestroyed()) owner->Destroy();
    };
    mTimerId = Timer::Execute(action, TimeLength, 1, false, 1);
    return true;
}

void EffectExtended::ClearTrails() {
    for (const auto& trail : ListTrail)
        if (Alive(trail.get())) trail->Clear();
}

void EffectExtended::OnDestroyed() {
    if (mTimerId > 0) {
        Timer::Cancel(mTimerId);
        mTimerId = -1;
    }
    // The materials are shared and can outlive this effect, so an offset still in force is taken
    // back here. With offset 0 nothing is written.
    if (mRenderQueueOffset != 0 && !mMaterials.empty()) SetQueues(0);
}

}  // namespace Quorvalin::Framework::SceneEx
