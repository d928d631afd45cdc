#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Vector2.h"
#include "host/ui/sprites/ESpriteDirType.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::SpriteAsset {

/// The base of sprite components: which renderer it drives (a world sprite renderer or a UI image
/// on the same object), its colour, placement and visibility, and the heading of the object mapped
/// to one of 16 direction sections with a hysteresis of half a section. Main thread.
class SpriteAssetBase : public Engine::Component {
public:
    enum class ERenderType { IMAGE_RENDER = 1, SPRITE_RENDER = 2 };

    /// Degrees to sections: 16/360 in single precision.
    static const float m8DirectionDivisor;

    /// x and y of the world position; set: (x, y, 0).
    QV_PROPERTY Engine::Vector2 Position() const;
    QV_PROPERTY void Position(const Engine::Vector2& aPosition);
    /// x and y of the local scale; set: (x, y, 1).
    QV_PROPERTY Engine::Vector2 Scale() const;
    QV_PROPERTY void Scale(const Engine::Vector2& aScale);
    /// The object's own active flag.
    QV_PROPERTY bool Visible() const;
    QV_PROPERTY void Visible(bool aVisible);
    /// The colour of the renderer of the render type; white without one.
    QV_PROPERTY Engine::Color Color();
    QV_PROPERTY void Color(const Engine::Color& aColor);
    /// 1 - Color's alpha; set keeps red, green and blue.
    QV_PROPERTY float Transparency();
    QV_PROPERTY void Transparency(float aValue);
    /// The last accepted unit heading; set maps a heading to a section (see SetSpriteDir).
    QV_PROPERTY Engine::Vector2 Direction() const { return mDirection; }
    QV_PROPERTY void Direction(const Engine::Vector2& aValue);
    /// The UI image, fetched or added on first use.
    QV_PROPERTY std::shared_ptr<Engine::Image> ImageRender();
    /// The sprite renderer, fetched or added on first use; it gets CustomSpriteMaterial when added.
    QV_PROPERTY std::shared_ptr<Engine::SpriteRenderer> SpriteRender();

    /// Sorting of the sprite renderer; nothing in IMAGE_RENDER mode.
    void SetSortingLayer(const std::string& aName);
    void SetSortingOrder(int aSortingOrder);
    void SetRenderType(ERenderType aRenderType) { mRenderType = aRenderType; }
    QV_PROPERTY ERenderType RenderType() const { return mRenderType; }

    /// Stores the section 0..15 (16 for a zero heading).
    virtual void SetSpriteDir(int aSectionIndex);
    /// Shows or hides the renderer of the render type.
    virtual void SetRenderVisible(bool aVisible);
    /// Shows `aSprite`, flipped horizontally when `aMirror` (world sprites only).
    virtual void UpdateRender(const std::shared_ptr<Engine::Sprite>& aSprite, bool aMirror);
    /// The frame-set index of section `aSectionIndex` for `aDirType`.
    static int ConvertSectionIndex2SpriteIndex(ESpriteDirType aDirType, int aSectionIndex);

    std::shared_ptr<Engine::Material> CustomSpriteMaterial;
    /// Half a section in degrees.
    float DirAngleOffset = 11.25f;

protected:
    ERenderType mRenderType = ERenderType::SPRITE_RENDER;
    std::shared_ptr<Engine::Image> mImageRender;
    std::shared_ptr<Engine::SpriteRenderer> mSpriteRender;
    int mSectionIndex = 0;
    Engine::Vector2 mDirection;
};

}  // namespace Quorvalin::Framework::SpriteAsset
