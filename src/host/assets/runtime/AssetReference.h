#pragma once

#include <memory>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "host/assets/core/IPoolable.h"
#include "host/assets/core/LoadErrno.h"
#include "host/assets/core/ObjectPool.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::AssetManager {

class AssetReferencePool;

/// A counted handle on a loaded asset. A reference whose Errno is Ok holds one count on its asset
/// until Dispose (or until it is freed without one); others hold none. Its return is applied by the
/// manager's next frame step, and only in the generation in which it was made. Dispose may run on any
/// thread; everything else belongs to its one holder.
class AssetReference : public Engine::Object {
public:
    /// References for loads; capacity 1024, off until switched on. Replacing it (null is refused)
    /// leaves the references of the old pool to their holders. Any thread.
    QV_PROPERTY static std::shared_ptr<AssetReferencePool> Pool();
    QV_PROPERTY static void Pool(std::shared_ptr<AssetReferencePool> aPool);
    /// The pool's switch.
    QV_PROPERTY static bool PoolEnable();
    QV_PROPERTY static void PoolEnable(bool aEnable);

    AssetReference() = default;
    /// A reference freed without Dispose returns its count here.
    ~AssetReference() override;

    /// A reference from the pool, initialised.
    static std::shared_ptr<AssetReference> CreateAssetReference(const std::string& aLoadAssetKey,
                                                                const std::string& aAssetKey,
                                                                std::shared_ptr<Engine::Asset> aAsset, LoadErrno aErrno,
                                                                int aGeneration);
    /// With Ok, takes one count on the asset's record; when the record is gone the reference gets
    /// AddAssetRefFailed and no object.
    void Init(const std::string& aLoadAssetKey, const std::string& aAssetKey, std::shared_ptr<Engine::Asset> aAsset,
              LoadErrno aErrno, int aGeneration);
    /// Queues the return of the count (when it holds one) and clears the reference. A second call
    /// does nothing.
    void Dispose();
    /// Dispose, then marks the reference as in the pool. Twice logs "Recycle twice or not init".
    QV_NO_SCRIPT void Recycle();

    QV_PROPERTY std::shared_ptr<Engine::Asset> Asset() const { return mAsset; }
    QV_PROPERTY std::string LoadAssetKey() const { return mLoadAssetKey; }
    QV_PROPERTY std::string AssetKey() const { return mAssetKey; }
    QV_PROPERTY LoadErrno Errno() const { return mErrno; }
    QV_PROPERTY int Generation() const { return mGeneration; }
    std::string ToString() const override;

    /// Lets go of the count without returning it: the record keeps it until the store is cleared.
    QV_NO_SCRIPT void Abandon();

private:
    std::shared_ptr<Engine::Asset> mAsset;
    std::string mLoadAssetKey;
    std::string mAssetKey;
    LoadErrno mErrno = LoadErrno::Unknown;
    int mGeneration = -1;
};

/// Receives the reference of an asynchronous load; the callee owns it.
using ActionAssetReference = Engine::Delegate<void(std::shared_ptr<AssetReference>)>;

}  // namespace Quorvalin::AssetManager
