#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/assets/provider/IBundleLoader.h"

namespace Engine {
class AssetBundleCreateRequest;
}

namespace Quorvalin::AssetManager {

class BundleFileStream;

/// Loads one bundle through the engine's load-from-stream service, from a BundleFileStream that it
/// owns until OnUnload. Main thread.
class QV_NO_SCRIPT BundleLoaderWithEncrypt : public IBundleLoader {
public:
    /// Opens the file and starts the engine's load on a loader thread at `aPriority`; null, with the
    /// warning "open bundle:<path> failed", when the file does not open.
    static std::shared_ptr<BundleLoaderWithEncrypt> CreateAsyncLoader(const std::string& aBundlePath, int aPriority,
                                                                      bool aEncrypt, bool aInApk, bool aInAAB);
    /// Opens the file; nothing is loaded until SyncLoad. The priority is not used.
    static std::shared_ptr<BundleLoaderWithEncrypt> CreateSyncLoader(const std::string& aBundlePath, int aPriority,
                                                                     bool aEncrypt, bool aInApk, bool aInAAB);

    void Init(std::shared_ptr<BundleFileStream> aFileStream,
              std::shared_ptr<Engine::AssetBundleCreateRequest> aBundleCreateRequest);

    std::shared_ptr<Engine::AssetBundle> assetBundle() const override { return mAssetBundle; }
    std::shared_ptr<Engine::AssetBundle> SyncLoad() override;
    std::shared_ptr<Engine::AssetBundle> WaitForAsyncLoadDone() override;
    bool UpdateLoad() override;
    void OnStartLoad() override {}
    void OnLoaded() override;
    void OnUnload() override;

private:
    std::shared_ptr<BundleFileStream> mFileStream;
    std::shared_ptr<Engine::AssetBundleCreateRequest> mBundleCreateRequest;
    std::shared_ptr<Engine::AssetBundle> mAssetBundle;
};

}  // namespace Quorvalin::AssetManager
