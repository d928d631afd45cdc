/*
 * Keeps two caches under the same keys, one of file bytes and one of textures filled from them.
 * LoadTexture looks for a finished texture first, then gets the bytes through LoadTextureRawData,
 * which reads the file only when they are not cached. Releasing just lowers a count; memory is
 * given back in RemoveUnused or ClearCache. Init has to come before loading, since without a
 * loader each read fails. The handler must be owned by a shared_ptr because the handles are given
 * one to it.
 */
#include "host/map/terrain/RawDataTextureHandler.h"

#include <algorithm>
#include <cstring>

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/RawDataTextureReference.h"
#include "host/map/terrain/TextureRawDataReference.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {
namespace {

// Ties a profiler sample to a scope, so that Begin is matched by End on each of the early returns.
struct Section {
    explicit Section(const Engine::ProfilerSampler& aSampler) : sampler(aSampler) { sampler.Begin(); }
    ~Section() { sampler.End(); }
    const Engine::ProfilerSampler& sampler;
};

// Makes one sampler per name and keeps it for the life of the program, which keeps the returned
// reference valid for Section. The map has no lock.
const Engine::ProfilerSampler& Sampler(const char* aName) {
    static std::map<std::string, std::shared_ptr<Engine::ProfilerSampler>> samplers;
    auto& sampler = samplers[aName];
    if (!sampler) sampler = std::make_shared<Engine::ProfilerSampler>(aName);
    return *sampler;
}

}  // namespace

// An entry that went below 0 still counts as unused for RemoveUnused, which tests for <= 0.
int RawDataTextureHandler::Ref::RemoveRef() {
    --RefCount;
    if (RefCount < 0) Log::Warn("RawDataInfo invalid RefCount:" + std::to_string(RefCount) + ". Key:" + Key);
    return RefCount;
}

void RawDataTextureHandler::Init(const std::string& aName, const std::shared_ptr<IAssetLoader>& aAssetLoader,
                                 const std::string& aDataDir) {
    Name = aName;
    mAssetLoader = aAssetLoader;
    mDataDir = aDataDir;
}

