#pragma once

#include <memory>

#include "base/Color.h"
#include "base/Vector2.h"
#include "platform/engine/render/Renderer.h"

namespace Engine {

class Sprite;

/// Draws a sprite as a quad in the object's xy plane, facing -z, tinted by its colour (vertex
/// colours) and flipped as asked. Its material, "Sprites/Default" unless another is given, reads
/// the sprite's texture as "_MainTex", laid over the property block. Like every transparent draw it
/// sorts by sorting layer and order. Main thread only.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    /// Null draws nothing.
    QV_PROPERTY std::shared_ptr<Engine::Sprite> Sprite() const { return mSprite; }
    QV_PROPERTY void Sprite(const std::shared_ptr<Engine::Sprite>& aSprite);
    /// Default white.
    QV_PROPERTY Engine::Color Color() const { return mColor; }
    QV_PROPERTY void Color(const Engine::Color& aColor);
    QV_PROPERTY bool FlipX() const { return mFlipX; }
    QV_PROPERTY void FlipX(bool aFlip);
    QV_PROPERTY bool FlipY() const { return mFlipY; }
    QV_PROPERTY void FlipY(bool aFlip);
    /// The sprite's size in world units; (0, 0) without one.
    QV_PROPERTY Vector2 Size() const;

    QV_NO_SCRIPT Mesh* DrawnMesh() const override;
    QV_NO_SCRIPT void PrepareDraw(const Camera& aCamera) override;
    QV_NO_SCRIPT const PropertySheet* DrawBlock() const override { return &mDrawSheet; }

protected:
    void OnDestroyed() override;

private:
    void Rebuild();

    std::shared_ptr<Engine::Sprite> mSprite;
    Engine::Color mColor = Engine::Color::White();
    bool mFlipX = false;
    bool mFlipY = false;
    bool mDirty = true;
    std::shared_ptr<Mesh> mQuad;
    PropertySheet mDrawSheet;
    uint64_t mBlockVersion = 0;
};

}  // namespace Engine
