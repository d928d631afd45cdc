#include "host/effects/fog/Fog.h"

namespace Quorvalin::MatLib {

void Fog::OnFirstFrame() {
    const Engine::Rect outer(-100, -100, 300, 300);
    const Engine::Rect inner(0, 0, 120, 120);
    const int32_t cells = 60;
    const auto size = static_cast<int32_t>(inner.width / cells);
    mSetting = std::make_shared<PlaneFogSetting>(outer, inner.x - outer.x, inner.y - outer.y, cells, cells, size, size,
                                                 1.0f, 0.0f, 0.0f);
    mSetting->BitMap(std::vector<uint8_t>(450, 255));
    if (!mSetting->IsValid()) return;
    const int32_t centre = 20, half = 17;
    for (int32_t x = centre - half; x <= centre + half; ++x)
        for (int32_t z = centre - half; z <= centre + half; ++z) mSetting->SetFog(x, z, false);

    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    for (const auto& [x, z] : {std::pair{outer.xMin(), outer.yMin()}, std::pair{outer.xMax(), outer.yMin()},
                               std::pair{outer.xMin(), outer.yMax()}, std::pair{outer.xMax(), outer.yMax()}}) {
        vertices.push_back(PlanePoint(x, z));
        uvs.push_back(PlaneUv(*mSetting, x, z));
    }
    mMesh->Clear();
    mMesh->Vertices(vertices);
    mMesh->Triangles({0, 3, 1, 0, 2, 3});
    mMesh->Uv(uvs);
}

}  // namespace Quorvalin::MatLib
