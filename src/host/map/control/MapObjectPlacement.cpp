/*
 * Plain arithmetic on the arguments, with no state of its own; only the terrain layout comes from
 * outside, from the TerrainMgr singleton. For a drag, GroundPoint turns the pointer into a ground
 * position, Snap puts its x and z on the grid one coordinate at a time, and mapping with
 * ScrollDirection decides whether and where the camera scrolls.
 */
#include "host/map/control/MapObjectPlacement.h"

#include <cmath>

#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

Engine::Vector3 MapObjectPlacement::mappingVector3(const Engine::Vector3& vec, float begin, float end) {
    return {mapping(vec.x, begin, end), mapping(vec.y, begin, end), mapping(vec.z, begin, end)};
}

Engine::Vector3 MapObjectPlacement::unMappingVector3(const Engine::Vector3& vec, float begin, float end) {
    return {unmapping(vec.x, begin, end), unmapping(vec.y, begin, end), unmapping(vec.z, begin, end)};
}

float MapObjectPlacement::mapping(float num, float begin, float end) { return num * (end - begin) + begin; }

float MapObjectPlacement::unmapping(float num, float begin, float end) {
    // This is the inverse of mapping: with begin -1 and end 1, 0.5 becomes 0.75. An empty range
    // gives 0 instead of a division by zero.
    return end == begin ? 0 : (num - begin) / (end - begin);
}

float MapObjectPlacement::Snap(float aCoord, float aGridSize) {
    // A grid size of 0 turns snapping off and avoids the division below.
    if (aGridSize == 0) return aCoord;
    // The result lies one cell below the nearest grid line: with a grid of 2, 7.4 gives 3.7,
    // rounds to 4, and returns 6.
    return (std::nearbyint(aCoord / aGridSize) - 1) * aGridSize;
}

Engine::Vector3 MapObjectPlacement::GroundPoint(const Engine::Camera& aCamera, const Engine::Vector3& aScreen,
                                                float aGroundY) {
    const Engine::Vector3 w = aCamera.ScreenToWorldPoint(aScreen);
    auto owner = aCamera.Owner();
    // A camera without an owner is taken to look straight down.
    const Engine::Vector3 f = owner ? owner->GetTransform().Forward() : Engine::Vector3(0, -1, 0);
    // k is how far to follow the forward direction until y reaches the ground: from height 10 with
    // f.y = -0.5 and the ground at 0, k is 20. A level view never reaches it, so k is 0 and x and
    // z stay as they are.
    const float k = f.y != 0 ? (aGroundY - w.y) / f.y : 0;
    Engine::Vector3 g = w + f * k;
    // Setting y directly removes rounding error and also covers the level view, where w.y was not
    // moved.
    g.y = aGroundY;
    return g;
}

Engine::Vector3 MapObjectPlacement::ScrollDirection(const Engine::Camera& aCamera, const Engine::Vector3& aWorld) {
    const Engine::Vector3 c = aCamera.ScreenToWorldPoint(Engine::Vector3(
        static_cast<float>(aCamera.PixelWidth()) / 2, static_cast<float>(aCamera.PixelHeight()) / 2, 1));
    // The world height difference serves as the ground's z component.
    const Engine::Vector3 d(aWorld.x - c.x, 0, aWorld.y - c.y);
    const float length = Engine::Vector3::Magnitude(d);
    // A pointer almost at the centre has no usable direction; dividing by such a length would
    // magnify noise or produce NaN.
    return length > 1e-5f ? d / length : Engine::Vector3();
}

void MapObjectPlacement::TakeTerrainLayout(float& aGridSize, Engine::Vector3& aBoundMin, Engine::Vector3& aBoundMax,
                                           float& aTerrainY) {
    auto terrain = TerrainMgr::instance;
    if (!terrain || !terrain->TerrainInfo) return;
    aGridSize = terrain->TerrainInfo->GridSize();
    aBoundMin = terrain->TerrainInfo->BoundMin;
    aBoundMax = terrain->TerrainInfo->BoundMax;
    aTerrainY = terrain->Setting.TerrainY;
}

}  // namespace Quorvalin::SlgTerrain
