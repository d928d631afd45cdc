#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "base/Vector2.h"
#include "platform/engine/render/Texture.h"

namespace Quorvalin::Game {

/// What the two map atlases share: the texture, and for each resource id the atlas position of its
/// tile picture (its centre). An id listed twice counts by its first entry.
class TerrainAtlasInfo : public Engine::Object {
public:
    QV_PROPERTY std::shared_ptr<Engine::Texture> Texture() const { return mTexture; }
    QV_PROPERTY bool Transparency() const { return mTransparency; }
    QV_PROPERTY std::string BrotherAtlasPath() const { return mBrotherAtlasPath; }
    /// Id to position, built from the lists on first use; setting it rewrites both lists in its order.
    QV_NO_SCRIPT const std::map<uint32_t, Engine::Vector2>& TextureDict();
    QV_NO_SCRIPT void TextureDict(const std::map<uint32_t, Engine::Vector2>& aDict);
    /// The position of the resource's picture, or (0, 0) when the atlas lacks it.
    Engine::Vector2 GetTextureUvByResId(uint32_t aResId);

protected:
    std::shared_ptr<Engine::Texture> mTexture;
    bool mTransparency = false;
    std::vector<uint32_t> mResIdList;
    std::vector<Engine::Vector2> mUVList;
    std::map<uint32_t, Engine::Vector2> mTextureDict;
    bool mTextureDictBuilt = false;
    std::string mBrotherAtlasPath;
};

}  // namespace Quorvalin::Game
