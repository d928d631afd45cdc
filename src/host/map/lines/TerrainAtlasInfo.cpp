/*
 * Looks up atlas positions by resource id from two parallel lists, with a map built from them on
 * demand and kept until it is replaced.
 */
#include "host/map/lines/TerrainAtlasInfo.h"

namespace Quorvalin::Game {

const std::map<uint32_t, Engine::Vector2>& TerrainAtlasInfo::TextureDict() {
    if (!mTextureDictBuilt) {
        mTextureDict.clear();
        // Stops at the shorter list; emplace keeps the first entry of a repeated id.
        for (size_t i = 0; i < mResIdList.size() && i < mUVList.size(); ++i)
            mTextureDict.emplace(mResIdList[i], mUVList[i]);
        mTextureDictBuilt = true;
    }
    return mTextureDict;
}

void TerrainAtlasInfo::TextureDict(const std::map<uint32_t, Engine::Vector2>& aDict) {
    mTextureDict = aDict;
    mTextureDictBuilt = true;
    mResIdList.clear();
    mUVList.clear();
    for (const auto& [id, uv] : aDict) {
        mResIdList.push_back(id);
        mUVList.push_back(uv);
    }
}

// Searches the lists directly, so it works before the map is built.
Engine::Vector2 TerrainAtlasInfo::GetTextureUvByResId(uint32_t aResId) {
    for (size_t i = 0; i < mResIdList.size(); ++i) {
        if (mResIdList[i] == aResId) return i < mUVList.size() ? mUVList[i] : Engine::Vector2();
    }
    return {};
}

}  // namespace Quorvalin::Game
