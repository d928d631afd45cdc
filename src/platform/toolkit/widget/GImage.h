#pragma once

#include <memory>

#include "base/Color.h"
#include "platform/engine/canvas/Image.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

class NTexture;

/// A picture: a toolkit texture (often a region of an atlas) stretched over the rectangle and
/// tinted. It draws as soon as its texture's root has a native texture.
class GImage : public GObject {
public:
    GImage();

    std::string ClassName() const override { return "GImage"; }
    QV_PROPERTY std::shared_ptr<NTexture> Texture() const { return mTexture; }
    QV_PROPERTY void Texture(const std::shared_ptr<NTexture>& aTexture);
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor);

    QV_NO_SCRIPT bool GetGearColor(Engine::Color& aColor) const override;
    QV_NO_SCRIPT void SetGearColor(const Engine::Color& aColor) override { Color(aColor); }
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;

protected:
    /// Shows `aTexture` on `aImage`: the native texture and its region, or nothing.
    static void Show(Engine::Image& aImage, NTexture* aTexture);

    std::shared_ptr<Engine::Image> mImage;
    std::shared_ptr<NTexture> mTexture;
    Engine::Color mColor{1, 1, 1, 1};
};

}  // namespace Toolkit
