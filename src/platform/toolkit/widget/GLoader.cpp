/*
 * Shows content by url, sending package addresses to LoadPackageItem and others to LoadExternal,
 * whose result comes back through OnExternalLoadSuccess or OnExternalLoadFailed. mExternal marks a
 * texture that did not come from a package, and only such a texture is handed to FreeExternal.
 * Update() refreshes the image when the native texture behind the content changes.
 */
#include "platform/toolkit/widget/GLoader.h"

#include "platform/engine/canvas/Image.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/package/NTexture.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"

namespace Toolkit {

GLoader::GLoader() {
    mImage = DisplayObject()->GameObject()->Add<Engine::Image>();
    mImage->Enabled(false);
    DisplayObject()->Graphics(mImage);
}

void GLoader::Url(const std::string& aUrl) {
    if (aUrl == mUrl) return;
    // Clearing comes before the url changes, so a FreeExternal override still reads the old
    // address from Url().
    ClearContent();
    mUrl = aUrl;
    if (aUrl.empty()) return;
    if (aUrl.rfind("ui://", 0) == 0)
        LoadPackageItem(aUrl);
    else
        LoadExternal();
}

void GLoader::LoadPackageItem(const std::string& aUrl) {
    // Already done when Url() calls this, but a derived class may call it directly.
    ClearContent();
    const auto item = UIPackage::GetItemByURL(aUrl);
    if (!item) return;
    mTexture = item->GetTexture();
    Show();
}

void GLoader::Texture(const std::shared_ptr<NTexture>& aTexture) {
    ClearContent();
    mExternal = true;
    mTexture = aTexture;
    Show();
}

void GLoader::OnExternalLoadSuccess(const std::shared_ptr<NTexture>& aTexture) {
    mExternal = true;
    mTexture = aTexture;
    Show();
}

void GLoader::OnExternalLoadFailed() {
    mTexture = nullptr;
    Show();
}

void GLoader::Color(const Engine::Color& aColor) {
    mColor = aColor;
    mImage->Color(aColor);
}

bool GLoader::GetGearColor(Engine::Color& aColor) const {
    aColor = mColor;
    return true;
}

void GLoader::Show() {
    const auto native = mTexture ? mTexture->NativeTexture() : nullptr;
    mImage->Enabled(native != nullptr);
    if (!native) return;
    mImage->Texture(native);
    mImage->TextureRect(mTexture->NativeRect());
}

void GLoader::ClearContent() {
    // Runs while mTexture still holds its reference, so the override gets a live texture.
    if (mTexture && mExternal) FreeExternal(mTexture);
    mTexture = nullptr;
    mExternal = false;
    mImage->Enabled(false);
}

void GLoader::Update(UpdateContext& aContext) {
    GObject::Update(aContext);
    const auto native = mTexture ? mTexture->NativeTexture() : nullptr;
    if (native.get() != (mImage->Enabled() ? mImage->Texture().get() : nullptr)) Show();
}

void GLoader::Dispose() {
    if (IsDisposed()) return;
    // FreeExternal is virtual: called from here a derived override still runs, which it would not
    // from this class's destructor.
    ClearContent();
    GObject::Dispose();
}

}  // namespace Toolkit
