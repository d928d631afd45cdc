/*
 * Builds the demonstration setting once, on the first frame, and shows a single uncoloured quad
 * over its outer rectangle.
 */
#include "host/effects/fog/Fog.h"

#include "host/effects/fog/PlaneFogSetting.h"

namespace Quorvalin::MatLib {

void Fog::OnFirstFrame() {
    mSetting = DemonstrationSetting(Engine::Rect(0, 0, 120, 120), 1.0f);
    if (!mSetting->IsValid()) return;
    // Clears cells 3 to 37 on both axes.
    ClearSquare(*mSetting, 20, 17);

    const auto& outer = mSetting->OuterRect;
    MeshLists lists;
    for (const auto& [x, z] : {std::pair{outer.xMin(), outer.yMin()}, std::pair{outer.xMax(), outer.yMin()},
                               std::pair{outer.xMin(), outer.yMax()}, std::pair{outer.xMax(), outer.yMax()}})
        lists.Add(*mSetting, x, z, FOG_HEIGHT, nullptr);
    // Same winding as MeshLists::Quad, with vertices 0 to 3 as bottom left, bottom right, top left
    // and top right.
    lists.triangles = {0, 3, 1, 0, 2, 3};
    ShowMesh(lists);
}

}  // namespace Quorvalin::MatLib
