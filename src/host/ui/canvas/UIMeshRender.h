#pragma once

#include <memory>

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"

namespace Quorvalin::Framework::UI {

/// Draws the mesh of its object inside a canvas, masks included; the object's own renderer is
/// switched off. Placed on templates.
class UIMeshRender : public Engine::Graphic {
public:
    /// The object has no mesh: nothing is drawn.
    bool HasErr = false;

    /// The main texture of the mesh renderer's material, else the white texture.
    std::shared_ptr<Engine::Texture> MainTexture() const override;
    /// The mesh renderer's own instance of its material (made on first use); the canvas keeps the
    /// mesh inside its masks whatever the material's shader.
    std::shared_ptr<Engine::Material> MaterialForRendering() const override;
    /// Hands the mesh to the canvas; run before each canvas render.
    void UpdateMesh();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::weak_ptr<Engine::MeshFilter> mMeshFilter;
    std::weak_ptr<Engine::MeshRenderer> mMeshRenderer;
};

}  // namespace Quorvalin::Framework::UI
