/*
 * Drives one of two renderers on the owning object, chosen by the render type, and turns headings
 * into direction sections. Colour, visibility and sprite updates branch on that type and reach the
 * renderer through ImageRender or SpriteRender, which find or add it and cache it. Direction
 * reduces a heading to a section and calls the virtual SetSpriteDir only when the section changes;
 * derived classes map it to a frame set with ConvertSectionIndex2SpriteIndex. An override of
 * SetSpriteDir has to store mSectionIndex, as the next heading is judged against it.
 */
#include "host/ui/sprites/SpriteAssetBase.h"

#include <algorithm>
#include <cmath>

#include "host/core/util/MathUtil.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SpriteAsset {

const float SpriteAssetBase::m8DirectionDivisor = 16.0f / 360.0f;

namespace {

// A section spans 22.5 degrees and the fraction is cut off: 50 degrees is 2.22, so section 2.
int Section(float aDegrees) { return static_cast<int>(aDegrees * SpriteAssetBase::m8DirectionDivisor); }

}  // namespace

Engine::Vector2 SpriteAssetBase::Position() const {
    auto* transform = GetTransform();
    if (!transform) return {};
    const auto p = transform->Position();
    return {p.x, p.y};
}

void SpriteAssetBase::Position(const Engine::Vector2& aPosition) {
    // Writing sets z to 0, so a depth given to the object elsewhere is lost.
    if (auto* transform = GetTransform()) transform->Position(Engine::Vector3(aPosition.x, aPosition.y, 0));
}

Engine::Vector2 SpriteAssetBase::Scale() const {
    auto* transform = GetTransform();
    if (!transform) return {};
    const auto s = transform->LocalScale();
    return {s.x, s.y};
}

void SpriteAssetBase::Scale(const Engine::Vector2& aScale) {
    if (auto* transform = GetTransform()) transform->LocalScale(Engine::Vector3(aScale.x, aScale.y, 1));
}

bool SpriteAssetBase::Visible() const {
    auto owner = Owner();
    return owner && owner->ActiveSelf();
}

void SpriteAssetBase::Visible(bool aVisible) {
    // Switches the whole object, whereas SetRenderVisible switches only the renderer.
    if (auto owner = Owner()) owner->SetActive(aVisible);
}

// Not const, because reading the colour can add the renderer to the object.
Engine::Color SpriteAssetBase::Color() {
    if (mRenderType == ERenderType::SPRITE_RENDER) {
        if (auto renderer = SpriteRender()) return renderer->Color();
    } else if (auto image = ImageRender()) {
        return image->Color();
    }
    return Engine::Color::White();
}

void SpriteAssetBase::Color(const Engine::Color& aColor) {
    if (mRenderType == ERenderType::SPRITE_RENDER) {
        if (auto renderer = SpriteRender()) renderer->Color(aColor);
    } else if (auto image = ImageRender()) {
        image->Color(aColor);
    }
}

float SpriteAssetBase::Transparency() { return 1 - Color().a; }

void SpriteAssetBase::Transparency(float aValue) {
    Engine::Color color = Color();
    // A transparency of 0.25 gives alpha 0.75; values outside 0 to 1 are clamped, so 1.5 gives
    // alpha 0.
    color.a = std::clamp(1 - aValue, 0.0f, 1.0f);
    Color(color);
}

std::shared_ptr<Engine::Image> SpriteAssetBase::ImageRender() {
    // The shared pointer can outlive the component in the scene, so a destroyed one is looked up
    // again.
    if (mImageRender && !mImageRender->IsDestroyed()) return mImageRender;
    auto owner = Owner();
    if (!owner) return nullptr;
    mImageRender = owner->Get<Engine::Image>();
    if (!mImageRender) mImageRender = owner->Add<Engine::Image>();
    return mImageRender;
}

std::shared_ptr<Engine::SpriteRenderer> SpriteAssetBase::SpriteRender() {
    if (mSpriteRender && !mSpriteRender->IsDestroyed()) return mSpriteRender;
    auto owner = Owner();
    if (!owner) return nullptr;
    mSpriteRender = owner->Get<Engine::SpriteRenderer>();
    if (!mSpriteRender) mSpriteRender = owner->Add<Engine::SpriteRenderer>();
    // Applied to a renderer found on the object as well as to one just added. Changing
    // CustomSpriteMaterial later has no effect while the cached renderer lives.
    if (mSpriteRender && CustomSpriteMaterial) mSpriteRender->SharedMaterial(CustomSpriteMaterial);
    return mSpriteRender;
}

void SpriteAssetBase::SetSortingLayer(const std::string& aName) {
    // Returns before SpriteRender is called, which would otherwise add a sprite renderer to a UI
    // object.
    if (mRenderType != ERenderType::SPRITE_RENDER) return;
    if (auto renderer = SpriteRender()) renderer->SortingLayerName(aName);
}

