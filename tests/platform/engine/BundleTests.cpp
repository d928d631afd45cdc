/*
 * Builds zip archives in memory and opens them as asset bundles through a stream that counts
 * reads, samples allocated memory and can block its reader. The tests follow a bundle from opening
 * through lookup and loading to unloading, and also feed it damaged archives and false size
 * claims. The gated stream holds the loader threads so that the order of queued loads can be
 * checked. Open bundles are counted for the whole process, so tests compare that count with one
 * taken at their start. The last tests check the memory figures on which the size limits rest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/AssetBundleCreateRequest.h"
#include "platform/engine/bundle/AssetBundleRequest.h"
#include "platform/engine/bundle/BundleStream.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/system/MemoryStats.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// A real zip, written by libzip into memory.
std::vector<uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& aFiles, bool aStored = false) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive drops one reference to the source. This extra one keeps the written
    // bytes alive so that they can be read back below.
    zip_source_keep(out);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (auto& [name, text] : aFiles) {
        // With a last argument of 0, libzip neither copies nor frees the text. It is read only
        // when the archive is closed, so the caller's strings must live until then.
        zip_source_t* file = zip_source_buffer(zip, text.data(), text.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), file, ZIP_FL_ENC_UTF_8);
        if (aStored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    // Only here are the entries compressed and written, so the source has nothing to read before
    // this call.
    zip_close(zip);
    zip_source_open(out);
    // Going to the end and asking for the position gives the archive's size, from which the result
    // buffer is made.
    zip_source_seek(out, 0, SEEK_END);
    std::vector<uint8_t> bytes(static_cast<size_t>(zip_source_tell(out)));
    zip_source_seek(out, 0, SEEK_SET);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

// A stream over bytes in memory that counts what is read and can hold its first read until opened.
class MemoryStream : public BundleStream {
public:
    explicit MemoryStream(std::vector<uint8_t> aBytes, bool aGated = false)
        : mBytes(std::move(aBytes)), mGated(aGated) {}
    // Each read first passes the gate, then notes the allocator's level, then copies. The position
    // is a plain integer, so a stream serves one reading thread at a time.
    int64_t Read(uint8_t* aBuffer, int64_t aCount) override {
        {
            std::unique_lock lock(mLock);
            // The first read takes the next number from a counter shared by all streams, so a
            // smaller number means an earlier start. Zero means not started. The number is taken
            // before the wait, so a held stream already counts as started.
            if (!mStarted) mStarted = ++sStarts;
            mGate.wait(lock, [&] { return !mGated; });
        }
        mPeak = std::max(mPeak.load(), MemoryStats::TotalAllocatedMemory());
        // Near the end the count is cut to what is left: with 10 bytes remaining, a request for 64
        // returns 10, and the next one returns 0.
        int64_t n = std::min<int64_t>(aCount, static_cast<int64_t>(mBytes.size()) - mPosition);
        std::memcpy(aBuffer, mBytes.data() + mPosition, static_cast<size_t>(n));
        mPosition += n;
        mRead += n;
        return n;
    }
    int64_t Seek(int64_t aOffset, int aOrigin) override {
        // Origin 0 counts from the start, 1 from the current position and anything else from the
        // end: in a stream of 100 bytes, an offset of -22 from the end gives 78.
        mPosition = (aOrigin == 0 ? 0 : aOrigin == 1 ? mPosition : Length()) + aOffset;
        return mPosition;
    }
    int64_t Length() override { return static_cast<int64_t>(mBytes.size()); }
    // The gate never closes again, so opening it a second time has no effect.
    void Open() {
        std::lock_guard lock(mLock);
        mGated = false;
        mGate.notify_all();
    }
    int Started() {
        std::lock_guard lock(mLock);
        return mStarted;
    }
    int64_t BytesRead() const { return mRead; }
    /// The most the allocator held during any read, in bytes.
    int64_t PeakAllocated() const { return mPeak; }

    static inline std::atomic<int> sStarts{0};

private:
    std::vector<uint8_t> mBytes;
    int64_t mPosition = 0;
    std::atomic<int64_t> mRead{0};
    std::atomic<int64_t> mPeak{0};
    std::mutex mLock;
    std::condition_variable mGate;
    bool mGated;
    int mStarted = 0;
};

// A null asset and one that is not text both give the marker, so a failed load shows as a plain
// mismatch instead of a crash.
std::string Text(const std::shared_ptr<Asset>& aAsset) {
    auto text = std::dynamic_pointer_cast<TextAsset>(aAsset);
    return text ? text->Text() : "<none>";
}

using BundleTest = EngineTest;

TEST_F(BundleTest, AssetsByKeyOrFileNameWithPartsAndTheSameObjectTwice) {
    auto stream = std::make_shared<MemoryStream>(MakeZip({{"Game/Game.js", "main()"},
                                                          {"ui/icons.atlas/sword.png", "S"},
                                                          {"ui/icons.atlas/shield.png", "H"},
                                                          {"a/dup.txt", "1"},
                                                          {"b/dup.txt", "2"}}));
    auto bundle = AssetBundle::LoadFromStream(stream, "b1");
    ASSERT_TRUE(bundle);
    // The two pictures are not listed themselves: a folder named as an atlas counts as one asset,
    // and the files in it become its parts.
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("Game/Game.js", "ui/icons.atlas", "a/dup.txt", "b/dup.txt"));
    EXPECT_EQ(Text(bundle->LoadAsset("Game/Game.js")), "main()");
    // The short name and the full key must give the same object, not two copies with equal text.
    EXPECT_EQ(bundle->LoadAsset("Game.js"), bundle->LoadAsset("Game/Game.js"));
    EXPECT_EQ(bundle->LoadAsset("Game.js")->Name(), "Game");
    // A file name that two assets share names neither.
    EXPECT_EQ(bundle->LoadAsset("dup.txt"), nullptr);
    EXPECT_EQ(Text(bundle->LoadAsset("b/dup.txt")), "2");
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);

    auto all = bundle->LoadAssetWithSubAssets("icons.atlas");
    // The atlas itself comes first, followed by its two parts in archive order.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Name(), "icons");
    EXPECT_EQ(all[1]->Name(), "sword");
    EXPECT_EQ(Text(all[2]), "H");
    EXPECT_EQ(bundle->LoadAsset("ui/icons.atlas"), all[0]);
}

TEST_F(BundleTest, UnloadWithObjectsDestroysThemAndWithoutLeavesThem) {
    int before = AssetBundle::LoadedCount();
    auto bytes = MakeZip({{"x.txt", "x"}, {"y.txt", "y"}});
    for (bool withObjects : {true, false}) {
        auto bundle = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "b");
        // The test's own pointer keeps the object in memory, so its destroyed flag can still be
        // read after the unload.
        auto x = bundle->LoadAsset("x.txt");
        EXPECT_EQ(AssetBundle::LoadedCount(), before + 1);
        bundle->Unload(withObjects);
        EXPECT_EQ(x->IsDestroyed(), withObjects);
        EXPECT_TRUE(bundle->IsUnloaded());
        // This entry was never loaded before, so null here shows that an unloaded bundle refuses
        // new loads.
        EXPECT_EQ(bundle->LoadAsset("y.txt"), nullptr);
        EXPECT_EQ(AssetBundle::LoadedCount(), before);
    }
}

TEST_F(BundleTest, UnloadingAllClosesEveryOpenBundleAndLeavesTheUnloadedAlone) {
    const int before = AssetBundle::LoadedCount();
    auto bytes = MakeZip({{"x.txt", "x"}});
    auto first = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "first");
    auto second = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "second");
    auto closed = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "closed");
    auto x = first->LoadAsset("x.txt");
    auto kept = closed->LoadAsset("x.txt");
    closed->Unload(false);
    // No variable keeps the result, so the bundle dies at the end of this statement. Unloading all
    // must cope with bundles that closed themselves in this way.
    AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "dropped");  // freed at once
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_TRUE(first->IsUnloaded());
    EXPECT_TRUE(second->IsUnloaded());
    EXPECT_TRUE(x->IsDestroyed());
    EXPECT_FALSE(kept->IsDestroyed());  // it had left its bundle before
    EXPECT_EQ(AssetBundle::LoadedCount(), before);
    // Unloading all affects the bundles open at that moment; one opened afterwards works and is
    // counted as usual.
    auto later = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "later");
    EXPECT_FALSE(later->IsUnloaded());
    EXPECT_EQ(AssetBundle::LoadedCount(), before + 1);
}

TEST_F(BundleTest, OnlyTheRangesOfTheLoadedAssetAreRead) {
    std::string big(1 << 20, '\0');
    std::mt19937 random(7);
    // Random bytes hardly compress, so the archive stays near 1 MiB and the fractions below mean
    // something. The fixed seed makes each run the same.
    for (auto& c : big) c = static_cast<char>(random());
    auto stream = std::make_shared<MemoryStream>(MakeZip({{"big.bin", big}, {"small.txt", "s"}}));
    auto bundle = AssetBundle::LoadFromStream(stream, "b");
    ASSERT_TRUE(bundle);
    int64_t afterOpen = stream->BytesRead();
    EXPECT_EQ(Text(bundle->LoadAsset("small.txt")), "s");
    EXPECT_LT(stream->BytesRead(), stream->Length() / 4);
    // A zip is opened from its end, where a comment of up to 64 KiB may follow the directory. One
    // eighth of about 1 MiB is 128 KiB, enough for that search but not for the big entry.
    EXPECT_LT(afterOpen, stream->Length() / 8);  // the directory and its search window
    EXPECT_EQ(Text(bundle->LoadAsset("big.bin")), big);
}

TEST_F(BundleTest, CutAndFlippedBundlesFailWithoutACrash) {
    std::string body(4000, 'q');
    auto bytes = MakeZip({{"a.txt", body}});
    // The zip directory lies at the end of the file, so half an archive has none and cannot be
    // opened at all.
    auto cut = std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_EQ(AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(cut), "cut"), nullptr);
    auto flipped = bytes;
    // The local header takes 30 bytes and the name a.txt 5 more, so the data starts at 35. The
    // directory stays intact, which is why the bundle opens and only the load fails.
    flipped[40] ^= 0x10;  // inside the compressed data of a.txt
    auto bundle = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(flipped), "flipped");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset("a.txt"), nullptr);
    EXPECT_FALSE(Logged(LogType::Warning).empty());
}

// Sets the size that the local and the central header of every entry claim, unpacked, to `aSize`.
void ClaimSize(std::vector<uint8_t>& aZip, uint32_t aSize) {
    // 46 is the fixed length of a central header, the longer of the two kinds, so the comparisons
    // and the write stay inside the buffer.
    for (size_t at = 0; at + 46 <= aZip.size(); ++at) {
        const bool local = std::memcmp(&aZip[at], "PK\x03\x04", 4) == 0;
        const bool central = std::memcmp(&aZip[at], "PK\x01\x02", 4) == 0;
        // The unpacked size sits 22 bytes into a local header and 24 into a central one. Both are
        // changed so that the two headers agree on the false claim.
        if (local || central) std::memcpy(&aZip[at + (local ? 22 : 24)], &aSize, 4);
    }
}

TEST_F(BundleTest, StoredAndPackedEntriesReadWholeAndAClaimBeyondTheirBytesFailsWithoutItsRoom) {
    std::string body(4 << 20, '\0');
    std::mt19937 random(3);
    for (auto& c : body) c = static_cast<char>(random());
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored" : "deflated");
        auto bytes = MakeZip({{"big.bin", body}}, stored);
        auto bundle = AssetBundle::LoadFromStream(std::make_shared<MemoryStream>(bytes), "b");
        ASSERT_TRUE(bundle);
        EXPECT_EQ(Text(bundle->LoadAsset("big.bin")), body);

        // A directory claiming a gigabyte gets no more room than the archive holds.
        ClaimSize(bytes, 1u << 30);
        // Measured after the archive was built, so its bytes are not charged to the load. The copy
        // inside the stream, about 4 MiB, is.
        const int64_t before = MemoryStats::TotalAllocatedMemory();
        auto stream = std::make_shared<MemoryStream>(bytes);
        bundle = AssetBundle::LoadFromStream(stream, "claims");
        ASSERT_TRUE(bundle) << "the directory itself holds together";
        EXPECT_EQ(bundle->LoadAsset("big.bin"), nullptr);
        // 64 MiB leaves ample room over the 4 MiB of real data yet stays far below the claimed
        // gigabyte, so reserving the claimed size ahead of a read would break the limit.
        EXPECT_LT(stream->PeakAllocated() - before, int64_t{64} << 20);
    }
}

TEST_F(BundleTest, LoaderThreadsTakeTheHighestPriorityFirstAndAWaiterRunsAQueuedLoad) {
    auto bytes = MakeZip({{"a.txt", "a"}});
    // Hold every loader thread.
    std::vector<std::shared_ptr<MemoryStream>> gates;
    std::vector<std::shared_ptr<AssetBundleCreateRequest>> held;
    // One gated load per loader thread, at a priority above all the others, so that these are
    // taken first and occupy every thread.
    for (int i = 0; i < AsyncLoad::LoaderThreadCount(); ++i) {
        gates.push_back(std::make_shared<MemoryStream>(bytes, true));
        held.push_back(AssetBundle::LoadFromStreamAsync(gates.back(), "gate", 100));
    }
    // Until every gate has been reached, some thread might still be free and pick up one of the
    // loads queued below, which would spoil the order under test.
    for (auto& gate : gates)
        while (!gate->Started()) std::this_thread::yield();
    auto low = std::make_shared<MemoryStream>(bytes);
    auto high = std::make_shared<MemoryStream>(bytes);
    auto inline_ = std::make_shared<MemoryStream>(bytes);
    // Low and high start with equal priority and low is queued first, so only the later raise can
    // account for high being read first.
    auto lowRequest = AssetBundle::LoadFromStreamAsync(low, "low", 1);
    auto highRequest = AssetBundle::LoadFromStreamAsync(high, "high", 1);
    auto waited = AssetBundle::LoadFromStreamAsync(inline_, "inline", 0);
    highRequest->Priority(5);  // raised while waiting
    EXPECT_FALSE(lowRequest->IsDone());
    // Every thread is held: waiting runs the load here.
    ASSERT_TRUE(waited->Bundle());
    EXPECT_TRUE(waited->IsDone());

    // Opens a single gate. The other loader threads stay held until high is finished, so they
    // cannot start low alongside it.
    gates[0]->Open();
    ASSERT_TRUE(highRequest->Bundle());
    for (auto& gate : gates) gate->Open();
    ASSERT_TRUE(lowRequest->Bundle());
    // Start numbers come from the shared counter, so the smaller one belongs to the load whose
    // reading began first.
    EXPECT_LT(high->Started(), low->Started());
    for (auto& request : held) EXPECT_TRUE(request->Bundle());
}

TEST_F(BundleTest, AsynchronousAssetLoadsAndAllocatedMemoryFollowsAllocations) {
    auto bundle = AssetBundle::LoadFromStream(
        std::make_shared<MemoryStream>(MakeZip({{"p.atlas/one.txt", "1"}, {"p.atlas/two.txt", "2"}})), "b");
    auto parts = bundle->LoadAssetWithSubAssetsAsync("p.atlas");
    auto main = bundle->LoadAssetAsync("p.atlas");
    auto none = bundle->LoadAssetAsync("nothing");
    // Asked for with no frame or wait in between, so reading the result must itself see the load
    // through. Three is the atlas plus its two parts.
    EXPECT_EQ(parts->AllAssets().size(), 3u);
    EXPECT_EQ(main->MainAsset(), parts->MainAsset());
    EXPECT_EQ(none->MainAsset(), nullptr);
    // A name that is not in the bundle ends the request with null instead of leaving it pending.
    EXPECT_TRUE(none->IsDone());

    int64_t before = MemoryStats::TotalAllocatedMemory();
    auto block = std::make_unique<std::vector<uint8_t>>(64 << 20, uint8_t{1});
    // The block is 64 MiB; the 4 MiB of slack here and after the release allows for other
    // allocations that come and go meanwhile.
    EXPECT_GE(MemoryStats::TotalAllocatedMemory() - before, 60 << 20);
    block.reset();
    EXPECT_LT(MemoryStats::TotalAllocatedMemory() - before, 4 << 20);
    EXPECT_GE(MemoryStats::TotalReservedMemory(), MemoryStats::TotalAllocatedMemory());
}

// Many small blocks freed below one still in use stay with the allocator, resident, until released.
TEST(MemoryStatsTest, ReleasingFreeMemoryHandsFreedPagesBackToTheSystem) {
#if defined(QV_SANITIZED) && !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the thread checker's allocator keeps the pages of freed blocks";
#endif
    // 262144 blocks of 256 bytes make 64 MiB, in pieces small enough that the allocator serves
    // them from its heap.
    std::vector<std::unique_ptr<char[]>> blocks(256 << 10);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(256);
        // Writing to each block makes its pages resident; memory that was only reserved would not
        // show in the resident figure.
        std::memset(block.get(), 1, 256);
    }
    auto pin = std::make_unique<char[]>(256);  // keeps the freed blocks off the top of the heap
    // Frees the blocks but not the vector's own array of pointers, about 2 MiB, which stays
    // allocated through both measurements.
    blocks.clear();
    const int64_t before = MemoryStats::ResidentMemory();
    MemoryStats::ReleaseFreeMemory();
    // Asks for 40 of the 64 MiB, since pages still partly in use cannot be handed back.
    EXPECT_GT(before - MemoryStats::ResidentMemory(), 40 << 20);
}

}  // namespace
}  // namespace Engine
