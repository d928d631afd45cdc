/*
 * Turns each drag event into at most one camera scroll and one snapped object position.
 * UpdateSceneObjectPos projects the pointer to the ground, tests the pointer and the snapped spot
 * separately against the safe rectangle, and moves the camera before it places the object. Start
 * derives both rectangles from the public fields, so it must run before the first step; later
 * changes to the bounds or grid size reach the margin only through UpdateMapBoundRect.
 */
#include "host/map/control/MapObjectDragCtrl.h"

#include <algorithm>

#include "host/map/control/MapObjectPlacement.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<MapObjectDragCtrl> MapObjectDragCtrl::AddTo(Engine::SceneObject& go) {
    if (auto held = go.Get<MapObjectDragCtrl>()) return held;
    return go.Add<MapObjectDragCtrl>();
}

void MapObjectDragCtrl::OnCreated() {
    MapObjectEventListener::OnCreated();
    MapObjectPlacement::TakeTerrainLayout(gridSize, mapBoundMin, mapBoundMax, terrainY);
}

void MapObjectDragCtrl::OnFirstFrame() {
    MapObjectEventListener::OnFirstFrame();
    Start();
}

void MapObjectDragCtrl::Start() {
    mStarted = true;
    // With safeArea 0.8 the rectangle starts at -0.8 and spans 1.6, reaching 0.8 on both axes.
    safeRect = Engine::Rect(-safeArea, -safeArea, 2 * safeArea, 2 * safeArea);
    if (mainCamera && mainCamera->Owner()) cameraPos = mainCamera->Owner()->GetTransform().Position();
    UpdateMapBoundRect();
}

void MapObjectDragCtrl::SetRangeSafeSize(const Engine::Vector2& size) {
    rangeSafeSize = size;
    UpdateMapBoundRect();
}

void MapObjectDragCtrl::UpdateMapBoundRect() {
    const float g = gridSize;
    // With bounds 0 to 100, grid size 2 and a margin of 3 grids, the rectangle starts at 6 and is
    // 100 - 12 = 88 wide, ending at 94.
    mapBoundRect = Engine::Rect(mapBoundMin.x + rangeSafeSize.x * g, mapBoundMin.z + rangeSafeSize.y * g,
                                (mapBoundMax.x - mapBoundMin.x) - 2 * rangeSafeSize.x * g,
                                (mapBoundMax.z - mapBoundMin.z) - 2 * rangeSafeSize.y * g);
}

void MapObjectDragCtrl::OnDrag(Engine::PointerEventData& aData) {
    // The base call comes first, so onDrag callbacks run before this step moves the object.
    MapObjectEventListener::OnDrag(aData);
    if (isDragEnabled) UpdateSceneObjectPos(Engine::Vector3(aData.position.x, aData.position.y, 0));
}

void MapObjectDragCtrl::UpdateSceneObjectPos(const Engine::Vector3& aInputPos) {
    auto owner = Owner();
    auto cameraObject = mainCamera ? mainCamera->Owner() : nullptr;
    if (!owner || !cameraObject) return;
    // A drag that comes before the first frame finds the areas set up as that frame would.
    if (!mStarted) Start();
    const Engine::Camera& camera = *mainCamera;
    const Engine::Vector3 ground = MapObjectPlacement::GroundPoint(camera, aInputPos, terrainY);
    // Outside the margin neither the camera nor the object moves, and no event is raised.
    if (!mapBoundRect.Contains(Engine::Vector2(ground.x, ground.z))) return;
    const Engine::Vector3 m = MapObjectPlacement::mappingVector3(camera.ScreenToViewportPoint(aInputPos), -1, 1);
    const Engine::Vector3 d = MapObjectPlacement::ScrollDirection(camera, camera.ScreenToWorldPoint(aInputPos));
    cameraPos = cameraObject->GetTransform().Position();
    const Engine::Vector3 snapped(MapObjectPlacement::Snap(ground.x, gridSize), terrainY,
                                  MapObjectPlacement::Snap(ground.z, gridSize));
    // Measured before the camera scrolls, so the choice between the two placements below rests on
    // the view before this step.
    const Engine::Vector3 s = MapObjectPlacement::mappingVector3(camera.WorldToViewportPoint(snapped), -1, 1);
    if (!safeRect.Contains(Engine::Vector2(m.x, m.y))) cameraPos = cameraPos + d * dragSpeed;
    cameraObject->GetTransform().Position(cameraPos);
    if (safeRect.Contains(Engine::Vector2(s.x, s.y))) {
        owner->GetTransform().Position(snapped);
        // Listeners get the unsnapped ground point, while the object itself sits at the snapped
        // one.
        OnDragObject.Raise(Engine::Vector3(ground.x, terrainY, ground.z));
        return;
    }
    // Pull the candidate back to the edge of the safe area, then snap what lies under it.
    const Engine::Vector3 clamped(std::clamp(s.x, safeRect.x, safeRect.x + safeRect.width),
                                  std::clamp(s.y, safeRect.y, safeRect.y + safeRect.height), s.z);
    const Engine::Vector3 viewport = MapObjectPlacement::unMappingVector3(clamped, -1, 1);
    // Any scroll has been applied by now, so this projects through the new view and finds the
    // ground under the safe area's edge there.
    const Engine::Vector3 pulled =
        MapObjectPlacement::GroundPoint(camera, camera.ViewportToScreenPoint(viewport), terrainY);
    owner->GetTransform().Position(Engine::Vector3(MapObjectPlacement::Snap(pulled.x, gridSize), terrainY,
                                                   MapObjectPlacement::Snap(pulled.z, gridSize)));
    OnDragObject.Raise(Engine::Vector3(pulled.x, terrainY, pulled.z));
}

}  // namespace Quorvalin::SlgTerrain
