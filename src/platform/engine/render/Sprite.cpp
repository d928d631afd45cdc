/*
 * Validates a texture rectangle, stores it with its pivot in pixels, and derives world-space
 * bounds from them on request.
 */
#include "platform/engine/render/Sprite.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(const std::shared_ptr<Texture2D>& aTexture, const Engine::Rect& aRect,
                                       const Vector2& aPivot, float aPixelsPerUnit) {
    if (!aTexture || aPixelsPerUnit <= 0) {
        EngineLog::Error(std::string("sprite: ") + (aTexture ? "pixels per unit must be above 0" : "no texture"));
        return nullptr;
    }
    const float w = static_cast<float>(aTexture->Width()), h = static_cast<float>(aTexture->Height());
    // Edges may touch the texture's border: x 192 with width 64 fits a 256-pixel texture, x 193
    // does not.
    if (aRect.x < 0 || aRect.y < 0 || aRect.width <= 0 || aRect.height <= 0 || aRect.x + aRect.width > w ||
        aRect.y + aRect.height > h) {
        EngineLog::Error("sprite of texture '" + aTexture->Name() + "': the rect lies outside the texture");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->mName = aTexture->Name();
    sprite->mTexture = aTexture;
    sprite->mRect = aRect;
    // The fraction becomes pixels here, so later code divides only by pixels per unit.
    sprite->mPivot = Vector2(aPivot.x * aRect.width, aPivot.y * aRect.height);
    sprite->mPixelsPerUnit = aPixelsPerUnit;
    return sprite;
}

Bounds Sprite::Bounds() const {
    const float w = mRect.width / mPixelsPerUnit, h = mRect.height / mPixelsPerUnit;
    const float left = -mPivot.x / mPixelsPerUnit, bottom = -mPivot.y / mPixelsPerUnit;
    // Bounds takes a centre and half sizes. A 200 by 100 rect at 100 pixels per unit with pivot
    // (0, 0) gives centre (1, 0.5) and extents (1, 0.5).
    return Engine::Bounds{Vector3(left + w / 2, bottom + h / 2, 0), Vector3(w / 2, h / 2, 0)};
}

std::string Sprite::ToString() const { return Object::ToString() + " '" + mName + "'"; }

}  // namespace Engine
