#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "host/map/terrain/RawDataTextureReference.h"
#include "host/map/terrain/TextureRawDataReference.h"
#include "platform/engine/render/FilterMode.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TextureFormat.h"

namespace Quorvalin::SlgTerrain {

class IAssetLoader;

/// Raw texel files and the textures made from them, cached by key under counts of the handles given
/// out. Entries whose count fell to 0 stay until RemoveUnused. Scripts load through a handler of a
/// kind (RawDataTextureHandlerControlMap). Main thread.
class RawDataTextureHandler : public Engine::Object {
public:
    /// A cache entry and the number of handles on it.
    struct QV_NO_SCRIPT Ref {
        std::string Key;
        int RefCount = 0;
        int AddRef() { return ++RefCount; }
        /// Below 0 logs a warning and keeps the count.
        int RemoveRef();
    };
    struct QV_NO_SCRIPT RawDataInfo : Ref {
        std::shared_ptr<const std::vector<uint8_t>> RawData;
    };
    struct QV_NO_SCRIPT RawDataTextureInfo : Ref {
        std::shared_ptr<Engine::Texture2D> Tex2D;
    };

    QV_NO_SCRIPT void Init(const std::string& aName, const std::shared_ptr<IAssetLoader>& aAssetLoader,
                           const std::string& aDataDir);

    /// A texture of `texSize` x `texSize` from the file `aKey` of `aFileSize` bytes, made once and
    /// shared; null (logged) when the file cannot be read.
    QV_NO_SCRIPT std::shared_ptr<RawDataTextureReference> LoadTexture(const std::string& aKey, int aFileSize,
                                                                      int texSize, Engine::TextureFormat format,
                                                                      bool mipChain, bool linear,
                                                                      Engine::FilterMode filterMode);
    /// The cached bytes of `aKey`, read from the file on the first request; null (logged) on failure.
    std::shared_ptr<TextureRawDataReference> LoadTextureRawData(const std::string& aKey, int aFileSize);
    /// A counted handle on the cached bytes, or an empty one (key only) when none are cached.
    std::shared_ptr<TextureRawDataReference> GetLoadedTextureRawData(const std::string& aKey);
    bool ReleaseRawData(const std::string& key);
    bool ReleaseTexture(const std::string& key);
    /// Frees the entries without handles.
    void RemoveUnused();
    /// Frees every entry, whatever its count; handles still held go stale.
    void ClearCache();

    QV_PROPERTY int RawDataCount() const { return static_cast<int>(mRawDataInfoMap.size()); }
    QV_PROPERTY int TextureCount() const { return static_cast<int>(mTextureInfoMap.size()); }
    /// Files read so far.
    QV_PROPERTY int FileReads() const { return mFileReads; }

    static inline const std::vector<uint8_t> InvalidData{};
    std::string Name;

protected:
    std::shared_ptr<IAssetLoader> mAssetLoader;
    std::string mDataDir;

private:
    std::map<std::string, RawDataInfo> mRawDataInfoMap;
    std::map<std::string, RawDataTextureInfo> mTextureInfoMap;
    std::vector<std::string> removeKeyArr;
    int mFileReads = 0;
};

}  // namespace Quorvalin::SlgTerrain
