#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "base/Vector4.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/toolkit/display/DisplayObject.h"

namespace Toolkit {

/// A display object that shows a scene object of the game (a skeleton, an effect, a mesh) inside
/// the display tree: the object becomes its child, on the stage's layer. Hooks added to OnUpdate
/// run on every update the stage gives it.
///
/// Hosted with material cloning, the object's renderers draw with copies of their materials that
/// the wrapper owns, so that the clipping of the components above (their rectangles, in the
/// "_ClipRect" of shaders with the keyword "UI_CLIP_RECT") reaches the object without touching a
/// material that others share. Materials that appear later (a skeleton that changes skin) are
/// cloned on the next update. A renderer that rebuilds its material list itself learns the pairs
/// through OnCloneMaterials.
class GoWrapper : public DisplayObject {
public:
    using MaterialMap = std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>>;

    GoWrapper();

    /// The hosted object; null when none (or it was destroyed).
    QV_PROPERTY std::shared_ptr<Engine::SceneObject> WrapTarget() const;
    /// Hosts `aTarget` (null hosts nothing). The one hosted before is let go, not destroyed, and
    /// gets its own materials back.
    void SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& aTarget) { SetWrapTarget(aTarget, false); }
    /// The same, with the target's materials cloned when `aCloneMaterial`. Scripts reach cloning
    /// through the skeletal wrapper and graph, whose own forms take other arguments.
    QV_NO_SCRIPT void SetWrapTarget(const std::shared_ptr<Engine::SceneObject>& aTarget, bool aCloneMaterial);
    /// Whether the hosted object draws with the wrapper's copies of its materials.
    QV_PROPERTY bool CloneMaterial() const { return mCloneMaterial; }
    /// Every (source, copy) pair made so far for the hosted object.
    QV_NO_SCRIPT const MaterialMap& ClonedMaterials() const { return mClones; }

    /// Called with every (source, copy) pair after new copies were made; and when the sources are
    /// put back (a new target, none, or disposal), before the copies are dropped.
    QV_NO_SCRIPT std::function<void(const MaterialMap&)> OnCloneMaterials;
    QV_NO_SCRIPT std::function<void()> OnRestoreMaterials;

    /// Hooks of the per-frame update, with the alpha of the objects above.
    QV_NO_SCRIPT void AddUpdateHook(std::function<void(UpdateContext&)> aHook) { mHooks.push_back(std::move(aHook)); }
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;
    void Dispose() override;

protected:
    /// Puts the sources back in the hosted object's renderers and drops the copies.
    void RestoreMaterials();

private:
    void CloneMaterials();
    void ApplyClip();
    /// The rectangles of the clipping objects above, crossed, in world x and y: x min, y min, x max, y max.
    Engine::Vector4 ClipBox() const;

    std::weak_ptr<Engine::SceneObject> mTarget;
    std::vector<std::function<void(UpdateContext&)>> mHooks;
    bool mCloneMaterial = false;
    std::vector<std::weak_ptr<Engine::Renderer>> mRenderers;
    MaterialMap mClones;
    std::set<const Engine::Material*> mCopies;
    Engine::Vector4 mClip{0, 0, 0, 0};
    bool mClipSet = false;
};

}  // namespace Toolkit
