#include "platform/engine/bundle/Asset.h"

namespace Engine {

Asset::Asset(std::string aName) : mName(std::move(aName)) {}
Asset::~Asset() = default;

std::string Asset::ToString() const { return Object::ToString() + " " + mName; }

}  // namespace Engine
