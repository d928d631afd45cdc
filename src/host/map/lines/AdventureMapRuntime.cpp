/*
 * Builds a map tile as a scene object with its own mesh and the caller's material, then positions
 * it and fits its texture coordinates. Creation ends in the same placement step that callers can
 * use later to move or retexture a tile.
 */
#include "host/map/lines/AdventureMapRuntime.h"

#include "host/map/lines/AdventureDefine.h"
#include "host/map/lines/AdventureUtils.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Game::Adventure {

std::shared_ptr<Engine::SceneObject> AdventureMapRuntime::CreateNormalGrid(
    int aGridPosX, int aGridPosY, float aU, float aV, float aSizeX, float aSizeY, float aSizeZ,
    const std::shared_ptr<Engine::Material>& aMatObj) {
    auto object = std::make_shared<Engine::SceneObject>("");
    auto mesh = std::make_shared<Engine::Mesh>("AdventureGrid");
    mesh->Vertices(AdventureDefine::GRID_VERTICES());
    mesh->Uv(AdventureDefine::GRID_UVs());
    mesh->SetTriangles(AdventureDefine::GRID_TRIANGLES());
    object->Add<Engine::MeshFilter>()->SharedMesh(mesh);
    object->Add<Engine::MeshRenderer>()->SharedMaterial(aMatObj);
    // Replaces the default coordinates set above; the mesh must already be on the filter, or only
    // the position would change.
    ChangeNormalGridPos(*object, aGridPosX, aGridPosY, aU, aV, aSizeX, aSizeY, aSizeZ);
    return object;
}

void AdventureMapRuntime::ChangeNormalGridPos(Engine::SceneObject& aObj, int aGridPosX, int aGridPosY, float aU,
                                              float aV, float aSizeX, float aSizeY, float aSizeZ) {
    aObj.GetTransform().LocalPosition(AdventureUtils::GridToWorld(aGridPosX, aGridPosY));
    auto filter = aObj.Get<Engine::MeshFilter>();
    auto mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return;
    const float hx = aSizeX / 2, hy = aSizeY / 2, hz = aSizeZ / 2;
    // Same corner order as GRID_VERTICES. With aU 0.5 and aSizeX 0.2, the side corners sit at 0.4
    // and 0.6.
    mesh->Uv(
        {{aU, aV + hy}, {aU + hx, aV + hz}, {aU + hx, aV - hz}, {aU, aV - hy}, {aU - hx, aV - hz}, {aU - hx, aV + hz}});
}

}  // namespace Quorvalin::Game::Adventure
