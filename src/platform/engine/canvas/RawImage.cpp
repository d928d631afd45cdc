/*
 * Draws a texture as one quad, handing its texture coordinates on unchanged, so they may run
 * backwards or beyond 0 to 1.
 */
#include "platform/engine/canvas/RawImage.h"

#include <cmath>

#include "platform/engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Texture> RawImage::MainTexture() const {
    if (mTexture && !mTexture->IsDestroyed()) return mTexture;
    return Texture2D::WhiteTexture();
}

float RawImage::PreferredWidth() const {
    // A negative width mirrors the picture but must not give a negative size: 256 pixels at -0.5
    // prefer 128.
    return mTexture ? static_cast<float>(mTexture->Width()) * std::abs(mUvRect.width) : 0;
}

float RawImage::PreferredHeight() const {
    return mTexture ? static_cast<float>(mTexture->Height()) * std::abs(mUvRect.height) : 0;
}

void RawImage::PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) {
    if (const Engine::RectTransform* rect = RectTransform())
        AddQuad(aVertices, aIndices, rect->Rect(), Color(), mUvRect);
}

}  // namespace Engine
