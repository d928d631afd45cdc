/*
 * Makes, for each graph build, a behaviour that poses the bound object from the asset's current
 * clip. The behaviour shares ownership of the asset and resolves the binding anew on every
 * evaluation, so it stores neither the clip nor the target.
 */
#include "platform/engine/timeline/AnimationPlayableAsset.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {
namespace {

/// Samples the asset's clip as it stands at each evaluation, so a clip replaced in the asset
/// between builds is the one played.
class AnimationClipPlayable : public PlayableBehaviour {
public:
    explicit AnimationClipPlayable(std::shared_ptr<AnimationPlayableAsset> aAsset) : mAsset(std::move(aAsset)) {}

    void ProcessFrame(double aLocalTime, Object* aBinding) override {
        const auto clip = mAsset->Clip();
        if (!clip || !aBinding || aBinding->IsDestroyed()) return;
        SceneObject* target = dynamic_cast<SceneObject*>(aBinding);
        std::shared_ptr<SceneObject> owner;
        if (!target)
            if (auto* animator = dynamic_cast<Animator*>(aBinding)) {
                // Holds the Animator's object for the length of the call; target is only a raw
                // pointer to it.
                owner = animator->Owner();
                target = owner.get();
            }
        if (!target) return;
        const auto t = static_cast<float>(aLocalTime);
        // A clip that does not loop ignores its own wrap mode, so times past its end keep the last
        // pose.
        clip->SampleAnimation(*target,
                              clip->WrapTime(t, clip->IsLooping() ? clip->WrapMode() : ClipWrapMode::ClampForever));
    }

private:
    std::shared_ptr<AnimationPlayableAsset> mAsset;
};

}  // namespace

std::shared_ptr<PlayableBehaviour> AnimationPlayableAsset::CreatePlayable(PlayableGraph&, SceneObject&) {
    return std::make_shared<AnimationClipPlayable>(
        std::static_pointer_cast<AnimationPlayableAsset>(shared_from_this()));
}

}  // namespace Engine