std::shared_ptr<RawDataTextureReference> RawDataTextureHandler::LoadTexture(const std::string& aKey, int aFileSize,
                                                                            int texSize, Engine::TextureFormat format,
                                                                            bool mipChain, bool,
                                                                            Engine::FilterMode filterMode) {
    Section whole(Sampler("LoadTextureFromRawData"));
    auto self = std::static_pointer_cast<RawDataTextureHandler>(shared_from_this());
    // On a hit only the key matters: the size, format and filter of the first load stay in force,
    // whatever this call asks for.
    if (auto it = mTextureInfoMap.find(aKey); it != mTextureInfoMap.end()) {
        auto handle = std::make_shared<RawDataTextureReference>();
        handle->Init(aKey, it->second.Tex2D, self);
        it->second.AddRef();
        return handle;
    }
    auto bytes = LoadTextureRawData(aKey, aFileSize);
    // Null means the read failed; a handle can also exist without valid bytes.
    if (!bytes || !bytes->Valid()) {
        if (bytes) bytes->Dispose();
        Log::Warn("get invalid textRawData key:" + aKey);
        return nullptr;
    }
    if (texSize < 1 || texSize > 16384) {
        // The byte handle is disposed on each way out from here, because an entry that is still
        // counted survives RemoveUnused.
        bytes->Dispose();
        Log::Warn("get invalid textRawData key:" + aKey);
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(texSize, texSize, format, mipChain);
    texture->Name(aKey);
    texture->Filter(filterMode);
    {
        Section fill(Sampler("LoadRawTextureData"));
        // The cast makes the whole product size_t: 16384 x 16384 at 8 bytes a pixel is 2147483648,
        // one more than a 32-bit int holds.
        size_t need = static_cast<size_t>(texSize) * texSize * Engine::Texture2D::BytesPerPixel(format);
        size_t have = bytes->Data->size();
        if (have != need)
            Log::Warn("raw data of " + aKey + " holds " + std::to_string(have) + " bytes, the texture " +
                      std::to_string(need));
        // A length mismatch is only logged. Copying the smaller amount keeps within both buffers:
        // a short file leaves the remaining texels untouched, and a long one loses its tail.
        std::memcpy(texture->RawTextureData(), bytes->Data->data(), std::min(have, need));
    }
    // The texture has its own copy now. The cached bytes remain until RemoveUnused, so another
    // request before that needs no file read.
    bytes->Dispose();
    {
        Section apply(Sampler("Apply"));
        texture->Apply(false);
    }
    RawDataTextureInfo& entry = mTextureInfoMap[aKey];
    entry.Key = aKey;
    entry.Tex2D = texture;
    // One for the handle returned below; later hits add their own.
    entry.RefCount = 1;
    auto handle = std::make_shared<RawDataTextureReference>();
    handle->Init(aKey, texture, self);
    return handle;
}

std::shared_ptr<TextureRawDataReference> RawDataTextureHandler::LoadTextureRawData(const std::string& aKey,
                                                                                   int aFileSize) {
    Section whole(Sampler("GetOrLoadTextureRawData"));
    auto cached = GetLoadedTextureRawData(aKey);
    // The lookup gives a handle even when nothing is cached, so validity is what tells a hit. It
    // has already counted that handle.
    if (cached->Valid()) return cached;
    std::vector<uint8_t> bytes;
    if (mAssetLoader) {
        Section read(Sampler("LoadFileContentNativeBytes"));
        // Counts attempts, so a failed read is included.
        ++mFileReads;
        bytes = mAssetLoader->LoadFileContentNativeBytes(aKey, aFileSize);
    }
    // An empty file is treated like a failed read and leaves no entry, so the next request tries
    // again.
    if (bytes.empty()) {
        Log::Fatal("load rawData from file:" + aKey + " failed");
        return nullptr;
    }
    Log::Debug("LoadTextureRawData " + aKey + " " + std::to_string(bytes.size()));
    RawDataInfo& entry = mRawDataInfoMap[aKey];
    entry.Key = aKey;
    entry.RawData = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    entry.RefCount = 1;
    auto handle = std::make_shared<TextureRawDataReference>();
    handle->Init(aKey, entry.RawData, std::static_pointer_cast<RawDataTextureHandler>(shared_from_this()));
    return handle;
}

std::shared_ptr<TextureRawDataReference> RawDataTextureHandler::GetLoadedTextureRawData(const std::string& aKey) {
    auto handle = std::make_shared<TextureRawDataReference>();
    auto it = mRawDataInfoMap.find(aKey);
    if (it == mRawDataInfoMap.end() || !it->second.RawData || it->second.RawData->empty()) {
        // This handle carries just the key and is not counted, as there is no entry to count it
        // on.
        handle->Key = aKey;
        return handle;
    }
    handle->Init(aKey, it->second.RawData, std::static_pointer_cast<RawDataTextureHandler>(shared_from_this()));
    it->second.AddRef();
    return handle;
}

bool RawDataTextureHandler::ReleaseRawData(const std::string& key) {
    auto it = mRawDataInfoMap.find(key);
    // Also reached when a handle is released after ClearCache has dropped its entry.
    if (it == mRawDataInfoMap.end()) {
        Log::Warn("RawDataTextureHandler:" + Name + " not found RawData key:" + key);
        return false;
    }
    it->second.RemoveRef();
    return true;
}

bool RawDataTextureHandler::ReleaseTexture(const std::string& key) {
    auto it = mTextureInfoMap.find(key);
    if (it == mTextureInfoMap.end()) {
        Log::Warn("RawDataTextureHandler:" + Name + " not found Texture key:" + key);
        return false;
    }
    it->second.RemoveRef();
    return true;
}

void RawDataTextureHandler::RemoveUnused() {
    removeKeyArr.clear();
    // Keys are collected first because erasing inside the loop would invalidate the map's
    // iterator. The list is a member, so its storage is reused by both passes.
    for (auto& [key, entry] : mRawDataInfoMap)
        if (entry.RefCount <= 0) removeKeyArr.push_back(key);
    for (const std::string& key : removeKeyArr) {
        mRawDataInfoMap.erase(key);
        Log::Debug("RawDataTextureHandler:" + Name + " remove unused rawData " + key + " ");
    }
    if (!removeKeyArr.empty()) Log::Debug(Name + " mRawDataInfoMap hold num:" + std::to_string(mRawDataInfoMap.size()));
    removeKeyArr.clear();
    for (auto& [key, entry] : mTextureInfoMap)
        if (entry.RefCount <= 0) removeKeyArr.push_back(key);
    for (const std::string& key : removeKeyArr) {
        // Destroyed explicitly, as dropping this pointer alone would not end a texture that is
        // still shared elsewhere.
        if (auto& texture = mTextureInfoMap[key].Tex2D) texture->Destroy();
        mTextureInfoMap.erase(key);
        Log::Debug("RawDataTextureHandler:" + Name + " remove unused rawDataTexture " + key + " ");
    }
    if (!removeKeyArr.empty()) Log::Debug(Name + " mTextureInfoMap hold num:" + std::to_string(mTextureInfoMap.size()));
    removeKeyArr.clear();
    Log::Info("RemoveUnused left rawData:" + std::to_string(mRawDataInfoMap.size()) +
              "  texture:" + std::to_string(mTextureInfoMap.size()));
}

void RawDataTextureHandler::ClearCache() {
    // Counts are not looked at here, unlike in RemoveUnused.
    mRawDataInfoMap.clear();
    for (auto& [key, entry] : mTextureInfoMap)
        if (entry.Tex2D) entry.Tex2D->Destroy();
    mTextureInfoMap.clear();
    Log::Debug("RawDataTextureHandler.ClearCache " + Name);
}

}  // namespace Quorvalin::SlgTerrain
