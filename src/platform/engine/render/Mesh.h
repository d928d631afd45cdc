#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "base/Vector4.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/MeshTopology.h"

namespace Engine {

/// Geometry to draw: vertex positions with optional normals, tangents, two uv sets and colours, and
/// one index list per sub-mesh.
///
/// Every optional channel is empty or has one entry per vertex. Indices are checked when set: an index
/// outside the vertices is refused with one error naming the mesh. Changes reach the GPU at the next
/// draw; Destroy frees the GPU buffers at once. Main thread only.
class Mesh : public Object {
public:
    explicit Mesh(std::string aName = "");
    ~Mesh() override;

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }

    QV_PROPERTY std::vector<Vector3> Vertices() const { return mVertices; }
    /// Setting fewer vertices than the indices use is refused with an error.
    QV_PROPERTY void Vertices(const std::vector<Vector3>& aVertices);
    QV_PROPERTY std::vector<Vector3> Normals() const { return mNormals; }
    QV_PROPERTY void Normals(const std::vector<Vector3>& aNormals);
    QV_PROPERTY std::vector<Vector4> Tangents() const { return mTangents; }
    QV_PROPERTY void Tangents(const std::vector<Vector4>& aTangents);
    QV_PROPERTY std::vector<Vector2> Uv() const { return mUv; }
    QV_PROPERTY void Uv(const std::vector<Vector2>& aUv);
    QV_PROPERTY std::vector<Vector2> Uv2() const { return mUv2; }
    QV_PROPERTY void Uv2(const std::vector<Vector2>& aUv);
    QV_PROPERTY std::vector<Color> Colors() const { return mColors; }
    QV_PROPERTY void Colors(const std::vector<Color>& aColors);
    /// The indices of every sub-mesh, one after another; setting them makes one triangle sub-mesh.
    QV_PROPERTY std::vector<int> Triangles() const;
    QV_PROPERTY void Triangles(const std::vector<int>& aTriangles);

    QV_PROPERTY int VertexCount() const { return static_cast<int>(mVertices.size()); }
    /// Growing adds empty sub-meshes; shrinking drops the last ones.
    QV_PROPERTY int SubMeshCount() const { return static_cast<int>(mSubMeshes.size()); }
    QV_PROPERTY void SubMeshCount(int aCount);
    /// Set by RecalculateBounds and by changing the vertices; may be set by hand (to keep a mesh
    /// that a shader moves from being culled).
    QV_PROPERTY Engine::Bounds Bounds() const { return mBounds; }
    QV_PROPERTY void Bounds(const Engine::Bounds& aBounds) { mBounds = aBounds; }

    /// False, with an error naming the mesh, when an index is outside the vertices or the count does
    /// not fit the topology; the sub-mesh is then left as it was.
    bool SetIndices(const std::vector<int>& aIndices, MeshTopology aTopology, int aSubMesh = 0);
    bool SetTriangles(const std::vector<int>& aTriangles, int aSubMesh = 0);
    std::vector<int> GetIndices(int aSubMesh = 0) const;
    std::vector<int> GetTriangles(int aSubMesh = 0) const { return GetIndices(aSubMesh); }
    MeshTopology GetTopology(int aSubMesh = 0) const;

    /// Named sets of vertex offsets, each with frames at rising weights (percent: a frame at 100 is
    /// the full shape). A renderer's weight between two frames blends them; below the first frame it
    /// scales the first from nothing.
    QV_PROPERTY int BlendShapeCount() const { return static_cast<int>(mBlendShapes.size()); }
    /// Adds a frame to the shape `aName`, made when new. The deltas have one entry per vertex (normals
    /// may be empty); the weight must be above the shape's last frame. False, with an error naming the
    /// mesh, otherwise.
    bool AddBlendShapeFrame(const std::string& aName, float aWeight, const std::vector<Vector3>& aDeltaVertices,
                            const std::vector<Vector3>& aDeltaNormals = {});
    /// Empty, or -1, when there is no such shape.
    std::string GetBlendShapeName(int aShape) const;
    int GetBlendShapeIndex(const std::string& aName) const;
    int GetBlendShapeFrameCount(int aShape) const;
    /// 0 when there is no such frame.
    float GetBlendShapeFrameWeight(int aShape, int aFrame) const;
    void ClearBlendShapes();
    /// Positions and normals with the shapes applied at `aWeights` (one per shape, missing ones 0).
    QV_NO_SCRIPT void ApplyBlendShapes(const std::vector<float>& aWeights, std::vector<Vector3>& aVertices,
                                       std::vector<Vector3>& aNormals) const;
    /// Grows with every change of the mesh's data.
    QV_NO_SCRIPT uint64_t Version() const { return mVersion; }

    void RecalculateBounds();
    /// Smooth normals from the triangles, weighted by area.
    void RecalculateNormals();
    /// Drops every vertex channel and index; keeps the name.
    void Clear();
    /// Frees the GPU buffers and marks the mesh destroyed.
    void Destroy();

    /// Bytes of GPU memory held by all meshes.
    QV_PROPERTY static int64_t TotalGpuMemory();

    std::string ToString() const override;

    /// Binds the vertex array (uploading changes first) and tells how to draw a sub-mesh. False when the
    /// mesh cannot be drawn now (destroyed, no device, empty); a bad sub-mesh logs once.
    struct QV_NO_SCRIPT DrawRange {
        uint32_t mode = 0;
        uint32_t indexType = 0;
        int count = 0;
        size_t offset = 0;
    };
    QV_NO_SCRIPT bool BindForDraw(int aSubMesh, DrawRange& aRange);

private:
    struct SubMesh {
        std::vector<int> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };

    bool CheckChannel(size_t aSize, const char* aChannel) const;
    void Upload();
    void FreeGpu();
    void Changed() {
        mDirty = true;
        ++mVersion;
    }

    struct BlendFrame {
        float weight = 0;
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
    };
    struct BlendShape {
        std::string name;
        std::vector<BlendFrame> frames;
    };

    std::string mName;
    std::vector<Vector3> mVertices;
    std::vector<Vector3> mNormals;
    std::vector<Vector4> mTangents;
    std::vector<Vector2> mUv;
    std::vector<Vector2> mUv2;
    std::vector<Color> mColors;
    std::vector<SubMesh> mSubMeshes{1};
    Engine::Bounds mBounds;
    std::vector<BlendShape> mBlendShapes;
    uint64_t mVersion = 0;
    bool mDirty = true;
    bool mWide = false;  // 32-bit indices on the GPU
    std::vector<size_t> mIndexOffsets;
    uint32_t mVao = 0;
    uint32_t mVertexBuffer = 0;
    uint32_t mIndexBuffer = 0;
    int mGeneration = 0;
    int64_t mGpuBytes = 0;
    int mReportedSubMesh = -2;
};

}  // namespace Engine
