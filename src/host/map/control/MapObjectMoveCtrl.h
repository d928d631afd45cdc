#pragma once

#include <memory>

#include "base/Rect.h"
#include "base/Vector3.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::SlgTerrain {

/// Moves a map object by polling the mouse: a press on the object (found by a physics ray) picks it,
/// and while the button is held it follows the pointer on the grid and the camera scrolls near the
/// screen edges. The grid size, map bounds and ground height are the current terrain's when the component is
/// created; the scripts may change them before the first frame. Main thread only.
class MapObjectMoveCtrl : public Engine::Component {
public:
    std::shared_ptr<Engine::Camera> mainCamera;
    float safeArea = 0.8f;
    float dragSpeed = 1;
    float gridSize = 1;
    Engine::Vector3 mapBoundMin;
    Engine::Vector3 mapBoundMax;
    float terrainY = 0;

    /// The object whose collider a ray from the camera through the screen point hits first, or null.
    std::shared_ptr<Engine::SceneObject> getTarget(const Engine::Vector3& screenPos) const;
    /// Whether the last press was on this object; the argument is not consulted.
    bool IsTouchSelf(const Engine::Vector3& touchPos) const;

protected:
    /// Takes the grid size, map bounds and ground height of the current terrain, when there is one.
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::Vector3 cameraPos;
    Engine::Vector3 beginPos;
    std::shared_ptr<Engine::SceneObject> targetObject;
    Engine::Rect safeRect;
    Engine::Rect mapBoundRect;
};

}  // namespace Quorvalin::SlgTerrain
