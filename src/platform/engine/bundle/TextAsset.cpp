/*
 * Moves the given name and bytes into the asset that holds them.
 */
#include "platform/engine/bundle/TextAsset.h"

namespace Engine {

TextAsset::TextAsset(std::string aName, std::vector<uint8_t> aBytes)
    : Asset(std::move(aName)), mBytes(std::move(aBytes)) {}
TextAsset::~TextAsset() = default;

}  // namespace Engine
