/*
 * Loads terrain assets through the real chain: a small JSON file is packed into a temporary
 * folder, the native layer and the asset facade are started on that package, and the terrain
 * loader asks for files from it. Replies come back while frames are stepped, so the tests run
 * frames until a callback has set its flag. The loader is shared between tests, and TearDown
 * therefore returns what it still holds.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Packer.h"
#include "TempFolder.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/map/terrain/AssetLoaderForTerrain.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::SlgTerrain {
namespace {

namespace fs = std::filesystem;

/// The game's terrain loader over a real package and the asset facade, with stepped frames.
class TerrainAssetLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        mTemp.emplace("qv-terrain-loader-");
        mRoot = mTemp->Path();
        const fs::path file = mRoot / "content/bundles/terrain/Terrain/tiles.json";
        // An output stream creates the file but not its folders.
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before it is packed.
        std::ofstream(file, std::ios::binary) << R"({"tiles":4})";
        ASSERT_TRUE(Pack::Pack({(mRoot / "content").string(), (mRoot / "pkg").string(), "1.0.0", "", false, ""}).ok);
        AssetManager::Native::Init((mRoot / "pkg").string());
        Engine::FrameLoop::Reset();
        // Preferences are kept outside the fixture; clearing the key first keeps a value left by
        // an earlier run from reaching the facade's Init.
        Engine::Preferences::DeleteKey(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY);
        Framework::AssetMgr::CreateInstance("AssetMgr");
        mFacade = Framework::AssetMgr::Instance();
        mFacade->ResShippedRoot = (mRoot / "pkg").string() + "/";
        mFacade->ResShippedRootRelStream = "";
        mFacade->ResHotfixRoot = (mRoot / "data/res").string() + "/";
        mFacade->Init();
    }
    void TearDown() override {
        // Goes backwards through SetUp: handles are returned while the facade still exists, and
        // the folder with the package goes last. The null check covers a SetUp that stopped before
        // the facade was made.
        AssetLoaderForTerrain::Instance()->ReturnAllAsset();
        if (mFacade) mFacade->ResetSync();
        Engine::FrameLoop::Reset();
        mTemp.reset();
    }
    /// Frames until `aDone`, for at most ten seconds: the loads end on loader threads.
    template <class F>
    bool FramesUntil(F aDone) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!aDone() && std::chrono::steady_clock::now() < deadline) {
            Engine::FrameLoop::RunFrame(0.1);
            // Lets the loader threads work between frames instead of spinning through the ten
            // seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so the result tells a finished load from a timeout even if it finished
        // in the last frame.
        return aDone();
    }

    fs::path mRoot;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mRoot
    std::shared_ptr<Framework::AssetMgr> mFacade;
};

TEST_F(TerrainAssetLoaderTest, AnAssetLoadCallsBackWithAHeldHandleAndAFailedOneWithNull) {
    auto loader = AssetLoaderForTerrain::Instance();
    // The flag is separate from the handle, because a reply with a null handle must be told apart
    // from no reply.
    struct Reply {
        bool called = false;
        std::shared_ptr<AssetReference> handle;
    } found, missing;
    const auto into = [](Reply& aReply) {
        return ActionAssetReference([&aReply](std::shared_ptr<AssetReference> aHandle) {
            aReply.called = true;
            aReply.handle = std::move(aHandle);
        });
    };
    // The file was packed as Terrain/tiles.json; the loader has to find it with the Assets/ prefix
    // in front.
    loader->LoadAssetAtPathAsync("Assets/Terrain/tiles.json", into(found));
    loader->LoadAssetAtPathAsync("Terrain/none.json", into(missing));
    ASSERT_TRUE(FramesUntil([&] { return found.called && missing.called; }));

    ASSERT_TRUE(found.handle);
    auto text = std::dynamic_pointer_cast<Engine::TextAsset>(found.handle->Asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), R"({"tiles":4})");
    // Two loads were answered but one handle is held: the failed one counts for nothing.
    EXPECT_EQ(loader->HeldCount(), 1);
    EXPECT_FALSE(missing.handle);
    loader->ReturnAsset(*found.handle);
    EXPECT_EQ(loader->HeldCount(), 0);
}

// A callback that must not come cannot be waited for, so a second load of the same key marks the
// moment by which the scene's load has ended.
TEST_F(TerrainAssetLoaderTest, AFailedSceneLoadIsNotCalledBack) {
    bool called = false, sentinel = false;
    AssetLoaderForTerrain::Instance()->LoadSceneAtPathAsync(
        "Terrain/none.scene", ActionAssetReference([&](std::shared_ptr<AssetReference>) { called = true; }));
    // A load of the same missing key issued after it: once that one is answered, the scene's has failed.
    AssetLoaderForTerrain::Instance()->LoadAssetAtPathAsync(
        "Terrain/none.scene", ActionAssetReference([&](std::shared_ptr<AssetReference>) { sentinel = true; }));
    ASSERT_TRUE(FramesUntil([&] { return sentinel; }));
    // A few more frames give a late callback the chance to arrive before its absence is checked.
    for (int i = 0; i < 5; ++i) Engine::FrameLoop::RunFrame(0.1);
    EXPECT_FALSE(called);
    EXPECT_EQ(AssetLoaderForTerrain::Instance()->HeldCount(), 0);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
