/*
 * Holds the mesh handling that the fog planes share. OnCreated attaches an empty mesh to the
 * owner; a plane then fills a MeshLists, optionally starting with AddFrame, and hands it to
 * ShowMesh. The remaining helpers turn grid vertices into ground points and build the fixed
 * demonstration grid.
 */
#include "host/effects/fog/FogMeshComponent.h"

#include "host/effects/fog/PlaneFogSetting.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::MatLib {

void FogMeshComponent::MeshLists::Clear() {
    vertices.clear();
    uvs.clear();
    colors.clear();
    triangles.clear();
}

int FogMeshComponent::MeshLists::Add(const PlaneFogSetting& aSetting, float aX, float aZ, float aHeight,
                                     const Engine::Color* aColor) {
    const auto& outer = aSetting.OuterRect;
    const auto index = static_cast<int>(vertices.size());
    vertices.push_back({aX, aHeight, aZ});
    // Maps the outer rectangle to 0..1: with xMin -100 and width 300, x = 20 gives 0.4.
    uvs.push_back({(aX - outer.xMin()) / outer.width, (aZ - outer.yMin()) / outer.height});
    // Colours run parallel to the vertices, so one list should be filled either with a colour for
    // every vertex or with none.
    if (aColor) colors.push_back(*aColor);
    return index;
}

void FogMeshComponent::MeshLists::Quad(int aBottomLeft, int aTopLeft, int aBottomRight, int aTopRight) {
    triangles.insert(triangles.end(), {aBottomLeft, aTopRight, aBottomRight, aBottomLeft, aTopLeft, aTopRight});
}

void FogMeshComponent::OnCreated() {
    mMesh = std::make_shared<Engine::Mesh>("fog");
    auto owner = Owner();
    if (!owner) return;
    // Components already on the object are reused, so it does not get a second filter or renderer.
    auto filter = owner->Get<Engine::MeshFilter>();
    if (!filter) filter = owner->Add<Engine::MeshFilter>();
    filter->SharedMesh(mMesh);
    auto renderer = owner->Get<Engine::MeshRenderer>();
    if (!renderer) renderer = owner->Add<Engine::MeshRenderer>();
    renderer->SharedMaterial(Mat);
    renderer->SortingOrder(30);
}

void FogMeshComponent::AddFrame(const PlaneFogSetting& aSetting, MeshLists& aLists) {
    const auto& outer = aSetting.OuterRect;
    const auto& inner = aSetting.InnerRect;
    const float ex = static_cast<float>(aSetting.GridSizeX) * static_cast<float>(aSetting.EdgeGridNumX);
    const float ez = static_cast<float>(aSetting.GridSizeZ) * static_cast<float>(aSetting.EdgeGridNumZ);
    // Points 0 to 3 are the outer corners and 4 to 7 the inner ones, both as bottom left, bottom
    // right, top left, top right. The inner corners lie one edge band outside the grid, so the
    // frame meets the outermost grid vertices.
    const float points[8][2] = {
        {outer.xMin(), outer.yMin()},           {outer.xMax(), outer.yMin()},
        {outer.xMin(), outer.yMax()},           {outer.xMax(), outer.yMax()},
        {inner.xMin() - ex, inner.yMin() - ez}, {inner.xMax() + ex, inner.yMin() - ez},
        {inner.xMin() - ex, inner.yMax() + ez}, {inner.xMax() + ex, inner.yMax() + ez},
    };
    const Engine::Color frame = FrameColor();
    const int base = static_cast<int>(aLists.vertices.size());
    for (const auto& p : points) aLists.Add(aSetting, p[0], p[1], FOG_HEIGHT, &frame);
    // Two triangles for each side, in the order bottom, left, right, top, wound like Quad. Adding
    // base lets the frame follow vertices already in the lists.
    static constexpr int kFrame[24] = {0, 4, 5, 0, 5, 1, 0, 2, 6, 0, 6, 4, 3, 1, 5, 3, 5, 7, 3, 7, 6, 3, 6, 2};
    for (int i : kFrame) aLists.triangles.push_back(base + i);
}

Engine::Vector2 FogMeshComponent::GridPoint(const PlaneFogSetting& aSetting, float aMinX, float aMinZ, float aSizeX,
                                            float aSizeZ, int32_t aVx, int32_t aVz) {
    // Vertex numbers count from the edge band's corner. With an edge of 2 cells of size 2 and a
    // minimum of 0, vertex 0 lies at -4 and vertex 2 at 0.
    return {aMinX + aSizeX * static_cast<float>(aVx - aSetting.EdgeGridNumX),
            aMinZ + aSizeZ * static_cast<float>(aVz - aSetting.EdgeGridNumZ)};
}

void FogMeshComponent::ShowMesh(const MeshLists& aLists) {
    mMesh->Clear();
    mMesh->Vertices(aLists.vertices);
    mMesh->Triangles(aLists.triangles);
    mMesh->Uv(aLists.uvs);
    mMesh->Colors(aLists.colors);
}

std::shared_ptr<PlaneFogSetting> FogMeshComponent::DemonstrationSetting(const Engine::Rect& aInner, float aEdgeSize) {
    const Engine::Rect outer(-100, -100, 300, 300);
    const int32_t cells = 60;
    // The cast drops fractions: a width of 120 gives cells of 2, and so would 150.
    const auto sizeX = static_cast<int32_t>(aInner.width / cells);
    const auto sizeZ = static_cast<int32_t>(aInner.height / cells);
    auto setting = std::make_shared<PlaneFogSetting>(outer, aInner.x - outer.x, aInner.y - outer.y, cells, cells, sizeX,
                                                     sizeZ, aEdgeSize, 0.0f, 0.0f);
    // One bit per cell: 60 x 60 / 8 = 450 bytes, with every bit set.
    setting->BitMap(std::vector<uint8_t>(450, 255));
    return setting;
}

void FogMeshComponent::ClearSquare(PlaneFogSetting& aSetting, int32_t aCentre, int32_t aHalf) {
    for (int32_t x = aCentre - aHalf; x <= aCentre + aHalf; ++x)
        for (int32_t z = aCentre - aHalf; z <= aCentre + aHalf; ++z) aSetting.SetFog(x, z, false);
}

}  // namespace Quorvalin::MatLib
