/*
 * Builds a border-stroke material from the component's fields and gives the owning object a
 * filter, a renderer and a tile mesh of its own.
 */
#include "host/map/lines/NationalWarHighlightGrid.h"

#include "host/map/lines/NationalWarMapDefine.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Game::NationalWar {

void NationalWarHighlightGrid::OnFirstFrame() {
    auto owner = Owner();
    if (!owner) return;
    // The colours and stroke values are read once, here; changing the fields afterwards does not
    // reach this material.
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("kx5/slg/BorderStroke"));
    material->SetColor("_FillColor", fillColor);
    material->SetColor("_StrokeColor", strokeColor);
    material->SetFloat("_StrokeSize", size);
    material->SetFloat("_StrokePow", strength);
    auto filter = owner->Add<Engine::MeshFilter>();
    owner->Add<Engine::MeshRenderer>()->SharedMaterial(material);
    auto mesh = std::make_shared<Engine::Mesh>("HighlightGrid");
    mesh->Vertices(NationalWarMapDefine::GRID_VERTICES());
    // Top, right, bottom and left take the corners of the uv square, so along each tile edge u or
    // v stays at 0 or 1.
    mesh->Uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles(NationalWarMapDefine::GRID_TRIANGLES());
    filter->SharedMesh(mesh);
}

}  // namespace Quorvalin::Game::NationalWar
