#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Renderer.h"

namespace Engine {

/// Draws its own mesh with the mesh's blend shapes applied at the weights set here (percent: 100 is a
/// shape's full frame). The blended copy is made again only when a weight or the mesh changes; with
/// every weight 0 the mesh itself is drawn. Main thread only.
class SkinnedMeshRenderer : public Renderer {
public:
    QV_PROPERTY std::shared_ptr<Mesh> SharedMesh() const { return mMesh; }
    QV_PROPERTY void SharedMesh(const std::shared_ptr<Mesh>& aMesh);

    /// `aIndex` must name a blend shape of the mesh; any other index logs an error and changes
    /// nothing. Weights already set stay when the mesh changes.
    void SetBlendShapeWeight(int aIndex, float aWeight);
    /// 0 for a shape never set.
    float GetBlendShapeWeight(int aIndex) const;
    /// Fills `aMesh` with the blended mesh as it would be drawn now.
    void BakeMesh(Mesh& aMesh);

    QV_NO_SCRIPT Mesh* DrawnMesh() const override;
    QV_NO_SCRIPT void PrepareDraw(const Camera& aCamera) override;

protected:
    void OnDestroyed() override;

private:
    bool Blended() const;
    void Blend();

    std::shared_ptr<Mesh> mMesh;
    std::vector<float> mWeights;
    std::shared_ptr<Mesh> mBlended;
    uint64_t mBlendedVersion = 0;
    bool mDirty = true;
    std::vector<Vector3> mVertices;
    std::vector<Vector3> mNormals;
};

}  // namespace Engine
