#pragma once

#include <memory>

#include "base/Color.h"
#include "platform/engine/canvas/Image.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

/// A filled rectangle, or the holder of a display object of another kind (a native object, such
/// as an object wrapper), which follows the graph's place and alpha.
class GGraph : public GObject {
public:
    GGraph();

    std::string ClassName() const override { return "GGraph"; }
    /// Fills the rectangle with `aColor`; alpha 0 draws nothing.
    void DrawRect(const Engine::Color& aColor);
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor) { DrawRect(aColor); }
    void Alpha(float aAlpha) override;
    float Alpha() const override { return GObject::Alpha(); }

    /// Hosts `aObject` inside the graph (null removes the one hosted, which is disposed).
    void SetNativeObject(const std::shared_ptr<Toolkit::DisplayObject>& aObject);
    QV_PROPERTY std::shared_ptr<Toolkit::DisplayObject> NativeObject() const { return mNative; }

    QV_NO_SCRIPT bool GetGearColor(Engine::Color& aColor) const override;
    QV_NO_SCRIPT void SetGearColor(const Engine::Color& aColor) override { DrawRect(aColor); }
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;
    void Dispose() override;

protected:
    void HandleSizeChanged() override;

private:
    std::shared_ptr<Engine::Image> mFill;
    std::shared_ptr<Toolkit::DisplayObject> mNative;
    Engine::Color mColor{1, 1, 1, 0};
};

}  // namespace Toolkit
