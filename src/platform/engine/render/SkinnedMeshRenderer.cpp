/*
 * Keeps a blended copy of the shared mesh and decides which of the two gets drawn. Setters only
 * mark the copy stale; PrepareDraw remakes it through Blend and BakeMesh. DrawnMesh merely
 * chooses, so PrepareDraw must run first for the copy to be current.
 */
#include "platform/engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Mesh.h"

namespace Engine {

void SkinnedMeshRenderer::SharedMesh(const std::shared_ptr<Mesh>& aMesh) {
    mMesh = aMesh;
    // Forces a new blend after a swap without relying on the two meshes having different version
    // numbers.
    mDirty = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int aIndex, float aWeight) {
    const int shapes = mMesh ? mMesh->BlendShapeCount() : 0;
    if (aIndex < 0 || aIndex >= shapes) {
        EngineLog::Error("skinned mesh renderer '" + Name() + "': no blend shape " + std::to_string(aIndex) + " of " +
                         std::to_string(shapes));
        return;
    }
    // Grows on demand: setting shape 3 on an empty list makes four weights, the first three 0.
    if (static_cast<size_t>(aIndex) >= mWeights.size()) mWeights.resize(aIndex + 1, 0.0f);
    if (mWeights[aIndex] != aWeight) mDirty = true;
    mWeights[aIndex] = aWeight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int aIndex) const {
    return aIndex >= 0 && static_cast<size_t>(aIndex) < mWeights.size() ? mWeights[aIndex] : 0.0f;
}

// The shape count matters because weights outlive a mesh change: a mesh without shapes is drawn as
// it is, whatever weights remain.
bool SkinnedMeshRenderer::Blended() const {
    return mMesh && mMesh->BlendShapeCount() > 0 &&
           std::any_of(mWeights.begin(), mWeights.end(), [](float w) { return w != 0; });
}

void SkinnedMeshRenderer::Blend() {
    if (!mBlended) mBlended = std::make_shared<Mesh>(mMesh->Name() + " (blended)");
    BakeMesh(*mBlended);
    mBlendedVersion = mMesh->Version();
    mDirty = false;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& aMesh) {
    if (!mMesh) {
        aMesh.Clear();
        return;
    }
    mMesh->ApplyBlendShapes(mWeights, mVertices, mNormals);
    aMesh.Clear();
    aMesh.Vertices(mVertices);
    aMesh.Normals(mNormals);
    aMesh.Tangents(mMesh->Tangents());
    aMesh.Uv(mMesh->Uv());
    aMesh.Uv2(mMesh->Uv2());
    aMesh.Colors(mMesh->Colors());
    aMesh.SubMeshCount(mMesh->SubMeshCount());
    for (int i = 0; i < mMesh->SubMeshCount(); ++i) aMesh.SetIndices(mMesh->GetIndices(i), mMesh->GetTopology(i), i);
}

Mesh* SkinnedMeshRenderer::DrawnMesh() const {
    if (!mMesh || mMesh->IsDestroyed()) return nullptr;
    return Blended() && mBlended ? mBlended.get() : mMesh.get();
}

void SkinnedMeshRenderer::PrepareDraw(const Camera&) {
    if (!mMesh || mMesh->IsDestroyed() || !Blended()) return;
    // The version comparison catches edits made to the source mesh itself, which never pass
    // through the setters here.
    if (mDirty || !mBlended || mBlendedVersion != mMesh->Version()) Blend();
}

// The geometry it made is its own: its GPU buffers go with it.
void SkinnedMeshRenderer::OnDestroyed() {
    if (mBlended) mBlended->Destroy();
}

}  // namespace Engine
