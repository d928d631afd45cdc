#include "host/effects/fog/PlaneFogDynamicMeshNew.h"

#include "base/Format.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::MatLib {

void PlaneFogDynamicMeshNew::OnFirstFrame() {
    const Engine::Rect outer(-100, -100, 300, 300);
    const Engine::Rect inner(0, 0, 60, 60);
    const int32_t cells = 60;
    const auto size = static_cast<int32_t>(inner.width / cells);
    mSetting = std::make_shared<PlaneFogSetting>(outer, inner.x - outer.x, inner.y - outer.y, cells, cells, size, size,
                                                 8.0f, 0.0f, 0.0f);
    mSetting->BitMap(std::vector<uint8_t>(450, 255));
    mSetting->DistanceMapWithEdge(std::vector<float>(5929, 1.0f));
    Engine::EngineLog::Info(
        Engine::Format("DistanceMap count = {0}, {1}", mSetting->DistanceMapWithEdge().size(), 5929));
    if (!mSetting->IsValid()) return;
    const int32_t centre = 30, half = 20;
    for (int32_t x = centre - half; x <= centre + half; ++x)
        for (int32_t z = centre - half; z <= centre + half; ++z) mSetting->SetFog(x, z, false);

    auto& s = *mSetting;
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    std::vector<Engine::Color> colors;
    std::vector<int> triangles;
    AddFrame(s, vertices, uvs, colors, triangles);
    const int base = static_cast<int>(vertices.size());
    const float edgeX = static_cast<float>(s.GridSizeX * s.EdgeGridNumX);
    const float edgeZ = static_cast<float>(s.GridSizeZ * s.EdgeGridNumZ);
    for (int32_t vz = 0; vz < s.VertNumWithEdgeZ; ++vz) {
        for (int32_t vx = 0; vx < s.VertNumWithEdgeX; ++vx) {
            const float px = s.InnerRect.xMin() - edgeX + static_cast<float>(vx * s.GridSizeX);
            const float pz = s.InnerRect.yMin() - edgeZ + static_cast<float>(vz * s.GridSizeZ);
            const float d = s.DistanceMapWithEdge()[static_cast<size_t>(s.VertexIndex(vx, vz))];
            vertices.push_back({px, d, pz});
            uvs.push_back(PlaneUv(s, px, pz));
            colors.push_back({1, 0, d, 1});
        }
    }
    for (int32_t ez = 0; ez + 1 < s.VertNumWithEdgeZ; ++ez) {
        for (int32_t ex = 0; ex + 1 < s.VertNumWithEdgeX; ++ex) {
            const int32_t x = ex - s.EdgeGridNumX, z = ez - s.EdgeGridNumZ;
            const bool inGrid = x >= 0 && x < s.GridNumX && z >= 0 && z < s.GridNumZ;
            if (inGrid && !s.HasFog(x, z)) continue;
            const int bl = base + s.VertexIndex(ex, ez), br = base + s.VertexIndex(ex + 1, ez);
            const int tl = base + s.VertexIndex(ex, ez + 1), tr = base + s.VertexIndex(ex + 1, ez + 1);
            triangles.insert(triangles.end(), {bl, tr, br, bl, tl, tr});
        }
    }
    mMesh->Clear();
    mMesh->Vertices(vertices);
    mMesh->Triangles(triangles);
    mMesh->Uv(uvs);
    mMesh->Colors(colors);
}

}  // namespace Quorvalin::MatLib
