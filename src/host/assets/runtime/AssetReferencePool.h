#pragma once

#include <memory>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/assets/core/ObjectPool.h"
#include "host/assets/runtime/AssetReference.h"

namespace Quorvalin::AssetManager {

/// The pool of references that loads hand out (AssetReference.Pool), as an object that scripts can
/// read, switch and replace. Off until switched on. Any thread.
class AssetReferencePool : public Engine::Object {
public:
    /// Keeps at most `aMaxSize` waiting references.
    explicit AssetReferencePool(int aMaxSize = 1024) : mPool(aMaxSize) {}

    /// While off, Get makes a new reference and Restore drops the given one after recycling it.
    QV_PROPERTY bool Enable() const { return mPool.Enable(); }
    QV_PROPERTY void Enable(bool aEnable) { mPool.Enable(aEnable); }
    /// A waiting reference, or a new one. Initialise it (AssetReference.Init) before use.
    std::shared_ptr<AssetReference> Get() { return mPool.Get(); }
    /// Recycles the reference, which returns its count, then keeps it while the pool is on and not
    /// full. Null is ignored. The former holder must not use it again.
    void Restore(const std::shared_ptr<AssetReference>& aPoolObject) { mPool.Restore(aPoolObject); }
    /// Drops every waiting reference without recycling it.
    void Clear() { mPool.Clear(); }
    /// References waiting in the pool.
    QV_PROPERTY int FreeCount() const { return mPool.FreeCount(); }

private:
    ObjectPool<AssetReference> mPool;
};

}  // namespace Quorvalin::AssetManager
