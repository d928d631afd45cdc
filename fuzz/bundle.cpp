// Bundles: a zip read in ranges through a bundle stream, as the host's file system hands it over
// once deciphered, with every asset loaded, alone and with its sub-assets.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/BundleStream.h"
#include "platform/engine/core/EngineLog.h"

namespace {

// Serves a private copy of the input from memory. The position stays between 0 and the length,
// which Read relies on.
class MemoryStream : public Engine::BundleStream {
public:
    MemoryStream(const uint8_t* aData, size_t aSize) : mBytes(aData, aData + aSize) {}

    int64_t Read(uint8_t* aBuffer, int64_t aCount) override {
        // Reads stop at the end: with 10 bytes, position 8 and a count of 4, this gives 2, and the
        // next read gives 0. A negative count also gives 0.
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(aCount, Length() - mAt));
        if (n > 0) std::memcpy(aBuffer, mBytes.data() + mAt, static_cast<size_t>(n));
        mAt += n;
        return n;
    }
    int64_t Seek(int64_t aOffset, int aOrigin) override {
        // Origin 0 counts from the start, 1 from the current position, and any other value from
        // the end.
        const int64_t base = aOrigin == 0 ? 0 : aOrigin == 1 ? mAt : Length();
        // A target outside the data lands on the nearest end instead of failing.
        mAt = std::clamp<int64_t>(base + aOffset, 0, Length());
        return mAt;
    }
    int64_t Length() override { return static_cast<int64_t>(mBytes.size()); }

private:
    std::vector<uint8_t> mBytes;
    int64_t mAt = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::ConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    auto bundle = Engine::AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(aData, aSize), "fuzz");
    // Input that is refused as a bundle is an ordinary outcome.
    if (!bundle) return 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
        bundle->LoadAsset(name);
        bundle->LoadAssetWithSubAssets(name);
    }
    bundle->Unload(true);
    return 0;
}
