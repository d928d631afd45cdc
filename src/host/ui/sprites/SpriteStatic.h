#pragma once

#include <memory>
#include <vector>

#include "host/ui/sprites/SpriteAssetBase.h"

namespace Quorvalin::Framework::SpriteAsset {

/// One fixed sprite whatever the direction, with authored outline values. Main thread.
class SpriteStatic : public SpriteAssetBase {
public:
    /// The first sprite; null without sprites.
    std::shared_ptr<Engine::Sprite> GetDefaultSprite() const;
    /// Shows the first sprite unmirrored; without sprites it logs a warning and hides the renderer.
    void SetSpriteDir(int aSectionIndex) override;
    /// Gives `aNewMaterial` to the renderer of the render type that an earlier render made; without
    /// one, nothing.
    void SetMaterial(const std::shared_ptr<Engine::Material>& aNewMaterial);

    QV_PROPERTY std::vector<std::shared_ptr<Engine::Sprite>>& Sprites() { return mSprites; }

private:
    // Authored and stored with the component (the type registry lists them); the host reads neither.
    [[maybe_unused]] float mOutlineWidth = 0;
    [[maybe_unused]] float mOutlineTreshold = 0.5f;
    int mSpriteIndex = 0;
    std::shared_ptr<Engine::Material> mMaterial;
    std::vector<std::shared_ptr<Engine::Sprite>> mSprites;
};

}  // namespace Quorvalin::Framework::SpriteAsset
