/*
 * A press stores the pointer position and casts a ray from it; if the ray hits this object,
 * targetObject is set and serves as the drag state until the button is released. While it is set,
 * each frame snaps the pointer's ground point to the grid, moves the object there and writes back
 * the camera position, shifted if the pointer is near a screen edge. OnCreated has to run before
 * OnFirstFrame, because the bounds rectangle is built from the layout it takes.
 */
#include "host/map/control/MapObjectMoveCtrl.h"

#include <fmt/format.h>

#include "host/map/control/MapObjectPlacement.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/physics/RayHit.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

void MapObjectMoveCtrl::OnCreated() {
    Engine::Component::OnCreated();
    MapObjectPlacement::TakeTerrainLayout(gridSize, mapBoundMin, mapBoundMax, terrainY);
}

void MapObjectMoveCtrl::OnFirstFrame() {
    // The rectangle lies in the -1 to 1 space used by OnFrame: a safeArea of 0.8 spans -0.8 to
    // 0.8, which leaves the outer tenth of the screen on each side for scrolling. It is built
    // once, so a later change of safeArea has no effect.
    safeRect = Engine::Rect(-safeArea, -safeArea, 2 * safeArea, 2 * safeArea);
    if (mainCamera && mainCamera->Owner()) cameraPos = mainCamera->Owner()->GetTransform().Position();
    // The rectangle's y axis holds world z, which is why OnFrame tests it with (ground.x,
    // ground.z).
    mapBoundRect =
        Engine::Rect(mapBoundMin.x, mapBoundMin.z, mapBoundMax.x - mapBoundMin.x, mapBoundMax.z - mapBoundMin.z);
}

std::shared_ptr<Engine::SceneObject> MapObjectMoveCtrl::getTarget(const Engine::Vector3& screenPos) const {
    if (!mainCamera) return nullptr;
    Engine::RayHit hit;
    if (!Engine::PhysicsScene::Raycast(mainCamera->ScreenPointToRay(Engine::Vector3(screenPos.x, screenPos.y, 0)),
                                       hit) ||
        !hit.collider) {
        return nullptr;
    }
    return hit.collider->Owner();
}

bool MapObjectMoveCtrl::IsTouchSelf(const Engine::Vector3& touchPos) const {
    (void)touchPos;
    // The ray goes through beginPos, so OnFrame has to store the press position before it calls
    // IsTouchSelf.
    auto target = getTarget(beginPos);
    return target && target == Owner();
}

void MapObjectMoveCtrl::OnFrame() {
    auto cameraObject = mainCamera ? mainCamera->Owner() : nullptr;
    if (!cameraObject) return;
    const Engine::Vector3 mouse = Engine::Input::MousePosition();
    const std::string at = fmt::format("({:.1f}, {:.1f}, {:.1f})", mouse.x, mouse.y, mouse.z);
    if (Engine::Input::GetMouseButtonDown(0)) {
        Engine::EngineLog::Info("touch down:" + at);
        beginPos = mouse;
        if (IsTouchSelf(mouse)) targetObject = Owner();
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        Engine::EngineLog::Info("touch end" + at);
        targetObject.reset();
    }
    const Engine::Camera& camera = *mainCamera;
    const Engine::Vector3 ground = MapObjectPlacement::GroundPoint(camera, mouse, terrainY);
    // Outside the map both the object and the camera stay where they are. The release was already
    // handled above, so letting go out there still ends the drag.
    if (!mapBoundRect.Contains(Engine::Vector2(ground.x, ground.z))) return;
    // Viewport 0 to 1 becomes -1 to 1: a pointer at 0.95 of the width gives 0.9, outside a safe
    // area of 0.8, so the camera scrolls.
    const Engine::Vector3 m = MapObjectPlacement::mappingVector3(camera.ScreenToViewportPoint(mouse), -1, 1);
    const Engine::Vector3 d = MapObjectPlacement::ScrollDirection(camera, camera.ScreenToWorldPoint(mouse));
    cameraPos = cameraObject->GetTransform().Position();
    if (!safeRect.Contains(Engine::Vector2(m.x, m.y))) cameraPos = cameraPos + d * dragSpeed;
    // Without a drag the shifted cameraPos is dropped; the next frame reads it from the transform
    // again.
    if (!targetObject) return;
    targetObject->GetTransform().Position(Engine::Vector3(MapObjectPlacement::Snap(ground.x, gridSize), terrainY,
                                                          MapObjectPlacement::Snap(ground.z, gridSize)));
    cameraObject->GetTransform().Position(cameraPos);
}

}  // namespace Quorvalin::SlgTerrain
