#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/ParticleSystemRenderer.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::Framework::UI {

/// Bakes its object's particle system (and, through a child "<name>_Trail", its trails) into a
/// canvas mesh before every canvas render; the system's own renderer is switched off. Placed on
/// templates.
class UIParticleRender : public Engine::Graphic {
public:
    /// Leaves local-space meshes aligned locally or to the world unturned. Default true.
    static bool FixMeshAlignment;
    /// The material property of the main texture.
    static const std::string sIdMainTex;
    /// Mesh render mode without a mesh: nothing is drawn.
    bool HasErr = false;

    /// The first sprite of an enabled sprite sheet, else the main texture of the material, else
    /// the white texture. While the graphic has no particle system yet it takes its object's and
    /// gives the white texture that once.
    std::shared_ptr<Engine::Texture> MainTexture() const override;
    /// The particle renderer's shared material, for the trails too; the canvas keeps the particles
    /// inside its masks whatever the material's shader.
    std::shared_ptr<Engine::Material> MaterialForRendering() const override;
    /// Bakes the particles into the canvas mesh; run before each canvas render.
    void UpdateMesh();
    /// Draws the trails of `aSystem` (the trail child).
    QV_NO_SCRIPT void DrawTrailsOf(const std::shared_ptr<Engine::ParticleSystem>& aSystem,
                                   const std::shared_ptr<Engine::ParticleSystemRenderer>& aRenderer);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetUpTrail();

    // Found again on a draw while empty: a system added after the graphic.
    mutable std::weak_ptr<Engine::ParticleSystem> mParticleSystem;
    mutable std::weak_ptr<Engine::ParticleSystemRenderer> mParticleSystemRenderer;
    std::weak_ptr<UIParticleRender> mTrailRender;
    bool mIsTrail = false;
    std::shared_ptr<Engine::Mesh> mMesh;
    std::vector<Engine::Vector3> mVerticeList;
};

}  // namespace Quorvalin::Framework::UI
