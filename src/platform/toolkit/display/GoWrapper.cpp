/*
 * Hosts a scene object under the wrapper and, on request, swaps its renderers' materials for
 * private copies that carry the clip rectangle. SetWrapTarget gathers the renderers and makes the
 * first copies; each Update then looks for new materials and refreshes the clipping before it runs
 * the hooks. The source-to-copy map drives both directions: CloneMaterials puts copies in, and
 * RestoreMaterials puts sources back before it destroys the copies.
 */
#include "platform/toolkit/display/GoWrapper.h"

#include <algorithm>

#include "platform/engine/canvas/RectMask2D.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/Stage.h"

namespace Toolkit {
namespace {

constexpr const char* kClipKeyword = "UI_CLIP_RECT";
// Stands for no limit on a side while staying finite.
constexpr float kUnbounded = 1e30f;

int ClipRectId() {
    static const int id = Engine::Shader::PropertyToID("_ClipRect");
    return id;
}

// Covers the whole subtree as it is now; children attached later keep their own layer.
void SetLayer(Engine::SceneObject& aObject, int aLayer) {
    aObject.Layer(aLayer);
    auto& transform = aObject.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (auto* child = transform.GetChild(i)) SetLayer(*child->Owner(), aLayer);
}

}  // namespace

GoWrapper::GoWrapper() : DisplayObject("GoWrapper") {}

std::shared_ptr<Engine::SceneObject> GoWrapper::WrapTarget() const {
    auto target = mTarget.lock();
    return target && !target->IsDestroyed() ? target : nullptr;
}

void GoWrapper::SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& aTarget, bool aCloneMaterial) {
    // Must run before the new target is stored and its renderers gathered, because it works on the
    // old renderer list and then empties it.
    RestoreMaterials();
    mTarget = aTarget;
    mCloneMaterial = aCloneMaterial;
    const auto self = GameObject();
    if (!aTarget || aTarget->IsDestroyed() || !self) return;
    aTarget->GetTransform().SetParent(&self->GetTransform(), false);
    SetLayer(*aTarget, Stage::kLayer);
    if (!mCloneMaterial) return;
    // The renderers are gathered only here, so one added to the target later is not followed,
    // while new materials on these are.
    for (const auto& renderer : aTarget->GetAllInChildren<Engine::Renderer>(true)) mRenderers.push_back(renderer);
    CloneMaterials();
}

void GoWrapper::Update(UpdateContext& aContext) {
    // Cloning comes before the hooks, so a material that a hook puts on a renderer is copied at
    // the next update.
    if (mCloneMaterial && WrapTarget()) CloneMaterials();
    for (size_t i = 0; i < mHooks.size(); ++i) mHooks[i](aContext);
}

void GoWrapper::Dispose() {
    if (IsDisposed()) return;
    // Restoring comes before the base call destroys the scene object, since destroyed renderers
    // are skipped.
    RestoreMaterials();
    mTarget.reset();
    DisplayObject::Dispose();
}

// Copies what is new, puts copies in place of sources, then brings the clipping up to date. A
// frame in which nothing changed allocates nothing.
void GoWrapper::CloneMaterials() {
    bool made = false;
    for (const auto& weak : mRenderers) {
        const auto renderer = weak.lock();
        if (!renderer || renderer->IsDestroyed()) continue;
        bool swap = false;
        for (const auto& material : renderer->MaterialList()) {
            // Copies already in place are recognised by address; without this test each update
            // would copy the copies.
            if (!material || mCopies.count(material.get())) continue;
            swap = true;
            // A source that another renderer or slot already brought in reuses its copy, but this
            // renderer still needs the swap.
            if (mClones.count(material)) continue;
            auto copy = Engine::Material::CopyOf(*material);
            copy->EnableKeyword(kClipKeyword);
            mCopies.insert(copy.get());
            mClones.emplace(material, std::move(copy));
            made = true;
        }
        if (!swap) continue;
        // The list is replaced as a whole and keeps its order: A, B, A becomes copy of A, copy of
        // B, copy of A.
        auto materials = renderer->SharedMaterials();
        for (auto& material : materials)
            if (const auto it = mClones.find(material); it != mClones.end()) material = it->second;
        renderer->SharedMaterials(materials);
    }
    if (made) {
        // New copies have not received the clip box yet, so the remembered one is dropped to make
        // ApplyClip write even when the box is unchanged.
        mClipSet = false;
        if (OnCloneMaterials) OnCloneMaterials(mClones);
    }
    ApplyClip();
}

void GoWrapper::RestoreMaterials() {
    if (mClones.empty() && mRenderers.empty()) return;
    for (const auto& weak : mRenderers) {
        const auto renderer = weak.lock();
        if (!renderer || renderer->IsDestroyed()) continue;
        auto materials = renderer->SharedMaterials();
        // The map is keyed by source, so finding a copy takes a scan. Slots that hold some other
        // material stay as they are.
        for (auto& material : materials)
            for (const auto& [source, copy] : mClones)
                if (material == copy) material = source;
        renderer->SharedMaterials(materials);
    }
    // Listeners hear of it while the copies still exist, so they can let go of them first.
    if (!mClones.empty() && OnRestoreMaterials) OnRestoreMaterials();
    for (auto& [source, copy] : mClones) copy->Destroy();
    mClones.clear();
    mCopies.clear();
    mRenderers.clear();
    mClipSet = false;
}

void GoWrapper::ApplyClip() {
    const Engine::Vector4 clip = ClipBox();
    if (mClipSet && clip.x == mClip.x && clip.y == mClip.y && clip.z == mClip.z && clip.w == mClip.w) return;
    mClip = clip;
    mClipSet = true;
    for (const auto& [source, copy] : mClones) copy->SetVector(ClipRectId(), clip);
}

// The walk starts at the parent, so a mask on the wrapper itself has no effect. Boxes (0, 0, 100,
// 100) and (50, -20, 200, 80) cross to (50, 0, 100, 80); if boxes do not overlap, a minimum ends
// up above its maximum.
Engine::Vector4 GoWrapper::ClipBox() const {
    Engine::Vector4 box(-kUnbounded, -kUnbounded, kUnbounded, kUnbounded);
    const auto self = GameObject();
    for (const Engine::SceneObject* o = self ? self->Parent() : nullptr; o; o = o->Parent()) {
        const auto mask = o->Get<Engine::RectMask2D>();
        const auto rect = o->Get<Engine::RectTransform>();
        if (!mask || !mask->IsActiveAndEnabled() || !rect) continue;
        const Engine::Rect r = rect->Rect();
        const Engine::Transform& t = o->GetTransform();
        // Starts inside out so that the first corner sets all four sides. For a rotated rectangle
        // the result is its upright bounding box, which is larger than the rectangle.
        Engine::Vector4 own(kUnbounded, kUnbounded, -kUnbounded, -kUnbounded);
        for (const auto& corner :
             {Engine::Vector3(r.x, r.y, 0), Engine::Vector3(r.x + r.width, r.y, 0),
              Engine::Vector3(r.x, r.y + r.height, 0), Engine::Vector3(r.x + r.width, r.y + r.height, 0)}) {
            const Engine::Vector3 p = t.TransformPoint(corner);
            own =
                Engine::Vector4(std::min(own.x, p.x), std::min(own.y, p.y), std::max(own.z, p.x), std::max(own.w, p.y));
        }
        box = Engine::Vector4(std::max(box.x, own.x), std::max(box.y, own.y), std::min(box.z, own.z),
                              std::min(box.w, own.w));
    }
    return box;
}

}  // namespace Toolkit
