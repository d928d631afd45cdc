#pragma once

#include <memory>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::MatLib {

class PlaneFogSetting;

/// What every fog plane component has: a mesh of its own, shown by a mesh filter and a mesh
/// renderer (material Mat, sorting order 30) that it adds to its object when created. Main thread only.
class FogMeshComponent : public Engine::Component {
public:
    /// The fog mesh, built in the object's local space.
    std::shared_ptr<Engine::Mesh> mMesh;
    /// The fog material: given to the renderer at creation, and the one that receives fade values.
    std::shared_ptr<Engine::Material> Mat;

protected:
    void OnCreated() override;

    /// The colour of the frame vertices: full fog.
    static constexpr float FRAME_COLOR[4] = {1, 0, 1, 1};
    /// Adds the eight frame vertices (outer rectangle, then the edge-extended grid's corners) and the
    /// eight triangles that cover the band between them.
    static void AddFrame(const PlaneFogSetting& aSetting, std::vector<Engine::Vector3>& aVertices,
                         std::vector<Engine::Vector2>& aUvs, std::vector<Engine::Color>& aColors,
                         std::vector<int>& aTriangles);
    /// Ground point (aX, aZ) at fog height, and its uv over the outer rectangle.
    static Engine::Vector3 PlanePoint(float aX, float aZ) { return {aX, 1, aZ}; }
    static Engine::Vector2 PlaneUv(const PlaneFogSetting& aSetting, float aX, float aZ);
};

}  // namespace Quorvalin::MatLib
