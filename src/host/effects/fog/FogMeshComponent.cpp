#include "host/effects/fog/FogMeshComponent.h"

#include "host/effects/fog/PlaneFogSetting.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::MatLib {

void FogMeshComponent::OnCreated() {
    mMesh = std::make_shared<Engine::Mesh>("fog");
    auto owner = Owner();
    if (!owner) return;
    auto filter = owner->Get<Engine::MeshFilter>();
    if (!filter) filter = owner->Add<Engine::MeshFilter>();
    filter->SharedMesh(mMesh);
    auto renderer = owner->Get<Engine::MeshRenderer>();
    if (!renderer) renderer = owner->Add<Engine::MeshRenderer>();
    renderer->SharedMaterial(Mat);
    renderer->SortingOrder(30);
}

Engine::Vector2 FogMeshComponent::PlaneUv(const PlaneFogSetting& aSetting, float aX, float aZ) {
    const auto& outer = aSetting.OuterRect;
    return {(aX - outer.xMin()) / outer.width, (aZ - outer.yMin()) / outer.height};
}

void FogMeshComponent::AddFrame(const PlaneFogSetting& aSetting, std::vector<Engine::Vector3>& aVertices,
                                std::vector<Engine::Vector2>& aUvs, std::vector<Engine::Color>& aColors,
                                std::vector<int>& aTriangles) {
    const auto& outer = aSetting.OuterRect;
    const auto& inner = aSetting.InnerRect;
    const float ex = static_cast<float>(aSetting.GridSizeX) * static_cast<float>(aSetting.EdgeGridNumX);
    const float ez = static_cast<float>(aSetting.GridSizeZ) * static_cast<float>(aSetting.EdgeGridNumZ);
    const float points[8][2] = {
        {outer.xMin(), outer.yMin()},           {outer.xMax(), outer.yMin()},
        {outer.xMin(), outer.yMax()},           {outer.xMax(), outer.yMax()},
        {inner.xMin() - ex, inner.yMin() - ez}, {inner.xMax() + ex, inner.yMin() - ez},
        {inner.xMin() - ex, inner.yMax() + ez}, {inner.xMax() + ex, inner.yMax() + ez},
    };
    const int base = static_cast<int>(aVertices.size());
    for (const auto& p : points) {
        aVertices.push_back(PlanePoint(p[0], p[1]));
        aUvs.push_back(PlaneUv(aSetting, p[0], p[1]));
        aColors.push_back({FRAME_COLOR[0], FRAME_COLOR[1], FRAME_COLOR[2], FRAME_COLOR[3]});
    }
    static constexpr int kFrame[24] = {0, 4, 5, 0, 5, 1, 0, 2, 6, 0, 6, 4, 3, 1, 5, 3, 5, 7, 3, 7, 6, 3, 6, 2};
    for (int i : kFrame) aTriangles.push_back(base + i);
}

}  // namespace Quorvalin::MatLib
