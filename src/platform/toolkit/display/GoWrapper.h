#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/toolkit/display/DisplayObject.h"

namespace Toolkit {

/// A display object that shows a scene object of the game (a skeleton, an effect, a mesh) inside
/// the display tree: the object becomes its child, on the stage's layer. Hooks added to OnUpdate
/// run on every update the stage gives it.
class GoWrapper : public DisplayObject {
public:
    GoWrapper();

    /// The hosted object; null when none (or it was destroyed).
    QV_PROPERTY std::shared_ptr<Engine::SceneObject> WrapTarget() const;
    /// Hosts `aTarget` (null hosts nothing); the one hosted before is let go, not destroyed.
    void SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& aTarget);

    /// Hooks of the per-frame update, with the alpha of the objects above.
    QV_NO_SCRIPT void AddUpdateHook(std::function<void(UpdateContext&)> aHook) { mHooks.push_back(std::move(aHook)); }
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;

private:
    std::weak_ptr<Engine::SceneObject> mTarget;
    std::vector<std::function<void(UpdateContext&)>> mHooks;
};

}  // namespace Toolkit
