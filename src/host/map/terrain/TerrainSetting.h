#pragma once

#include <string>
#include <vector>

#include "base/Vector3.h"
#include "base/Vector4.h"
#include "host/map/lines/MarchLineSetting.h"
#include "host/map/terrain/EDrawMethod.h"

namespace Quorvalin::SlgTerrain {

/// The options of one map terrain, from the scene's saved data or the scripts.
struct TerrainSetting {
    /// Folder of the index file and the control maps.
    std::string SceneDataDir;
    /// Height of the terrain plane.
    float TerrainY = 0;
    /// World units added around the camera footprint in the cell scans.
    float SafeRectGap = 0;
    float MinCameraSize = 1;
    float MaxCameraSize = 100;
    /// "_LightColor".
    Engine::Vector3 LightColor{1, 1, 1};
    float CameraSizeForCtrlMip0 = 6;
    /// Update draws the terrain at once instead of leaving it to the render pass.
    bool DrawOnUpdate = false;
    /// Blend the visible terrain once into a screen-sized target and re-apply it while the view stands.
    bool EnableSplatBlendToRT = true;
    /// On a view change the frame blends straight into the camera's target.
    bool DrawToBackBufferOnViewChange = true;
    /// "_MarkColorArr".
    std::vector<Engine::Vector4> GridMarkColorArr{Engine::Vector4{1, 0, 0, 0}};
    /// Grid-mark centre alpha up to GridMarkShowAllCameraSize, and above it.
    float GridMarkCenterAlpha0 = 0;
    float GridMarkCenterAlpha1 = 0.5f;
    /// "_EdgeWidthParam".
    float GridMarkEdgeWidth = 1;
    float GridMarkShowAllCameraSize = 200;
    /// Options of the march lines.
    SlgTerrain::MarchLineSetting MarchLineSetting;
    bool UseEngineTerrain = true;

    static EDrawMethod DrawMethod;
    static bool UseBuiltinCopyTexture;
};

}  // namespace Quorvalin::SlgTerrain
