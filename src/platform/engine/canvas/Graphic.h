#pragma once

#include <memory>
#include <vector>

#include "base/Color.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/UIVertex.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

class Canvas;

/// Something a canvas draws over its object's rectangle: a colour, a texture, and the vertices it
/// makes. An object has at most one graphic that the canvas draws: the first. Graphics draw in hierarchy order (a child
/// over its parent, a later sibling over an earlier one) and are found by the pointer through the canvas's raycaster.
/// The object needs a RectTransform; adding a graphic adds one when it is missing. Main thread only.
class Graphic : public Component {
public:
    /// Default white.
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor) { mColor = aColor; }
    /// Whether the pointer finds this graphic. Default true.
    QV_PROPERTY bool RaycastTarget() const { return mRaycastTarget; }
    QV_PROPERTY void RaycastTarget(bool aValue) { mRaycastTarget = aValue; }
    /// Null (the default) draws with the stock "UI/Default" shader; a material set here is copied
    /// for each batch it draws in, with the canvas's clipping and mask values set on the copy, and
    /// copied again when its values change. A
    /// material whose shader takes no such values is held inside its masks by the stencil.
    QV_PROPERTY std::shared_ptr<Engine::Material> Material() const { return mMaterial; }
    QV_PROPERTY void Material(const std::shared_ptr<Engine::Material>& aMaterial) { mMaterial = aMaterial; }
    /// The material the canvas draws this graphic with: Material unless a subclass changes it.
    virtual std::shared_ptr<Engine::Material> MaterialForRendering() const { return mMaterial; }
    /// A mesh to draw in place of the rectangle (positions in the object's local space, with its uv
    /// and colours); null (the default) draws the graphic's own shape.
    QV_PROPERTY std::shared_ptr<Mesh> CustomMesh() const { return mCustomMesh; }
    QV_PROPERTY void CustomMesh(const std::shared_ptr<Mesh>& aMesh) { mCustomMesh = aMesh; }
    /// The texture drawn; white when it has none.
    QV_PROPERTY virtual std::shared_ptr<Texture> MainTexture() const;
    /// The canvas that draws it: the nearest one at or above its object; null when none.
    QV_PROPERTY Engine::Canvas* Canvas() const;
    /// Place in the last drawing of its canvas (0 first); -1 when it was not drawn.
    QV_PROPERTY int Depth() const { return mDepth; }
    QV_PROPERTY Engine::RectTransform* RectTransform() const;
    /// The size that shows the content whole: a texture's pixel size, a text's extent. 0 when none.
    QV_PROPERTY virtual float PreferredWidth() const { return 0; }
    QV_PROPERTY virtual float PreferredHeight() const { return 0; }
    /// Makes the rectangle the preferred size.
    virtual void SetNativeSize();

    /// Tints the colour towards `aTarget` over `aDuration` seconds (unscaled time when
    /// `aIgnoreTimeScale`), alpha included only when `aUseAlpha`. A duration of 0 tints at once.
    void CrossFadeColor(const Engine::Color& aTarget, float aDuration, bool aIgnoreTimeScale, bool aUseAlpha);
    /// The tint applied over Color now; white when none.
    QV_PROPERTY Engine::Color CurrentTint() const { return mTint; }

    /// Appends the vertices (local space) and triangles of what this graphic draws: the custom mesh
    /// when there is one, else the graphic's own shape (PopulateShape).
    QV_NO_SCRIPT void PopulateMesh(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices);
    /// The graphic's own shape: by default a quad over the rectangle.
    QV_NO_SCRIPT virtual void PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices);
    /// Whether a pointer at `aLocal` (a point of the rectangle, local space) hits it. Default true.
    QV_NO_SCRIPT virtual bool HitsAt(const Vector2& aLocal) const;
    QV_NO_SCRIPT void SetDepth(int aDepth) { mDepth = aDepth; }
    /// Moves the tint fade on by a frame.
    QV_NO_SCRIPT void StepTint(float aScaledDelta, float aUnscaledDelta);

    /// Appends a quad over `aRect` with texture corners `aUv` (x, y, width, height of the texture).
    QV_NO_SCRIPT static void AddQuad(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices, const Rect& aRect,
                                     const Engine::Color& aColor, const Rect& aUv);

protected:
    void OnCreated() override;

private:
    Engine::Color mColor{1, 1, 1, 1};
    bool mRaycastTarget = true;
    std::shared_ptr<Engine::Material> mMaterial;
    std::shared_ptr<Mesh> mCustomMesh;
    int mDepth = -1;
    Engine::Color mTint{1, 1, 1, 1};
    Engine::Color mTintFrom{1, 1, 1, 1};
    Engine::Color mTintTo{1, 1, 1, 1};
    float mTintElapsed = 0;
    float mTintDuration = 0;
    bool mTintUnscaled = true;
};

}  // namespace Engine
