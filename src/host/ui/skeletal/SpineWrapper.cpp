/*
 * Hosts a skeleton handed in from outside and drives its track 0 from a handful of stored
 * properties. SetWrapTarget records the component, sets the material hooks, lets the base class
 * host the object and then applies the properties. Setters store their value and call Apply, which
 * brings animation, pose and skin up to date in one pass; except for loop, they then refresh the
 * graph's animation gear. Properties outlive the skeleton, so values set before hosting or kept
 * from an earlier target reach the next one.
 */
#include "host/ui/skeletal/SpineWrapper.h"

#include <algorithm>

#include "host/core/log/Log.h"
#include "host/ui/gui/BGraph.h"
#include "host/ui/skeletal/SkeletonAssets.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TrackEntry.h"

namespace Quorvalin::Framework::Gui {

std::shared_ptr<SpineWrapper> SpineWrapper::CreateWrapperUnderComponent(Toolkit::GComponent& parent,
                                                                        const std::string& name, int childIndex,
                                                                        bool checkExist) {
    return BGoWrapper::createWrapperUnderComponent<SpineWrapper>(parent, name, childIndex, checkExist);
}

void SpineWrapper::SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& target,
                                 const std::shared_ptr<Skeleton::SkeletonAnimation>& spineAnimation,
                                 bool cloneMaterial) {
    if (!target) return;
    // The skeleton hosted before gets its own materials back while it is still the one known.
    RestoreMaterials();
    OnCloneMaterials = nullptr;
    OnRestoreMaterials = nullptr;
    SkeletonAssets::Install();
    _spineAnimation = spineAnimation;
    if (!spineAnimation) {
        // The base class is not given the target in this case, and with _spineAnimation now null
        // later property writes are only stored.
        Log::Fatal("not found skeleton component in scene object:" + target->Name());
        return;
    }
    // Overwrites whatever local scale the skeleton's object had.
    if (auto owner = spineAnimation->Owner()) owner->GetTransform().LocalScale(Engine::Vector3(100, 100, 1));
    if (cloneMaterial) {
        // Set before the base class hosts the target, so the copies made there go straight to the
        // skeleton, which is already known here.
        OnCloneMaterials = [this](const MaterialMap& aClones) { MaterialOverride(aClones); };
        OnRestoreMaterials = [this] { CleanMaterialOverride(); };
    }
    Toolkit::GoWrapper::SetWrapTarget(target, cloneMaterial);
    Apply("");
}

void SpineWrapper::SetStatus(const std::string& animName, const std::string& skinName, bool loop, bool playing,
                             int frame) {
    // Compared before the fields are overwritten. A change of loop alone does not count, just as
    // the loop setter leaves the gear alone.
    const bool changed = animName != _animationName || skinName != _skinName || playing != _playing || frame != _frame;
    _animationName = animName;
    _skinName = skinName;
    _loop = loop;
    _playing = playing;
    _frame = frame;
    Apply("");
    if (changed) RefreshGear();
}

void SpineWrapper::animationName(const std::string& aName) {
    // There is no test for an equal name, so writing the same name again replays a finished
    // one-shot.
    _animationName = aName;
    Apply("animationName");
    RefreshGear();
}

void SpineWrapper::skinName(const std::string& aName) {
    _skinName = aName;
    Apply("skinName");
    RefreshGear();
}

void SpineWrapper::playing(bool aPlaying) {
    if (aPlaying == _playing) return;
    _playing = aPlaying;
    Apply("playing");
    RefreshGear();
}

void SpineWrapper::frame(int aFrame) {
    if (aFrame == _frame) return;
    _frame = aFrame;
    Apply("frame");
    RefreshGear();
}

void SpineWrapper::loop(bool aLoop) {
    if (aLoop == _loop) return;
    _loop = aLoop;
    Apply("loop");
}

void SpineWrapper::RefreshGear() {
    if (auto graph = _graph.lock()) graph->UpdateGoGear(Toolkit::GObject::kAnimationGear);
}

// Every property applies everything.
void SpineWrapper::Apply(const std::string&) {
    // The component is owned elsewhere and can be destroyed while this pointer still holds it,
    // hence the IsDestroyed test.
    if (!_spineAnimation || _spineAnimation->IsDestroyed() || !_spineAnimation->Skeleton()) return;
    auto state = _spineAnimation->AnimationState();
    const auto& data = *_spineAnimation->Data();
    auto animation = data.FindAnimation(_animationName);
    if (!animation) {
        state->ClearTrack(0);
    } else {
        auto entry = state->GetCurrent(0);
        // The entry's old loop flag decides here: a finished one-shot starts over even when _loop
        // has just become true. A running entry keeps its time.
        if (!entry || entry->Animation() != animation || (entry->IsComplete() && !entry->Loop()))
            entry = state->SetAnimation(0, animation, _loop);
        else
            entry->Loop(_loop);
        if (_playing) {
            entry->TimeScale(1);
        } else {
            entry->TimeScale(0);
            // Frame 50 of a 3 s animation shows 1.5 s, and 120 is held to 3 s. A negative frame
            // freezes the track where it is; the default of 0 makes pausing jump to the start.
            if (_frame >= 0)
                entry->TrackTime(std::clamp(static_cast<float>(_frame) / 100, 0.0f, 1.0f) *
                                 (entry->AnimationEnd() - entry->AnimationStart()));
        }
    }
    auto& skeleton = *_spineAnimation->Skeleton();
    auto skin = _skinName.empty() ? data.DefaultSkin() : data.FindSkin(_skinName);
    if (!skin && !data.Skins().empty()) skin = data.Skins().front();
    // Slots are reset only on a real change of skin, since this runs for every property write.
    if (skin && skin != skeleton.Skin()) {
        skeleton.Skin(skin);
        skeleton.SetSlotsToSetupPose();
    }
    _spineAnimation->UpdateSkeleton(0);
}

void SpineWrapper::MaterialOverride(
    const std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>>& aOverrides) {
    if (!_spineAnimation) return;
    for (const auto& [source, clone] : aOverrides) _spineAnimation->SetMaterialOverride(source, clone);
}

void SpineWrapper::CleanMaterialOverride() {
    if (_spineAnimation) _spineAnimation->ClearMaterialOverrides();
}

void SpineWrapper::ClearWrapperTarget() {
    // The base class runs first, while the skeleton and hooks are still set, so a restore hook it
    // calls can still reach the skeleton. Dispose keeps the same order.
    BGoWrapper::ClearWrapperTarget();
    ForgetSkeleton();
}

void SpineWrapper::Dispose() {
    BGoWrapper::Dispose();
    ForgetSkeleton();
}

void SpineWrapper::ForgetSkeleton() {
    _spineAnimation.reset();
    OnCloneMaterials = nullptr;
    OnRestoreMaterials = nullptr;
}

}  // namespace Quorvalin::Framework::Gui
