/*
 * Keeps a renderer's materials, property block and sorting, and works out where its mesh stands in
 * the world. Enabling and disabling maintain a static list of live renderers, held as raw
 * pointers. The first material is either shared or the renderer's own copy, and mOwnsFirst records
 * which.
 */
#include "platform/engine/render/Renderer.h"

#include <algorithm>

#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/SortingLayer.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

std::vector<Renderer*>& Live() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

const std::vector<Renderer*>& Renderer::AllLive() { return Live(); }

void Renderer::PrepareDraw(const Camera&) {}

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(mSortingLayer); }

void Renderer::SortingLayerName(const std::string& aName) { mSortingLayer = SortingLayer::NameToID(aName); }

void Renderer::OnEnabled() { Live().push_back(this); }

void Renderer::OnDisabled() {
    // Must run before the renderer goes away, as the list does not own it. Erasing keeps the
    // others in order.
    std::erase(Live(), this);
    mVisible = false;
}

std::shared_ptr<Material> Renderer::SharedMaterial() const { return mMaterials.empty() ? nullptr : mMaterials[0]; }

void Renderer::SharedMaterial(const std::shared_ptr<Material>& aMaterial) {
    if (mMaterials.empty())
        mMaterials.push_back(aMaterial);
    else
        mMaterials[0] = aMaterial;
    mOwnsFirst = false;
}

// Copies on the first call only; later calls return the same copy, so changes to it do not reach
// other holders of the shared material.
std::shared_ptr<Material> Renderer::MaterialInstance() {
    if (mMaterials.empty() || !mMaterials[0]) return nullptr;
    if (!mOwnsFirst) {
        auto copy = Material::CopyOf(*mMaterials[0]);
        copy->Name(mMaterials[0]->Name() + " (Instance)");
        mMaterials[0] = copy;
        mOwnsFirst = true;
    }
    return mMaterials[0];
}

void Renderer::MaterialInstance(const std::shared_ptr<Material>& aMaterial) {
    // SharedMaterial clears mOwnsFirst, so the flag has to be set after it.
    SharedMaterial(aMaterial);
    mOwnsFirst = true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock* aBlock) {
    // Cleared first, so values missing from the new block do not linger.
    mBlock.Clear();
    if (aBlock) mBlock.Merge(aBlock->Sheet());
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& aBlock) const {
    aBlock.Clear();
    aBlock.Sheet().Merge(mBlock);
}

Matrix4x4 Renderer::LocalToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::Identity();
    for (const Transform* t = GetTransform(); t; t = t->Parent())
        m = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * m;
    return m;
}

Bounds Renderer::BoundsIn(const Matrix4x4& aDrawMatrix) const {
    const Mesh* mesh = DrawnMesh();
    if (!mesh) return {};
    const Engine::Bounds local = mesh->Bounds();
    const Matrix4x4& m = aDrawMatrix;
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    // Extents of the transformed box: the absolute matrix applied to the local extents.
    const Vector3 e = local.extents;
    // Absolute values keep the box large enough under rotation and mirroring. A quarter turn about
    // z takes extents (1, 2, 3) to (2, 1, 3).
    Vector3 extents(std::abs(m.m00) * e.x + std::abs(m.m01) * e.y + std::abs(m.m02) * e.z,
                    std::abs(m.m10) * e.x + std::abs(m.m11) * e.y + std::abs(m.m12) * e.z,
                    std::abs(m.m20) * e.x + std::abs(m.m21) * e.y + std::abs(m.m22) * e.z);
    return Engine::Bounds{c, extents};
}

}  // namespace Engine
