#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Rect.h"
#include "platform/engine/render/Texture.h"

namespace Toolkit {

/// A texture of the toolkit: a native texture, or a region of another toolkit texture (an atlas).
/// Regions are in pixels with the origin at the top left of the root's image.
class NTexture : public Engine::Object {
public:
    NTexture() = default;
    /// The whole of `aNative`.
    explicit NTexture(const std::shared_ptr<Engine::Texture>& aNative);
    /// `aRegion` of `aRoot`.
    NTexture(const std::shared_ptr<NTexture>& aRoot, const Engine::Rect& aRegion);

    /// The native texture of the root; null while the root has none (not loaded yet, or released).
    QV_PROPERTY std::shared_ptr<Engine::Texture> NativeTexture() const;
    QV_NO_SCRIPT void NativeTexture(const std::shared_ptr<Engine::Texture>& aNative) { mNative = aNative; }
    /// The texture whose region this is, or this one when it is a root.
    QV_PROPERTY std::shared_ptr<NTexture> Root();
    QV_PROPERTY Engine::Rect Region() const { return mRegion; }
    QV_NO_SCRIPT void Region(const Engine::Rect& aRegion) { mRegion = aRegion; }
    QV_PROPERTY int Width() const { return static_cast<int>(mRegion.width); }
    QV_PROPERTY int Height() const { return static_cast<int>(mRegion.height); }
    /// The region in the native texture's pixel layout (origin at the bottom left), for drawing.
    QV_NO_SCRIPT Engine::Rect NativeRect() const;

private:
    std::shared_ptr<Engine::Texture> mNative;
    std::shared_ptr<NTexture> mRoot;
    Engine::Rect mRegion{0, 0, 0, 0};
};

}  // namespace Toolkit
