/*
 * Shows the first sprite of a list through the renderer of the base class. The section asked for
 * is stored but does not choose the picture.
 */
#include "host/ui/sprites/SpriteStatic.h"

#include "host/core/log/Log.h"

namespace Quorvalin::Framework::SpriteAsset {

std::shared_ptr<Engine::Sprite> SpriteStatic::GetDefaultSprite() const {
    return mSprites.empty() ? nullptr : mSprites.front();
}

void SpriteStatic::SetSpriteDir(int aSectionIndex) {
    mSectionIndex = aSectionIndex;
    mSpriteIndex = 0;
    if (mSprites.empty()) {
        Log::Warn("{0} SpriteStatic has no sprite.", Name());
        SetRenderVisible(false);
        return;
    }
    UpdateRender(mSprites[0], false);
}

// Only the renderer of the current render type gets the material. A renderer can be destroyed
// while this component still holds its pointer, hence the IsDestroyed checks.
void SpriteStatic::SetMaterial(const std::shared_ptr<Engine::Material>& aNewMaterial) {
    if (mRenderType == ERenderType::SPRITE_RENDER) {
        if (mSpriteRender && !mSpriteRender->IsDestroyed()) mSpriteRender->SharedMaterial(aNewMaterial);
    } else if (mImageRender && !mImageRender->IsDestroyed()) {
        mImageRender->Material(aNewMaterial);
    }
}

}  // namespace Quorvalin::Framework::SpriteAsset
