#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "platform/engine/render/Bounds.h"

namespace Engine {

class Texture2D;

/// A rectangle of a texture drawn as a picture: its pixels, the point that stands on the object's
/// position, and how many pixels make one world unit. Main thread only.
class Sprite : public Object {
public:
    /// A sprite over `aRect` (pixels, from the texture's bottom-left corner) with its pivot at `aPivot`
    /// (fractions of the rect: 0.5, 0.5 is the middle). Null, with an error, for a null texture or a
    /// rect outside it, or a pixels-per-unit of 0 or less.
    static std::shared_ptr<Sprite> Create(const std::shared_ptr<Texture2D>& aTexture, const Rect& aRect,
                                          const Vector2& aPivot, float aPixelsPerUnit = 100);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    QV_PROPERTY std::shared_ptr<Texture2D> GetTexture() const { return mTexture; }
    /// In pixels of the texture.
    QV_PROPERTY Engine::Rect Rect() const { return mRect; }
    QV_PROPERTY Engine::Rect TextureRect() const { return mRect; }
    /// In pixels from the rect's bottom-left corner.
    QV_PROPERTY Vector2 Pivot() const { return mPivot; }
    QV_PROPERTY float PixelsPerUnit() const { return mPixelsPerUnit; }
    /// In world units around the pivot, before the object's transform.
    QV_PROPERTY Engine::Bounds Bounds() const;

    std::string ToString() const override;

    /// Use Create.
    QV_NO_SCRIPT Sprite() = default;

private:
    std::string mName;
    std::shared_ptr<Texture2D> mTexture;
    Engine::Rect mRect;
    Vector2 mPivot;
    float mPixelsPerUnit = 100;
};

}  // namespace Engine
