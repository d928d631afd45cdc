#pragma once

#include "base/Markers.h"

namespace Quorvalin::AssetManager {

/// An object that an ObjectPool keeps for reuse. Recycle resets it; the pool runs it on every
/// give-back, whether or not it keeps the object.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Recycle() = 0;
};

}  // namespace Quorvalin::AssetManager
