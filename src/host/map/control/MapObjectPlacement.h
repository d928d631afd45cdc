#pragma once

#include "base/Markers.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Engine {
class Camera;
}

namespace Quorvalin::SlgTerrain {

/// The steps that dragging and moving map objects share: viewport mapping, grid snapping, the ground
/// point under a screen point and the edge-scroll direction.
class QV_NO_SCRIPT MapObjectPlacement {
public:
    /// v * (end - begin) + begin on every axis.
    static Engine::Vector3 mappingVector3(const Engine::Vector3& vec, float begin, float end);
    /// (v - begin) / (end - begin) on every axis; 0 when end equals begin.
    static Engine::Vector3 unMappingVector3(const Engine::Vector3& vec, float begin, float end);
    static float mapping(float num, float begin, float end);
    static float unmapping(float num, float begin, float end);
    /// (n - 1) * aGridSize with n the integer nearest to aCoord / aGridSize, halves to even.
    static float Snap(float aCoord, float aGridSize);
    /// The camera's world point for screen point `aScreen`, followed along its forward direction to
    /// the plane y = `aGroundY`.
    static Engine::Vector3 GroundPoint(const Engine::Camera& aCamera, const Engine::Vector3& aScreen, float aGroundY);
    /// The grid edge, bounds and ground height of `TerrainMgr.instance` once its map is loaded; without
    /// one the values are left as they are.
    static void TakeTerrainLayout(float& aGridSize, Engine::Vector3& aBoundMin, Engine::Vector3& aBoundMax,
                                  float& aTerrainY);
    /// The unit direction on the ground from the screen centre toward `aWorld`, zero when too short.
    static Engine::Vector3 ScrollDirection(const Engine::Camera& aCamera, const Engine::Vector3& aWorld);
};

}  // namespace Quorvalin::SlgTerrain
