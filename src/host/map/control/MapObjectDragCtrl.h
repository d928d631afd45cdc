#pragma once

#include <memory>

#include "base/Event.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "host/map/control/MapObjectEventListener.h"
#include "platform/engine/render/Camera.h"

namespace Quorvalin::SlgTerrain {

/// While dragging is enabled, a dragged map object follows the pointer snapped to the grid, the
/// camera scrolls when the pointer nears the screen edge, and the object stays inside the safe screen
/// area and the map bounds less a margin. Each move reports the pointer's ground point.
///
/// The grid size, map bounds and ground height are public: the current terrain's when the component
/// is created, and the scripts may change them before the first frame. Main thread only.
class MapObjectDragCtrl : public MapObjectEventListener {
public:
    static std::shared_ptr<MapObjectDragCtrl> AddTo(Engine::SceneObject& go);

    std::shared_ptr<Engine::Camera> mainCamera;
    /// Half-extent of the safe area in viewport units mapped to -1..1.
    float safeArea = 0.8f;
    /// Camera scroll per drag event near the edge, world units.
    float dragSpeed = 1.5f;
    float gridSize = 1;
    Engine::Vector3 mapBoundMin;
    Engine::Vector3 mapBoundMax;
    float terrainY = 0;
    bool isDragEnabled = false;
    /// The pointer's ground point after each move.
    Engine::Event<Engine::Vector3> OnDragObject;

    /// Keeps `size` grids free at the map edges (x for the x sides, y for the z sides).
    void SetRangeSafeSize(const Engine::Vector2& size);
    void UpdateMapBoundRect();
    QV_NO_SCRIPT void OnDrag(Engine::PointerEventData& aData) override;
    /// One drag step for the screen point (pixels, 0).
    void UpdateSceneObjectPos(const Engine::Vector3& aInputPos);

protected:
    /// Takes the grid size, map bounds and ground height of the current terrain, when there is one.
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void Start();

    bool mStarted = false;
    Engine::Vector2 rangeSafeSize;
    Engine::Vector3 cameraPos;
    Engine::Rect safeRect;
    Engine::Rect mapBoundRect;
};

}  // namespace Quorvalin::SlgTerrain
