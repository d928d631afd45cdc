#pragma once

namespace Quorvalin::SlgTerrain {

/// Options of the march lines; part of the terrain settings.
struct MarchLineSetting {
    /// Width of a line in world units.
    float LineWidth = 0.4f;
    /// Number of overlay levels; higher levels draw over lower ones.
    int OverlayLevelNum = 2;
    /// World height (y) at which lines lie.
    float ShowHeight = 0.01f;
    /// Factor of the computed animation speed.
    float AnimSpeedCoef = 10;
    /// Margin in world units by which the view rectangle is grown for culling.
    float ClipExtendDist = 20;
};

}  // namespace Quorvalin::SlgTerrain
