/*
 * Ties one count held in a texture handler to the lifetime of an object: Init stores key, texture
 * and handler, and Dispose, also run by the destructor, gives the count back.
 */
#include "host/map/terrain/RawDataTextureReference.h"

#include "host/map/terrain/RawDataTextureHandler.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {

RawDataTextureReference::~RawDataTextureReference() { Dispose(); }

void RawDataTextureReference::Init(const std::string& aKey, const std::shared_ptr<Engine::Texture2D>& aTexture,
                                   const std::shared_ptr<RawDataTextureHandler>& aHandler) {
    Key = aKey;
    Tex2D = aTexture;
    handler = aHandler;
}

void RawDataTextureReference::Dispose() {
    // The key doubles as the "still held" mark, so a second Dispose releases nothing.
    if (Key.empty()) return;
    if (handler) handler->ReleaseTexture(Key);
    Key.clear();
    Tex2D.reset();
    handler.reset();
}

std::string RawDataTextureReference::ToString() const { return "[RawDataTextureReference Key:" + Key + "]"; }

}  // namespace Quorvalin::SlgTerrain
