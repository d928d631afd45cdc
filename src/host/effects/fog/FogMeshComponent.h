#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::MatLib {

class PlaneFogSetting;

/// What every fog plane component has: the setting it meshes, a mesh of its own, shown by a mesh
/// filter and a mesh renderer (material Mat, sorting order 30) that it adds to its object when
/// created, and the way the mesh is laid: every vertex at fog height 1 over the ground, its uv over
/// the setting's outer rectangle, a frame of eight vertices around the grid. Main thread only.
class FogMeshComponent : public Engine::Component {
protected:
    std::shared_ptr<PlaneFogSetting> mSetting;

public:
    /// The fog mesh, built in the object's local space.
    std::shared_ptr<Engine::Mesh> mMesh;
    /// The fog material: given to the renderer at creation, and the one that receives fade values.
    std::shared_ptr<Engine::Material> Mat;

    /// The setting this plane meshes; null until it has one.
    QV_NO_SCRIPT const std::shared_ptr<PlaneFogSetting>& Setting() const { return mSetting; }

protected:
    /// The lists of one rebuild, kept by a plane that rebuilds often to reuse their storage.
    struct MeshLists {
        std::vector<Engine::Vector3> vertices;
        std::vector<Engine::Vector2> uvs;
        std::vector<Engine::Color> colors;
        std::vector<int> triangles;

        void Clear();
        /// Adds the vertex over ground point (aX, aZ) at aHeight, with its uv over the setting's
        /// outer rectangle and, unless null, its colour. Returns its index.
        int Add(const PlaneFogSetting& aSetting, float aX, float aZ, float aHeight, const Engine::Color* aColor);
        /// Adds the quad of the four vertex indices as two triangles: (bl, tr, br) and (bl, tl, tr).
        void Quad(int aBottomLeft, int aTopLeft, int aBottomRight, int aTopRight);
    };

    void OnCreated() override;

    /// The colour of the frame vertices: full fog.
    static Engine::Color FrameColor() { return {1, 0, 1, 1}; }
    /// Fog height of the plane, in the object's local space.
    static constexpr float FOG_HEIGHT = 1;

    /// Adds the eight frame vertices (outer rectangle, then the edge-extended grid's corners) and the
    /// eight triangles that cover the band between them.
    static void AddFrame(const PlaneFogSetting& aSetting, MeshLists& aLists);
    /// The ground point of vertex (aVx, aVz) of the vertex grid, for a grid whose lower-left cell
    /// corner is (aMinX, aMinZ) with cells of aSizeX by aSizeZ (the setting's edge band around it).
    static Engine::Vector2 GridPoint(const PlaneFogSetting& aSetting, float aMinX, float aMinZ, float aSizeX,
                                     float aSizeZ, int32_t aVx, int32_t aVz);
    /// Replaces the mesh by the lists: vertices, triangles (sub-mesh 0), uvs and colours, in this order.
    void ShowMesh(const MeshLists& aLists);

    /// The fixed demonstration of the earlier planes: a 60 x 60 grid over aInner inside the outer
    /// rectangle (-100, -100, 300, 300), all fogged, its bitmap given as 450 bytes of 255. The cell
    /// size is aInner's size over the grid numbers.
    static std::shared_ptr<PlaneFogSetting> DemonstrationSetting(const Engine::Rect& aInner, float aEdgeSize);
    /// Clears the cells aCentre - aHalf to aCentre + aHalf on both axes.
    static void ClearSquare(PlaneFogSetting& aSetting, int32_t aCentre, int32_t aHalf);
};

}  // namespace Quorvalin::MatLib
