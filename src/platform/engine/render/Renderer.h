#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Matrix4x4.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;

/// What makes an object visible: materials, a property block, sorting. Sub-mesh i draws with material
/// i; sub-meshes beyond the materials are not drawn.
///
/// A renderer that builds its own geometry (sprites, trails, a canvas) overrides DrawnMesh, and as it
/// needs PrepareDraw (rebuild for a camera), DrawMatrix and BoundsIn (where the geometry stands), and
/// DrawBlock (values laid over the materials). Main thread only.
class Renderer : public Component {
public:
    /// The first material, shared with whoever else holds it.
    QV_PROPERTY std::shared_ptr<Material> SharedMaterial() const;
    QV_PROPERTY void SharedMaterial(const std::shared_ptr<Material>& aMaterial);
    QV_PROPERTY std::vector<std::shared_ptr<Material>> SharedMaterials() const { return mMaterials; }
    QV_PROPERTY void SharedMaterials(const std::vector<std::shared_ptr<Material>>& aMaterials) {
        mMaterials = aMaterials;
    }
    /// This renderer's own copy of the first material, made from the shared one on first use.
    QV_PROPERTY std::shared_ptr<Material> MaterialInstance();
    QV_PROPERTY void MaterialInstance(const std::shared_ptr<Material>& aMaterial);

    /// Copies the block's values; null clears them.
    void SetPropertyBlock(const MaterialPropertyBlock* aBlock);
    /// Fills `aBlock` with this renderer's block values.
    void GetPropertyBlock(MaterialPropertyBlock& aBlock) const;
    QV_PROPERTY bool HasPropertyBlock() const { return !mBlock.Empty(); }

    /// Sorting of transparent draws: the sorting layer's place (SortingLayer) first, then the order.
    /// Both default 0 ("Default").
    QV_PROPERTY int SortingLayerID() const { return mSortingLayer; }
    QV_PROPERTY void SortingLayerID(int aValue) { mSortingLayer = aValue; }
    /// A name that is not a layer gives "Default", with a warning.
    QV_PROPERTY std::string SortingLayerName() const;
    QV_PROPERTY void SortingLayerName(const std::string& aName);
    QV_PROPERTY int SortingOrder() const { return mSortingOrder; }
    QV_PROPERTY void SortingOrder(int aValue) { mSortingOrder = aValue; }
    /// World-space bounds of what it draws.
    QV_PROPERTY Engine::Bounds Bounds() const { return BoundsIn(DrawMatrix()); }
    /// The bounds of DrawnMesh placed by `aDrawMatrix` (what DrawMatrix gives), for the renderer.
    QV_NO_SCRIPT virtual Engine::Bounds BoundsIn(const Matrix4x4& aDrawMatrix) const;
    /// Drawn by some camera in the last frame.
    QV_PROPERTY bool IsVisible() const { return mVisible; }

    /// The object's local-to-world matrix.
    QV_PROPERTY Matrix4x4 LocalToWorldMatrix() const;
    /// Where DrawnMesh is placed: the object's matrix, or the identity for geometry built in world space.
    QV_NO_SCRIPT virtual Matrix4x4 DrawMatrix() const { return LocalToWorldMatrix(); }

    /// What a camera draws: the mesh of this renderer; null when it has none.
    QV_NO_SCRIPT virtual Mesh* DrawnMesh() const { return nullptr; }
    /// Called by each camera that may draw the renderer, before it culls: a renderer whose geometry
    /// depends on the frame or the camera (sprites, trails, blend shapes) brings DrawnMesh up to date.
    QV_NO_SCRIPT virtual void PrepareDraw(const Camera& aCamera);
    /// The materials as held, for the renderer.
    QV_NO_SCRIPT const std::vector<std::shared_ptr<Material>>& MaterialList() const { return mMaterials; }
    QV_NO_SCRIPT const PropertySheet& BlockSheet() const { return mBlock; }
    /// The values laid over the materials when drawn: the property block, or null when it is empty.
    QV_NO_SCRIPT virtual const PropertySheet* DrawBlock() const { return mBlock.Empty() ? nullptr : &mBlock; }
    QV_NO_SCRIPT void MarkVisible(bool aVisible) { mVisible = aVisible; }
    /// Live renderers, in the order they became live.
    QV_NO_SCRIPT static const std::vector<Renderer*>& AllLive();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<std::shared_ptr<Material>> mMaterials;
    bool mOwnsFirst = false;
    PropertySheet mBlock;
    int mSortingLayer = 0;
    int mSortingOrder = 0;
    bool mVisible = false;
};

}  // namespace Engine
