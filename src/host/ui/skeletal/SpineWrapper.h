#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/ui/gui/BGoWrapper.h"
#include "platform/engine/render/Material.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Framework::Gui {

/// An object wrapper that hosts a skeleton the scripts already own and drives its track 0 from a
/// few properties, refreshing its graph's animation gear. Main thread.
class SpineWrapper : public BGoWrapper {
public:
    /// The wrapper of the child graph `name` of `parent`, found or made (see BGoWrapper).
    static std::shared_ptr<SpineWrapper> CreateWrapperUnderComponent(Toolkit::GComponent& parent,
                                                                     const std::string& name, int childIndex,
                                                                     bool checkExist);

    /// Hosts `target` and drives `spineAnimation`; a null component is logged and hosts nothing.
    /// With `cloneMaterial` the skeleton draws with the wrapper's copies of its materials, which
    /// the clipping of the components above reaches.
    void SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& target,
                       const std::shared_ptr<Skeleton::SkeletonAnimation>& spineAnimation = nullptr,
                       bool cloneMaterial = false);
    void SetStatus(const std::string& animName, const std::string& skinName, bool loop, bool playing, int frame);

    QV_PROPERTY std::shared_ptr<Skeleton::SkeletonAnimation> spineAnimation() const { return _spineAnimation; }
    QV_PROPERTY std::string animationName() const { return _animationName; }
    QV_PROPERTY void animationName(const std::string& aName);
    QV_PROPERTY std::string skinName() const { return _skinName; }
    QV_PROPERTY void skinName(const std::string& aName);
    QV_PROPERTY bool playing() const { return _playing; }
    QV_PROPERTY void playing(bool aPlaying);
    /// While paused, the pose as a percentage 0..100; below 0 keeps the pose.
    QV_PROPERTY int frame() const { return _frame; }
    QV_PROPERTY void frame(int aFrame);
    QV_PROPERTY bool loop() const { return _loop; }
    QV_PROPERTY void loop(bool aLoop);

    QV_NO_SCRIPT void MaterialOverride(
        const std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>>& aOverrides);
    void CleanMaterialOverride();
    void ClearWrapperTarget() override;
    void Dispose() override;

private:
    void Apply(const std::string& aPropertyName);
    void RefreshGear();
    /// Forgets the skeleton component and the material hooks.
    void ForgetSkeleton();

    std::shared_ptr<Skeleton::SkeletonAnimation> _spineAnimation;
    std::string _animationName;
    std::string _skinName;
    bool _playing = true;
    int _frame = 0;
    bool _loop = false;
};

}  // namespace Quorvalin::Framework::Gui
