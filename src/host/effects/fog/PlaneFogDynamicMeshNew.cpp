/*
 * Builds a demonstration fog once, on the first frame. A setting is filled and a square cleared in
 * it, then the frame, the vertices and the quads are gathered in one MeshLists and shown together.
 * A setting that fails IsValid ends the work before any mesh is made.
 */
#include "host/effects/fog/PlaneFogDynamicMeshNew.h"

#include "base/Format.h"
#include "host/effects/fog/PlaneFogSetting.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::MatLib {

void PlaneFogDynamicMeshNew::OnFirstFrame() {
    mSetting = DemonstrationSetting(Engine::Rect(0, 0, 60, 60), 8.0f);
    // HasFog below runs CheckLists, which throws unless this list has one entry per vertex; 5929
    // is 77 x 77.
    mSetting->DistanceMapWithEdge(std::vector<float>(5929, 1.0f));
    Engine::EngineLog::Info(
        Engine::Format("DistanceMap count = {0}, {1}", mSetting->DistanceMapWithEdge().size(), 5929));
    if (!mSetting->IsValid()) return;
    ClearSquare(*mSetting, 30, 20);

    auto& s = *mSetting;
    const float minX = s.InnerRect.xMin(), minZ = s.InnerRect.yMin();
    const auto sizeX = static_cast<float>(s.GridSizeX), sizeZ = static_cast<float>(s.GridSizeZ);
    MeshLists lists;
    AddFrame(s, lists);
    // The grid's vertices follow the frame's, row by row with x fastest, so base + VertexIndex
    // finds them.
    const int base = static_cast<int>(lists.vertices.size());
    for (int32_t vz = 0; vz < s.VertNumWithEdgeZ; ++vz) {
        for (int32_t vx = 0; vx < s.VertNumWithEdgeX; ++vx) {
            const Engine::Vector2 p = GridPoint(s, minX, minZ, sizeX, sizeZ, vx, vz);
            const float d = s.DistanceMapWithEdge()[static_cast<size_t>(s.VertexIndex(vx, vz))];
            const Engine::Color color(1, 0, d, 1);
            lists.Add(s, p.x, p.y, d, &color);
        }
    }
    for (int32_t ez = 0; ez + 1 < s.VertNumWithEdgeZ; ++ez) {
        for (int32_t ex = 0; ex + 1 < s.VertNumWithEdgeX; ++ex) {
            const int32_t x = ex - s.EdgeGridNumX, z = ez - s.EdgeGridNumZ;
            const bool inGrid = x >= 0 && x < s.GridNumX && z >= 0 && z < s.GridNumZ;
            // Band cells keep their quad, and inGrid spares HasFog coordinates it would throw on.
            if (inGrid && !s.HasFog(x, z)) continue;
            lists.Quad(base + s.VertexIndex(ex, ez), base + s.VertexIndex(ex, ez + 1), base + s.VertexIndex(ex + 1, ez),
                       base + s.VertexIndex(ex + 1, ez + 1));
        }
    }
    ShowMesh(lists);
}

}  // namespace Quorvalin::MatLib
