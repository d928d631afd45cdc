#pragma once

#include <memory>

#include "platform/engine/particles/ParticleAlignment.h"
#include "platform/engine/particles/ParticleRenderMode.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace Engine {

class ParticleSystem;

/// Draws the particles of the ParticleSystem on its object, for each camera as that camera sees
/// them: sub-mesh 0 holds the particles and draws with the first material, sub-mesh 1 the trails
/// with TrailMaterial. Vertices carry the particles' colours and the texture sheet's uv. Main
/// thread only.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();

    /// Default Billboard.
    QV_PROPERTY ParticleRenderMode RenderMode() const { return mMode; }
    QV_PROPERTY void RenderMode(ParticleRenderMode aMode) { mMode = aMode; }
    /// Default View.
    QV_PROPERTY ParticleAlignment Alignment() const { return mAlignment; }
    QV_PROPERTY void Alignment(ParticleAlignment aAlignment) { mAlignment = aAlignment; }
    /// The mesh each particle shows in Mesh mode (its first sub-mesh); null draws nothing there.
    QV_PROPERTY std::shared_ptr<Engine::Mesh> Mesh() const { return mParticleMesh; }
    QV_PROPERTY void Mesh(const std::shared_ptr<Engine::Mesh>& aMesh) { mParticleMesh = aMesh; }
    /// The material of the trails: the second of the shared materials.
    QV_PROPERTY std::shared_ptr<Material> TrailMaterial() const;
    QV_PROPERTY void TrailMaterial(const std::shared_ptr<Material>& aMaterial);

    /// Writes the particles, as `aCamera` sees them now, into `aMesh` (one sub-mesh of triangles).
    /// With `aUseTransform` the vertices are world positions less the object's world position (so
    /// the object's rotation and scale are in them); without, they are in the simulation space:
    /// the object's local space or world space.
    void BakeMesh(Engine::Mesh& aMesh, const Camera& aCamera, bool aUseTransform = false) const;
    /// The same for the trails.
    void BakeTrailsMesh(Engine::Mesh& aMesh, const Camera& aCamera, bool aUseTransform = false) const;

    QV_NO_SCRIPT void PrepareDraw(const Camera& aCamera) override;
    QV_NO_SCRIPT Engine::Mesh* DrawnMesh() const override;
    /// The drawn geometry is built in world space.
    QV_NO_SCRIPT Matrix4x4 DrawMatrix() const override { return Matrix4x4::Identity(); }

private:
    struct Geometry;
    enum class Space { Relative, Simulation, World };
    void Build(Geometry& aOut, const Camera& aCamera, bool aTrails) const;
    void Write(Engine::Mesh& aMesh, const Camera& aCamera, Space aSpace, bool aParticles, bool aTrails) const;
    ParticleSystem* System() const;

    ParticleRenderMode mMode = ParticleRenderMode::Billboard;
    ParticleAlignment mAlignment = ParticleAlignment::View;
    std::shared_ptr<Engine::Mesh> mParticleMesh;
    std::shared_ptr<Engine::Mesh> mDrawn;  // rebuilt for each camera
};

}  // namespace Engine