void SpriteAssetBase::SetSortingOrder(int aSortingOrder) {
    if (mRenderType != ERenderType::SPRITE_RENDER) return;
    if (auto renderer = SpriteRender()) renderer->SortingOrder(aSortingOrder);
}

void SpriteAssetBase::Direction(const Engine::Vector2& aValue) {
    const float length = std::sqrt(aValue.x * aValue.x + aValue.y * aValue.y);
    const Engine::Vector2 unit =
        length > 0.00001f ? Engine::Vector2(aValue.x / length, aValue.y / length) : Engine::Vector2();
    const float angle = MathUtil::VectorAngle(Engine::Vector2(0, -1), unit);
    const int section = Section(angle);
    // Within the same section mDirection keeps its old value too.
    if (section == mSectionIndex) return;
    // A neighbouring section is taken only once the heading lies half a section inside it.
    if (section == (mSectionIndex + 1) % 16) {
        // From section 2, which ends at 67.5 degrees, a heading of 70 gives 58.75 and is refused,
        // while 80 gives 68.75 and is taken. Going from 15 to 0, 5 degrees becomes -6.25, then
        // 353.75, and stays in 15. Jumps of two or more sections skip this test.
        float a = angle - DirAngleOffset;
        if (a <= 0) a += 360;
        if (Section(a) != section) return;
    } else if (section == (mSectionIndex + 15) % 16) {
        // The same margin downwards: from section 3, 60 degrees gives 71.25 and is refused, 50
        // gives 61.25 and is taken.
        const float a = std::fmod(angle + DirAngleOffset, 360.0f);
        if (Section(a) != section) return;
    }
    mDirection = unit;
    SetSpriteDir(section);
}

void SpriteAssetBase::SetSpriteDir(int aSectionIndex) { mSectionIndex = aSectionIndex; }

void SpriteAssetBase::SetRenderVisible(bool aVisible) {
    if (mRenderType == ERenderType::SPRITE_RENDER) {
        if (auto renderer = SpriteRender(); renderer && renderer->Enabled() != aVisible) renderer->Enabled(aVisible);
    } else if (auto image = ImageRender(); image && image->Enabled() != aVisible) {
        image->Enabled(aVisible);
    }
}

void SpriteAssetBase::UpdateRender(const std::shared_ptr<Engine::Sprite>& aSprite, bool aMirror) {
    if (mRenderType == ERenderType::SPRITE_RENDER) {
        auto renderer = SpriteRender();
        if (!renderer) return;
        if (renderer->Sprite() != aSprite) renderer->Sprite(aSprite);
        if (renderer->FlipX() != aMirror) renderer->FlipX(aMirror);
        return;
    }
    auto image = ImageRender();
    if (!image) return;
    if (!aSprite) {
        image->Texture(nullptr);
        return;
    }
    // The image gets the whole texture, and the rectangle selects the sprite's part of it.
    image->Texture(aSprite->GetTexture());
    const Engine::Rect rect = aSprite->Rect();
    image->TextureRect(rect);
    auto owner = Owner();
    if (auto rt = owner ? owner->Get<Engine::RectTransform>() : nullptr) {
        // The sprite's pivot is in pixels, the transform's a fraction: (32, 16) in 64 x 64 becomes
        // (0.5, 0.25). An empty rectangle would divide by zero.
        if (rect.width > 0 && rect.height > 0)
            rt->Pivot(Engine::Vector2(aSprite->Pivot().x / rect.width, aSprite->Pivot().y / rect.height));
        rt->SizeDelta(Engine::Vector2(rect.width, rect.height));
    }
}

int SpriteAssetBase::ConvertSectionIndex2SpriteIndex(ESpriteDirType aDirType, int aSectionIndex) {
    switch (aDirType) {
        case ESpriteDirType::FOUR_DIR:
            // Sections 14, 15, 0 and 1 give 0, then 2 to 5 give 1, 6 to 9 give 2 and 10 to 13 give
            // 3. Section 16 also gives 0.
            return aSectionIndex + 2 <= 15 ? (aSectionIndex + 2) / 4 : 0;
        case ESpriteDirType::FOUR_DIR_OBLIQUE:
            // Without the shift, sections 0 to 3 give 0 and 4 to 7 give 1.
            return aSectionIndex <= 15 ? aSectionIndex / 4 : 0;
        case ESpriteDirType::EIGHT_DIR:
            // Sections 15 and 0 give 0, 1 and 2 give 1, and so on up to 13 and 14, which give 7.
            return aSectionIndex + 1 <= 15 ? (aSectionIndex + 1) / 2 : 0;
        default:
            return 0;
    }
}

}  // namespace Quorvalin::Framework::SpriteAsset
