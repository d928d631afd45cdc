/*
 * Gives a counted handle's share of cached bytes back once, with a non-empty Key marking that the
 * share is still held.
 */
#include "host/map/terrain/TextureRawDataReference.h"

#include "host/map/terrain/RawDataTextureHandler.h"

namespace Quorvalin::SlgTerrain {

TextureRawDataReference::~TextureRawDataReference() { Dispose(); }

void TextureRawDataReference::Init(const std::string& aKey, std::shared_ptr<const std::vector<uint8_t>> aData,
                                   const std::shared_ptr<RawDataTextureHandler>& aHandler) {
    Key = aKey;
    Data = std::move(aData);
    handler = aHandler;
}

void TextureRawDataReference::Dispose() {
    if (Key.empty()) return;
    // Without a handler the handle's bytes are its own, and go with it.
    if (handler) handler->ReleaseRawData(Key);
    // With the key cleared, a second Dispose returns at once, as when the destructor runs after an
    // explicit call.
    Key.clear();
    handler.reset();
    Data.reset();
}

std::string TextureRawDataReference::ToString() const { return "[TextureRawDataReference Key:" + Key + "]"; }

}  // namespace Quorvalin::SlgTerrain
