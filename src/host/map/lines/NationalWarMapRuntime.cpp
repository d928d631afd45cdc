/*
 * Creates scene objects for tiles, water tiles and march lines, and moves them later without
 * rebuilding them. The tile Create methods build through MeshObject and then call their own Change
 * method, so first placement and later moves share one path. A march line is created unplaced and
 * needs ChangeMarchLinePos before it spans anything useful. Objects share the caller's material
 * but each has its own mesh, which is where the per-tile uvs and colours go.
 */
#include "host/map/lines/NationalWarMapRuntime.h"

#include <cmath>

#include "base/Quaternion.h"
#include "host/map/lines/NationalWarMapDefine.h"
#include "host/map/lines/NationalWarMapUtil.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Game::NationalWar {
namespace {

// The mesh is made anew for each object because the Change methods rewrite it in place; a shared
// mesh would alter the other tiles too. The tile's indices also fit the march-line quad, since
// both shapes list four corners in the same turning direction. aVertices and aUv must therefore
// have four entries in matching order.
std::shared_ptr<Engine::SceneObject> MeshObject(const std::string& aName, const std::vector<Engine::Vector3>& aVertices,
                                                const std::vector<Engine::Vector2>& aUv,
                                                const std::shared_ptr<Engine::Material>& aMaterial) {
    auto object = std::make_shared<Engine::SceneObject>(aName);
    auto mesh = std::make_shared<Engine::Mesh>(aName);
    mesh->Vertices(aVertices);
    mesh->Uv(aUv);
    mesh->SetTriangles(NationalWarMapDefine::GRID_TRIANGLES());
    object->Add<Engine::MeshFilter>()->SharedMesh(mesh);
    object->Add<Engine::MeshRenderer>()->SharedMaterial(aMaterial);
    return object;
}

std::shared_ptr<Engine::Mesh> MeshOf(Engine::SceneObject& aObj) {
    auto filter = aObj.Get<Engine::MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
}

}  // namespace

std::shared_ptr<Engine::SceneObject> NationalWarMapRuntime::CreateNormalGrid(
    int aGridPosX, int aGridPosY, float aU, float aV, float aSizeU, float aSizeV,
    const std::shared_ptr<Engine::Material>& aMatObj) {
    // The four zero uvs only fill the mesh; the next call overwrites them.
    auto object = MeshObject("", NationalWarMapDefine::GRID_VERTICES(), std::vector<Engine::Vector2>(4), aMatObj);
    ChangeNormalGridPos(*object, aGridPosX, aGridPosY, aU, aV, aSizeU, aSizeV);
    return object;
}

void NationalWarMapRuntime::ChangeNormalGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY, float aU,
                                                float aV, float aSizeU, float aSizeV) {
    aObj.GetTransform().LocalPosition(NationalWarMapUtil::GridToWorld(aGridPosX, aGridPosY));
    if (auto mesh = MeshOf(aObj)) {
        // The uvs follow the vertex order top, right, bottom, left. Centre (0.5, 0.5) with size
        // 0.2 by 0.1 gives (0.5, 0.55), (0.6, 0.5), (0.5, 0.45) and (0.4, 0.5).
        mesh->Uv({{aU, aV + aSizeV / 2}, {aU + aSizeU / 2, aV}, {aU, aV - aSizeV / 2}, {aU - aSizeU / 2, aV}});
    }
}

std::shared_ptr<Engine::SceneObject> NationalWarMapRuntime::CreateWaterGrid(
    int aGridPosX, int aGridPosY, const std::shared_ptr<Engine::Material>& aMatObj) {
    auto object = MeshObject("", NationalWarMapDefine::GRID_VERTICES(), NationalWarMapDefine::WaterGridUVs, aMatObj);
    ChangeWaterGridPos(*object, aGridPosX, aGridPosY);
    return object;
}

void NationalWarMapRuntime::ChangeWaterGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY) {
    aObj.GetTransform().LocalPosition(NationalWarMapUtil::GridToWorld(aGridPosX, aGridPosY));
    if (auto mesh = MeshOf(aObj)) {
        std::vector<Engine::Color> colors;
        colors.reserve(4);
        for (int i = 0; i < 4; ++i) {
            // Corner 2 of tile (3, 7) gets (3, 7, 2, 2); these are data, not a tint.
            colors.emplace_back(static_cast<float>(aGridPosX), static_cast<float>(aGridPosY), static_cast<float>(i),
                                static_cast<float>(i));
        }
        mesh->Colors(colors);
    }
}

std::shared_ptr<Engine::SceneObject> NationalWarMapRuntime::CreateMarchLine(
    const std::shared_ptr<Engine::Material>& aMatObj) {
    return MeshObject("MarchLine", NationalWarMapDefine::MARCHLINE_VERTICES(), NationalWarMapDefine::WaterGridUVs,
                      aMatObj);
}

void NationalWarMapRuntime::ChangeMarchLinePos(Engine::SceneObject& aObj, float aStartPosX, float aStartPosY,
                                               float aEndPosX, float aEndPosY, float aSpeed, int aSortingOrder) {
    const Engine::Vector3 start(aStartPosX, aStartPosY, 0);
    const Engine::Vector3 d(aEndPosX - aStartPosX, aEndPosY - aStartPosY, 0);
    // From (0, 0) to (3, 4) the length is 5, the turn about -36.87 degrees and the centre (1.5,
    // 2). With equal ends the length is 0, the quad collapses and the angle is set to 0.
    const float length = Engine::Vector3::Magnitude(d);
    auto& transform = aObj.GetTransform();
    transform.LocalScale(Engine::Vector3(1, length, 1));
    // Turn +y toward the end about the z axis.
    const float degrees = length > 0 ? std::atan2(-d.x, d.y) * 57.29578f : 0;
    transform.Rotation(Engine::Quaternion::Euler(0, 0, degrees));
    if (auto renderer = aObj.Get<Engine::MeshRenderer>()) {
        renderer->SortingOrder(aSortingOrder);
        // Tiling and speed differ by line, so they go to this renderer's instance; on the shared
        // material the last line placed would set them for all.
        if (auto material = renderer->MaterialInstance()) {
            material->MainTextureScale(Engine::Vector2(1, length));
            material->SetFloat("_Speed", aSpeed);
        }
    }
    // The quad is centred on its origin, so it sits at the midpoint.
    transform.Position(start + d * 0.5f);
}

}  // namespace Quorvalin::Game::NationalWar
