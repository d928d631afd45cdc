#pragma once

#include <memory>

#include "base/Rect.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace Engine {

/// Shows a region of a texture (a picture or a piece of an atlas) stretched over the rectangle,
/// tinted by Color. Without a texture it is a plain coloured rectangle. Main thread only.
class Image : public Graphic {
public:
    QV_PROPERTY std::shared_ptr<Engine::Texture> Texture() const { return mTexture; }
    QV_PROPERTY void Texture(const std::shared_ptr<Engine::Texture>& aTexture) { mTexture = aTexture; }
    /// The region shown, in pixels of the texture from its bottom-left corner; an empty rectangle
    /// (the default) shows the whole texture.
    QV_PROPERTY Rect TextureRect() const { return mTextureRect; }
    QV_PROPERTY void TextureRect(const Rect& aRect) { mTextureRect = aRect; }
    /// Pixels below this alpha let the pointer through; 0 (the default) takes every pixel. Only a
    /// texture that keeps its pixels readable (a Texture2D) is looked at.
    QV_PROPERTY float AlphaHitTestMinimumThreshold() const { return mAlphaHitThreshold; }
    QV_PROPERTY void AlphaHitTestMinimumThreshold(float aValue) { mAlphaHitThreshold = aValue; }

    std::shared_ptr<Engine::Texture> MainTexture() const override;
    /// The region's pixel size.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    QV_NO_SCRIPT void PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) override;
    QV_NO_SCRIPT bool HitsAt(const Vector2& aLocal) const override;
    /// The region as texture coordinates (0 to 1).
    QV_NO_SCRIPT Rect UvRect() const;

private:
    std::shared_ptr<Engine::Texture> mTexture;
    Rect mTextureRect;
    float mAlphaHitThreshold = 0;
};

}  // namespace Engine
