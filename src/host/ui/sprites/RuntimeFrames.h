#pragma once

#include <memory>
#include <vector>

#include "base/Object.h"
#include "host/assets/runtime/AssetReference.h"
#include "platform/engine/render/Sprite.h"

namespace Quorvalin::Framework::SpriteAsset {

/// A frame set as loaded: its sprites and the reference that keeps their sheet. Main thread.
class RuntimeFrames : public Engine::Object {
public:
    /// Null until loaded.
    std::vector<std::shared_ptr<Engine::Sprite>> SpriteArr;
    std::shared_ptr<AssetManager::AssetReference> AtlasAssetRef;
    bool Mirror = false;
    bool IsLoaded = false;
};

}  // namespace Quorvalin::Framework::SpriteAsset
