#pragma once

#include <memory>

#include "base/Vector2.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "host/ui/sprites/SpriteAssetBase.h"
#include "host/ui/sprites/SpriteStatic.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::SpriteAsset {

/// Switches sprite components between world-sprite and UI-image drawing, adding the renderer each
/// needs, and puts a sprite or a whole texture on a new sprite renderer. Main thread.
class SpriteUtils {
public:
    /// The object's sprite component (null without one) in IMAGE_RENDER mode, with a UI image.
    static std::shared_ptr<SpriteAssetBase> GenerateSpriteImage(Engine::SceneObject* aObject);
    /// The object's sprite component (null without one) in SPRITE_RENDER mode, with a sprite renderer.
    static std::shared_ptr<SpriteAssetBase> GenerateSpriteRenderer(Engine::SceneObject* aObject);
    static std::shared_ptr<SpriteAnim> GenerateSpriteAnimRender(Engine::SceneObject* aObject);
    /// As GenerateSpriteRenderer, then shows its sprite.
    static std::shared_ptr<SpriteStatic> GenerateSpriteStaticRender(Engine::SceneObject* aObject);
    /// A new sprite renderer on `aObject` showing `aAsset`: a sprite, or a texture made into a sprite
    /// over its whole picture with its pivot at `aPivot` (fractions of the size). Null, with a
    /// warning, for a null object or asset.
    static std::shared_ptr<Engine::SpriteRenderer> GenerateSpriteRenderer(Engine::SceneObject* aObject,
                                                                          const std::shared_ptr<Engine::Object>& aAsset,
                                                                          const Engine::Vector2& aPivot);
};

}  // namespace Quorvalin::Framework::SpriteAsset
