/*
 * Draws a region of a texture as one quad and can let the pointer through where that region is
 * transparent. UvRect turns the pixel region into texture coordinates for both the quad and the
 * alpha test in HitsAt, so the pixel tested is the one shown at that point.
 */
#include "platform/engine/canvas/Image.h"

#include "platform/engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Texture> Image::MainTexture() const {
    if (mTexture && !mTexture->IsDestroyed()) return mTexture;
    return Texture2D::WhiteTexture();
}

Rect Image::UvRect() const {
    if (!mTexture || mTextureRect.width <= 0 || mTextureRect.height <= 0 || mTexture->Width() <= 0 ||
        mTexture->Height() <= 0)
        return Rect(0, 0, 1, 1);
    // A region (64, 0, 32, 32) of a 128 by 64 texture becomes (0.5, 0, 0.25, 0.5).
    const float w = static_cast<float>(mTexture->Width()), h = static_cast<float>(mTexture->Height());
    return Rect(mTextureRect.x / w, mTextureRect.y / h, mTextureRect.width / w, mTextureRect.height / h);
}

float Image::PreferredWidth() const {
    if (!mTexture) return 0;
    return mTextureRect.width > 0 ? mTextureRect.width : static_cast<float>(mTexture->Width());
}

float Image::PreferredHeight() const {
    if (!mTexture) return 0;
    return mTextureRect.height > 0 ? mTextureRect.height : static_cast<float>(mTexture->Height());
}

void Image::PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) {
    if (const Engine::RectTransform* rect = RectTransform())
        AddQuad(aVertices, aIndices, rect->Rect(), Color(), UvRect());
}

bool Image::HitsAt(const Vector2& aLocal) const {
    if (mAlphaHitThreshold <= 0) return true;
    const auto* picture = dynamic_cast<const Texture2D*>(mTexture.get());
    const Engine::RectTransform* rect = RectTransform();
    if (!picture || !rect) return true;
    const Rect r = rect->Rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Rect uv = UvRect();
    // Local x starts at r.x, not 0: with r.x = -50 and a width of 100, local x 0 is halfway across
    // the region.
    const float u = uv.x + (aLocal.x - r.x) / r.width * uv.width;
    const float v = uv.y + (aLocal.y - r.y) / r.height * uv.height;
    return picture->GetPixelBilinear(u, v).a >= mAlphaHitThreshold;
}

}  // namespace Engine
