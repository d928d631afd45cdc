/*
 * Opens zip archives through libzip and serves their entries as named assets. A bundle's Open
 * hands the stream to a libzip source callback and builds an index from asset names to zip
 * entries. A load then looks the name up, reads the entry's bytes on first use and keeps the
 * resulting object, all under the bundle's own lock. The two request classes run these same
 * synchronous calls as asynchronous loads, and their getters wait for the end first. Unload and
 * the destructor both close the zip before the stream goes, and a process-wide set and counter
 * track the bundles still open.
 */
#include "platform/engine/bundle/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <set>

#include "platform/engine/bundle/AssetBundleCreateRequest.h"
#include "platform/engine/bundle/AssetBundleRequest.h"
#include "platform/engine/bundle/BundleStream.h"
#include "platform/engine/bundle/DiskBundleStream.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/core/EngineLog.h"

namespace Engine {
namespace {

// Raised once when Open succeeds and lowered once by Unload or the destructor: both test mZip,
// which Unload sets to null.
std::atomic<int> gLoadedCount{0};

// Every open bundle, so that a reset can close those that nobody unloaded. An entry leaves in
// Unload or in the destructor, both under this lock, so an entry read under it is never freed.
std::mutex gOpenLock;
// The set holds plain pointers and keeps no bundle alive.
std::set<AssetBundle*>& OpenBundles() {
    static std::set<AssetBundle*> open;
    return open;
}

// libzip reads the bundle through this source: every read is a range of the stream.
struct StreamSource {
    // Not owned: the bundle's mStream keeps the stream alive, so the zip has to be discarded
    // before mStream is let go.
    BundleStream* stream;
    // Negative until the first command that needs the length asks the stream for it.
    int64_t length = -1;
    int64_t position = 0;
    zip_error_t error;
};

// libzip is C code and no exception may pass through it, so a std::exception from the stream
// becomes -1, with a read error that libzip fetches through ZIP_SOURCE_ERROR.
zip_int64_t SourceCallback(void* aUser, void* aData, zip_uint64_t aLength, zip_source_cmd_t aCommand) {
    auto* source = static_cast<StreamSource*>(aUser);
    try {
        switch (aCommand) {
            case ZIP_SOURCE_OPEN:
                source->position = 0;
                source->stream->Seek(0, 0);
                return 0;
            case ZIP_SOURCE_READ: {
                if (source->length < 0) source->length = source->stream->Length();
                int64_t total = 0;
                auto* out = static_cast<uint8_t*>(aData);
                // The stream may give fewer bytes than asked: of 100 wanted it may answer 60, then
                // 40. Only an end or a failed answer leaves the total short.
                while (total < static_cast<int64_t>(aLength)) {
                    int64_t n = source->stream->Read(out + total, static_cast<int64_t>(aLength) - total);
                    if (n <= 0) break;
                    total += n;
                }
                source->position += total;
                return total;
            }
            case ZIP_SOURCE_CLOSE:
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(aData);
                zip_stat_init(st);
                if (source->length < 0) source->length = source->stream->Length();
                st->size = static_cast<zip_uint64_t>(source->length);
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&source->error, aData, aLength);
            case ZIP_SOURCE_FREE:
                zip_error_fini(&source->error);
                // libzip sends this command when its last reference to the source goes. Once the
                // zip source exists, this is the one place that frees the StreamSource.
                delete source;
                return 0;
            case ZIP_SOURCE_SEEK: {
                if (source->length < 0) source->length = source->stream->Length();
                // Turns the offset and origin in aData into an absolute target and refuses one
                // outside the stream. With a length of 1000, an offset of -22 from the end gives
                // 978.
                zip_int64_t target = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(source->position),
                                                                    static_cast<zip_uint64_t>(source->length), aData,
                                                                    aLength, &source->error);
                if (target < 0) return -1;
                source->position = source->stream->Seek(target, 0);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return source->position;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                      ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
            default:
                // Commands left out of the bitmap above, such as those for writing, end here.
                zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("bundle stream: ") + e.what());
        zip_error_set(&source->error, ZIP_ER_READ, 0);
        return -1;
    }
}

// "ui/icon.png" gives "icon.png"; a path without a slash comes back whole.
std::string FileName(const std::string& aPath) {
    auto slash = aPath.rfind('/');
    return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

// Drops the folders and the last extension: "ui/icon.png" gives "icon" and "a.tar.gz" gives
// "a.tar". A name whose only dot comes first, such as ".config", stays whole.
std::string ObjectName(const std::string& aPath) {
    std::string name = FileName(aPath);
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The asset key of a zip entry: the entry itself, or the first folder of its path whose name holds
// a dot (an asset made of parts).
std::string KeyOfEntry(const std::string& aEntry, bool& aGrouped) {
    // For "ui/hero.prefab/body.json" the first slash is at 2 and the first dot at 7, so "ui" is
    // passed over. From 3 on, the dot at 7 lies before the slash at 14, and the key is
    // "ui/hero.prefab". The last part of a path is never tested, so "ui/icon.png" stays an
    // ungrouped file.
    aGrouped = false;
    size_t start = 0;
    for (;;) {
        size_t slash = aEntry.find('/', start);
        if (slash == std::string::npos) return aEntry;
        // With no dot left, find answers npos, which is larger than any slash position, so the
        // test fails as it should.
        if (aEntry.find('.', start) < slash) {
            aGrouped = true;
            return aEntry.substr(0, slash);
        }
        start = slash + 1;
    }
}

}  // namespace

AssetBundle::AssetBundle() = default;

AssetBundle::~AssetBundle() {
    {
        // Taken out before anything is torn down, so that UnloadAllAssetBundles cannot meet a
        // pointer to freed memory. Erasing a bundle that Unload already removed does nothing.
        std::lock_guard open(gOpenLock);
        OpenBundles().erase(this);
    }
    if (mZip) {
        // Runs before the members are destroyed, so the stream is still there while libzip closes
        // its source.
        zip_discard(static_cast<zip_t*>(mZip));
        gLoadedCount.fetch_sub(1);
    }
}

int AssetBundle::LoadedCount() { return gLoadedCount.load(); }

bool AssetBundle::Open(std::shared_ptr<BundleStream> aStream, const std::string& aName) {
    mName = aName;
    if (!aStream) return false;
    auto* source = new StreamSource{aStream.get()};
    zip_error_init(&source->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* zipSource = zip_source_function_create(SourceCallback, source, &error);
    if (!zipSource) {
        // The source was never handed to libzip, so it is freed by hand here; after this point
        // only ZIP_SOURCE_FREE does it.
        zip_error_fini(&source->error);
        delete source;
        zip_error_fini(&error);
        return false;
    }
    // ZIP_CHECKCONS has libzip compare the archive's records with each other and refuse one that
    // disagrees with itself.
    zip_t* zip = zip_open_from_source(zipSource, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        // The message text belongs to the error, so it is logged before zip_error_fini.
        EngineLog::Warning("bundle " + aName + " cannot be read: " + zip_error_strerror(&error));
        // A failed open leaves the zip source with the caller. Freeing it sends ZIP_SOURCE_FREE,
        // which deletes the StreamSource.
        zip_source_free(zipSource);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    mZip = zip;
    mStream = std::move(aStream);
    gLoadedCount.fetch_add(1);
    {
        std::lock_guard open(gOpenLock);
        OpenBundles().insert(this);
    }
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names are taken without any conversion, so keys hold the very bytes stored in the
        // archive.
        const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (!raw) continue;
        std::string entryName = raw;
        // An entry that ends in a slash is a folder and has no bytes to load.
        if (entryName.empty() || entryName.back() == '/') continue;
        bool grouped = false;
        std::string key = KeyOfEntry(entryName, grouped);
        auto found = mByKey.find(key);
        // The first entry of a key makes the asset, so mEntries follows the archive's order; later
        // entries of a group only add their index.
        if (found == mByKey.end()) {
            found = mByKey.emplace(key, mEntries.size()).first;
            mEntries.push_back({key, {}, grouped});
            // A file name shared by two assets names neither: those go by key only.
            auto [byName, added] = mByFileName.emplace(FileName(key), found->second);
            // The marker stays in the map instead of being erased. With "a/x.json", "b/x.json" and
            // "c/x.json", an erased name would be free again for the third to take.
            if (!added) byName->second = SIZE_MAX;
        }
        mEntries[found->second].parts.push_back(i);
    }
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromStream(std::shared_ptr<BundleStream> aStream,
                                                         const std::string& aName) {
    auto bundle = std::make_shared<AssetBundle>();
    if (!bundle->Open(std::move(aStream), aName)) return nullptr;
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromStreamAsync(std::shared_ptr<BundleStream> aStream,
                                                                           const std::string& aName, int aPriority) {
    auto request = std::make_shared<AssetBundleCreateRequest>(std::move(aStream), aName);
    // Set before Start, since a loader thread may pick the request as soon as it is queued.
    request->Priority(aPriority);
    request->Start();
    return request;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& aPath) {
    auto stream = DiskBundleStream::Open(aPath);
    if (!stream) {
        EngineLog::Warning("bundle " + aPath + " cannot be opened");
        return nullptr;
    }
    return LoadFromStream(stream, FileName(aPath));
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::lock_guard lock(mLock);
    std::vector<std::string> names;
    names.reserve(mEntries.size());
    // Unload leaves mEntries alone, so the names can still be listed afterwards.
    for (auto& entry : mEntries) names.push_back(entry.key);
    return names;
}

// The caller holds mLock. A full key wins over a file name: with "x.json" and "a/x.json" the
// shared file name leads nowhere, yet "x.json" is found as a key. An unloaded bundle finds
// nothing.
const AssetBundle::Entry* AssetBundle::Find(const std::string& aName) const {
    if (!mZip) return nullptr;
    if (auto it = mByKey.find(aName); it != mByKey.end()) return &mEntries[it->second];
    if (auto it = mByFileName.find(aName); it != mByFileName.end() && it->second != SIZE_MAX)
        return &mEntries[it->second];
    return nullptr;
}

bool AssetBundle::Contains(const std::string& aName) const {
    std::lock_guard lock(mLock);
    return Find(aName) != nullptr;
}

// Reads one zip entry into an asset. The caller holds mLock and has checked, through Find, that
// the zip is open. Objects are cached by zip index, which is why a second load gives the same one;
// a failure is not cached, so a later load tries again.
std::shared_ptr<Asset> AssetBundle::Materialize(int64_t aIndex) {
    if (auto it = mLoaded.find(aIndex); it != mLoaded.end()) return it->second;
    auto* zip = static_cast<zip_t*>(mZip);
    zip_stat_t st;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(aIndex), 0, &st) != 0) return nullptr;
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(aIndex), 0);
    if (!file) {
        EngineLog::Warning("bundle " + mName + ": " + st.name + " cannot be opened: " + zip_strerror(zip));
        return nullptr;
    }
    // The size in the archive's directory is only a claim: the room is first what the archive can
    // hold of the entry (all of a stored entry) and grows with the bytes read, so that a few bytes
    // claiming gigabytes allocate no more than they hold.
    const size_t size = static_cast<size_t>(st.size);
    const int64_t held = std::max<int64_t>(mStream->Length(), 0);
    // The packed size means something only when libzip marks it valid. An entry of 1 MiB packed
    // into 300 KiB starts with 300 KiB of room and grows to 600 KiB, then 1 MiB; one of a few
    // packed bytes starts with at most 64 KiB.
    const size_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<size_t>(st.comp_size) : 0;
    std::vector<uint8_t> bytes(
        std::min(size, std::max<size_t>(std::min(packed, static_cast<size_t>(held)), 64 * 1024)));
    size_t total = 0;
    while (total < size) {
        if (total == bytes.size()) bytes.resize(std::min(size, 2 * total));
        zip_int64_t n = zip_fread(file, bytes.data() + total, bytes.size() - total);
        if (n <= 0) break;
        total += static_cast<size_t>(n);
    }
    // The entry's check runs when the reader meets its end: one read past the size reaches it.
    uint8_t past = 0;
    // The extra read must answer 0. A positive count means more data than the directory claimed,
    // and a negative one a failed check.
    bool failed = total != size || zip_fread(file, &past, 1) != 0;
    // Copied before zip_fclose, because the text belongs to the open file.
    std::string message = failed ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (failed) {
        EngineLog::Warning("bundle " + mName + ": " + st.name + " cannot be read: " + message);
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>(ObjectName(st.name), std::move(bytes));
    mLoaded.emplace(aIndex, asset);
    return asset;
}

// The common path of the direct and the asynchronous loads. It holds mLock throughout, so loads of
// one bundle run one after another and Unload cannot close the zip in the middle of a read.
std::vector<std::shared_ptr<Asset>> AssetBundle::LoadLocked(const std::string& aName, bool aWithParts) {
    std::lock_guard lock(mLock);
    const Entry* entry = Find(aName);
    if (!entry) return {};
    std::vector<std::shared_ptr<Asset>> assets;
    if (!entry->grouped) {
        auto asset = Materialize(entry->parts.front());
        if (asset) assets.push_back(asset);
        return assets;
    }
    // The asset of a group has no bytes of its own. It is made once per key and handed out again
    // until Unload.
    auto& group = mGroups[entry->key];
    if (!group) group = std::make_shared<Asset>(ObjectName(entry->key));
    assets.push_back(group);
    // Without parts, no entry is read, so an unreadable part goes unnoticed here.
    if (!aWithParts) return assets;
    for (int64_t index : entry->parts) {
        auto part = Materialize(index);
        // One unreadable part empties the whole answer; parts read before it stay cached for the
        // next try.
        if (!part) return {};
        assets.push_back(part);
    }
    return assets;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& aName) {
    auto assets = LoadLocked(aName, false);
    return assets.empty() ? nullptr : assets.front();
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAssetWithSubAssets(const std::string& aName) {
    return LoadLocked(aName, true);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& aName) {
    // The request shares ownership of the bundle, so the object lives until the load has run. If
    // the bundle is unloaded in between, the result is empty.
    auto request = std::make_shared<AssetBundleRequest>(SharedFrom(this), aName, false);
    request->Start();
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetWithSubAssetsAsync(const std::string& aName) {
    auto request = std::make_shared<AssetBundleRequest>(SharedFrom(this), aName, true);
    request->Start();
    return request;
}

// Gathers under gOpenLock but unloads after releasing it, because Unload takes that same lock,
// which is not recursive.
void AssetBundle::UnloadAllAssetBundles(bool aUnloadAllObjects) {
    std::vector<std::shared_ptr<AssetBundle>> open;
    {
        std::lock_guard guard(gOpenLock);
        // The weak pointer gives null for a bundle whose last owner has gone and whose destructor
        // waits for this lock; it is left to close itself.
        for (AssetBundle* bundle : OpenBundles())
            if (auto held = std::static_pointer_cast<AssetBundle>(bundle->weak_from_this().lock()))
                open.push_back(std::move(held));
    }
    for (const auto& bundle : open) bundle->Unload(aUnloadAllObjects);
}

void AssetBundle::Unload(bool aUnloadAllLoadedObjects) {
    // mLock comes first and gOpenLock second. Nothing here takes them the other way round, which
    // could deadlock.
    std::lock_guard lock(mLock);
    if (!mZip) return;
    {
        std::lock_guard open(gOpenLock);
        OpenBundles().erase(this);
    }
    // The zip goes before the stream, since closing it still calls SourceCallback.
    zip_discard(static_cast<zip_t*>(mZip));
    mZip = nullptr;
    gLoadedCount.fetch_sub(1);
    mStream.reset();
    if (aUnloadAllLoadedObjects) {
        for (auto& [index, asset] : mLoaded) asset->Kill();
        for (auto& [key, asset] : mGroups) asset->Kill();
    }
    // The bundle drops its own references only; assets that were not killed live on with their
    // other owners.
    mLoaded.clear();
    mGroups.clear();
}

bool AssetBundle::IsUnloaded() const {
    std::lock_guard lock(mLock);
    return mZip == nullptr;
}

AssetBundleCreateRequest::AssetBundleCreateRequest(std::shared_ptr<BundleStream> aStream, std::string aName)
    : mStream(std::move(aStream)), mName(std::move(aName)) {}
AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

void AssetBundleCreateRequest::Execute() {
    // The stream is moved out, so a finished request does not keep it open.
    mBundle = AssetBundle::LoadFromStream(std::move(mStream), mName);
    mStream.reset();
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::Bundle() {
    // Wait comes first because another thread may still be writing mBundle.
    Wait();
    return mBundle;
}

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<AssetBundle> aBundle, std::string aName, bool aWithParts)
    : mBundle(std::move(aBundle)), mName(std::move(aName)), mWithParts(aWithParts) {}
AssetBundleRequest::~AssetBundleRequest() = default;

void AssetBundleRequest::Execute() {
    mAssets = mBundle->LoadLocked(mName, mWithParts);
    // Lets go of the bundle once the assets are in hand, so that a request kept for its result
    // does not keep the bundle alive.
    mBundle.reset();
}

std::shared_ptr<Asset> AssetBundleRequest::MainAsset() {
    Wait();
    return mAssets.empty() ? nullptr : mAssets.front();
}

std::vector<std::shared_ptr<Asset>> AssetBundleRequest::AllAssets() {
    Wait();
    return mAssets;
}

}  // namespace Engine
