/*
 * Shows a toolkit texture on an engine image and follows the native texture behind it. Setting a
 * texture shows at once whatever is available. Update() compares the image with the texture on
 * each step and calls Show() again when the native texture has appeared, gone or been replaced.
 */
#include "platform/toolkit/widget/GImage.h"

#include "platform/engine/canvas/Image.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/package/NTexture.h"

namespace Toolkit {

GImage::GImage() {
    mImage = DisplayObject()->GameObject()->Add<Engine::Image>();
    mImage->Enabled(false);
    DisplayObject()->Graphics(mImage);
}

void GImage::Show(Engine::Image& aImage, NTexture* aTexture) {
    const auto native = aTexture ? aTexture->NativeTexture() : nullptr;
    aImage.Enabled(native != nullptr);
    // The disabled image keeps its previous texture, so Enabled() has to be asked before Texture()
    // says what is on show.
    if (!native) return;
    aImage.Texture(native);
    aImage.TextureRect(aTexture->NativeRect());
}

void GImage::Texture(const std::shared_ptr<NTexture>& aTexture) {
    mTexture = aTexture;
    Show(*mImage, aTexture.get());
}

void GImage::Color(const Engine::Color& aColor) {
    mColor = aColor;
    mImage->Color(aColor);
}

bool GImage::GetGearColor(Engine::Color& aColor) const {
    aColor = mColor;
    return true;
}

void GImage::Update(UpdateContext& aContext) {
    GObject::Update(aContext);
    // A texture that arrives later (an atlas loading, or loaded again after a release) shows
    // from the frame it is there.
    const auto native = mTexture ? mTexture->NativeTexture() : nullptr;
    // A disabled image counts as showing null, so a texture still missing causes no work and one
    // that arrives differs and is shown.
    if (native.get() != (mImage->Enabled() ? mImage->Texture().get() : nullptr)) Show(*mImage, mTexture.get());
}

}  // namespace Toolkit
