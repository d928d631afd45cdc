// Asset costs against bare references: reading an asset list against filling a hash map with its
// keys, and loading a large asset through the asset manager against reading and deciphering its file.
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Bench.h"
#include "Packer.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/assets/list/AssetList.h"
#include "host/assets/runtime/AssetReference.h"
#include "platform/engine/bundle/TextAsset.h"

namespace Quorvalin::Bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double NanosecondsSince(Clock::time_point aStart) {
    return std::chrono::duration<double, std::nano>(Clock::now() - aStart).count();
}

/// An asset list of `aAssets` assets, 100 to a bundle, each bundle depending on the one before,
/// and the asset keys with their bundles.
struct ListText {
    std::string text;
    std::vector<std::pair<std::string, std::string>> assets;
};

ListText MakeList(int aAssets) {
    ListText list;
    list.text = "1.0.0\n;Bundle\n";
    char name[64];
    for (int b = 0; b * 100 < aAssets; ++b) {
        std::snprintf(name, sizeof name, "art_%05d.%016x.bundle", b, 0x9e3779b9u * uint32_t(b + 1));
        list.text += "+" + std::string(name) + " " + std::to_string(4096 + b) + (b ? " " + std::to_string(b - 1) : "");
        list.text += "\nart/set" + std::to_string(b) + "\n";
        for (int a = b * 100; a < std::min(aAssets, (b + 1) * 100); ++a) {
            std::string sub = "unit_" + std::to_string(a) + "/model.prefab";
            list.text += sub + "\n";
            list.assets.emplace_back("art/set" + std::to_string(b) + "/" + sub, name);
        }
    }
    return list;
}

const ListText& List(int aAssets) {
    static std::unordered_map<int, ListText> lists;
    auto it = lists.find(aAssets);
    if (it == lists.end()) it = lists.emplace(aAssets, MakeList(aAssets)).first;
    return it->second;
}

/// Nanoseconds per asset to read the list as the asset facade does: check, parse, build lookups.
double ReadList(int aAssets) {
    const ListText& list = List(aAssets);
    auto start = Clock::now();
    auto assetList = std::make_shared<AssetManager::ResourceProvider::AssetList>();
    if (!assetList->Init(list.text) || !assetList->Load()) throw std::runtime_error("the bench's list does not read");
    double ns = NanosecondsSince(start);
    std::string bundle;
    if (!assetList->GetBundleOfAsset(list.assets.back().first, bundle) || bundle != list.assets.back().second)
        throw std::runtime_error("the bench's list lost an asset");
    return ns / aAssets;
}

/// Nanoseconds per asset to fill a bare hash map with the same keys and bundle names.
double FillMap(int aAssets) {
    const ListText& list = List(aAssets);
    auto start = Clock::now();
    std::unordered_map<std::string, std::string> map;
    for (const auto& [key, bundle] : list.assets) map.emplace(key, bundle);
    double ns = NanosecondsSince(start);
    if (map.size() != list.assets.size()) throw std::runtime_error("keys repeat");
    return ns / aAssets;
}

constexpr size_t kLargeAsset = 64u << 20;

/// A packed game with one large asset of bytes that do not compress, like a texture's; the
/// asset facade over it.
class LargeAsset {
public:
    LargeAsset() {
        mRoot = Scratch() / "assets";
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "content/bundles/art");
        std::vector<uint8_t> bytes(kLargeAsset);
        std::mt19937_64 random(7);
        for (size_t i = 0; i < bytes.size(); i += 8) {
            uint64_t value = random();
            std::memcpy(bytes.data() + i, &value, 8);
        }
        std::ofstream(mRoot / "content/bundles/art/terrain.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!Pack::Pack({(mRoot / "content").string(), (mRoot / "pkg").string(), "1.0.0", "", false, ""}).ok)
            throw std::runtime_error("the large asset does not pack");
        for (const auto& entry : fs::directory_iterator(mRoot / "pkg/Bundle")) mBundle = entry.path();
        AssetManager::Native::Init((mRoot / "pkg").string());
        Framework::AssetMgr::CreateInstance("AssetMgr");
        mFacade = Framework::AssetMgr::Instance();
        mFacade->ResShippedRoot = (mRoot / "pkg").string() + "/";
        mFacade->ResShippedRootRelStream = "";
        mFacade->ResHotfixRoot = (mRoot / "data/res").string() + "/";
        mFacade->Init();
    }
    ~LargeAsset() {
        mFacade->ResetSync();
        fs::remove_all(mRoot);
    }

    /// Nanoseconds to load the asset synchronously, its bundle included, and unload both.
    double Load() {
        auto start = Clock::now();
        auto ref = mFacade->LoadAssetSync("terrain.bytes", 2);
        auto text = ref ? std::dynamic_pointer_cast<Engine::TextAsset>(ref->Asset()) : nullptr;
        if (!text || text->Size() != int64_t(kLargeAsset)) throw std::runtime_error("the large asset did not load");
        double ns = NanosecondsSince(start);
        ref->Dispose();
        mFacade->ResetSync();
        return ns;
    }

    /// Nanoseconds to read the bundle file whole and decipher it with the bare cipher.
    double ReadAndDecipher() {
        auto start = Clock::now();
        std::vector<uint8_t> bytes(fs::file_size(mBundle));
        std::FILE* file = std::fopen(mBundle.c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            throw std::runtime_error("the bundle does not read");
        std::fclose(file);
        const uint8_t key[16] = {1, 2, 3}, counter[16] = {4, 5, 6};
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        EVP_CipherInit_ex(ctx, EVP_aes_128_ctr(), nullptr, key, counter, 1);
        EVP_CipherUpdate(ctx, bytes.data(), &n, bytes.data(), int(bytes.size()));
        EVP_CIPHER_CTX_free(ctx);
        return NanosecondsSince(start);
    }

private:
    fs::path mRoot;
    fs::path mBundle;
    std::shared_ptr<Framework::AssetMgr> mFacade;
};

LargeAsset& Large() {
    static LargeAsset large;
    return large;
}

}  // namespace

std::vector<Goal> AssetGoals() {
    return {
        {"asset list of 100,000 assets vs a bare hash map of them", 2.0, [] { return ReadList(100000); },
         [] { return FillMap(100000); }},
        {"asset list per asset: 100,000 assets vs 10,000", 1.5, [] { return ReadList(100000); },
         [] { return ReadList(10000); }},
        {"a 64 MiB asset vs a bare read and decipher", 2.0, [] { return Large().Load(); },
         [] { return Large().ReadAndDecipher(); }},
    };
}

}  // namespace Quorvalin::Bench
