#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "platform/engine/canvas/Image.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

class NTexture;

/// Shows content by address: a package item ("ui://package/item") or external content, which a
/// derived class loads in LoadExternal and hands over with OnExternalLoadSuccess.
class GLoader : public GObject {
public:
    GLoader();

    std::string ClassName() const override { return "GLoader"; }
    QV_PROPERTY std::string Url() const { return mUrl; }
    /// Loads `aUrl`, releasing what was shown; empty shows nothing.
    QV_PROPERTY void Url(const std::string& aUrl);
    std::string Icon() const override { return mUrl; }
    void Icon(const std::string& aUrl) override { Url(aUrl); }
    QV_PROPERTY std::shared_ptr<NTexture> Texture() const { return mTexture; }
    /// Shows `aTexture` as content that is no package item.
    QV_PROPERTY void Texture(const std::shared_ptr<NTexture>& aTexture);
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor);

    /// Hands over external content loaded for the current url.
    void OnExternalLoadSuccess(const std::shared_ptr<NTexture>& aTexture);
    /// Tells that external content could not be loaded: the loader shows nothing.
    void OnExternalLoadFailed();

    QV_NO_SCRIPT bool GetGearColor(Engine::Color& aColor) const override;
    QV_NO_SCRIPT void SetGearColor(const Engine::Color& aColor) override { Color(aColor); }
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;
    void Dispose() override;

protected:
    /// Loads the current url, which is no package item. The base shows nothing.
    virtual void LoadExternal() {}
    /// Releases external content shown before; the base lets the texture go.
    virtual void FreeExternal(const std::shared_ptr<NTexture>& aTexture) { (void)aTexture; }
    /// Loads the current url as a package item.
    void LoadPackageItem(const std::string& aUrl);

private:
    void Show();
    void ClearContent();

    std::shared_ptr<Engine::Image> mImage;
    std::shared_ptr<NTexture> mTexture;
    std::string mUrl;
    Engine::Color mColor{1, 1, 1, 1};
    bool mExternal = false;
};

}  // namespace Toolkit
