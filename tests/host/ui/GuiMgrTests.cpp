// The host's front to the toolkit: creation handles across resets, shared file reads, textures.
#include <unistd.h>
#include <optional>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "ToolkitFixture.h"
#include "base/Dispatch.h"
#include "host/ui/GuiMgr.h"
#include "host/ui/gui/BLoader.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/MovieClipFrame.h"
#include "platform/toolkit/package/NTexture.h"
#include "platform/toolkit/package/UIObjectFactory.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Framework {
namespace {

// Starts the host's front on top of the toolkit fixture and adds a scratch folder. GuiMgr keeps
// static state, so what a test leaves in it would reach the next one without the teardown.
class GuiMgrTest : public Toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        mTemp.emplace("qv-gui-");
        mDir = mTemp->Path();
        GuiMgr::InitOnLaunch("ui", false);
    }
    void TearDown() override {
        // The host's own state is dropped while the toolkit is still up; the base teardown comes
        // last.
        GuiMgr::Reset();
        GuiMgr::LocalExternalDict.clear();
        mTemp.reset();
        ToolkitTest::TearDown();
    }
    // Binary mode keeps the bytes as given, which the image tests rely on. The unnamed stream
    // closes at the end of its statement, so the file is complete when the path is returned.
    std::string Write(const std::string& aName, const std::string& aBytes) {
        const auto path = (mDir / aName).string();
        std::ofstream(path, std::ios::binary) << aBytes;
        return path;
    }
    // Polls for at most 500 turns of about a millisecond each. Draining inside the loop matters
    // because a task may need work on the main thread to finish; the last drain runs what its
    // completion queued.
    template <class T>
    void Await(const Engine::Task<T>& aTask) {
        for (int i = 0; i < 500 && !aTask.IsDone(); ++i) {
            usleep(1000);
            Engine::MainThread::Drain();
        }
        ASSERT_TRUE(aTask.IsDone());
        Engine::MainThread::Drain();
    }
    std::filesystem::path mDir;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mDir
};

TEST_F(GuiMgrTest, ACreationVoidedByAResetIsDisposedUnseenAndHandlesNeverRewind) {
    auto package = Add(kHud);
    // Handles run on across resets, so the test counts from the current value and does not expect
    // zero.
    const int first = GuiMgr::CompHandler;
    std::vector<std::shared_ptr<Toolkit::GComponent>> seen;
    // No frame runs between these two calls and the reset, so both creations are still pending
    // when it comes.
    GuiMgr::CreateObjectAsync(*package, "Panel", [&](std::shared_ptr<Toolkit::GComponent> c) { seen.push_back(c); });
    GuiMgr::CreateObjectAsync(*package, "Panel", [&](std::shared_ptr<Toolkit::GComponent> c) { seen.push_back(c); });
    EXPECT_EQ(GuiMgr::CompHandler, first + 2);
    Toolkit::UIPackage::RemoveAllPackages();
    GuiMgr::Reset();
    GuiMgr::CreateObjectAsync(*Add(kHud), "Button1",
                              [&](std::shared_ptr<Toolkit::GComponent> c) { seen.push_back(c); });
    EXPECT_EQ(GuiMgr::CompHandler, first + 3) << "a reset does not rewind the handles";
    Frames(10);
    ASSERT_EQ(seen.size(), 1u) << "only the creation after the reset calls back";
    EXPECT_EQ(seen[0]->Name(), "Button1");
    // The reset removed the two voided entries; the one left belongs to the finished button.
    EXPECT_EQ(GuiMgr::CompHandlerDict.size(), 1u) << "entries stay until a reset";
    EXPECT_EQ(Toolkit::Stage::Instance().Parking().GetTransform().ChildCount(), 1)
        << "the voided panels are gone: only the button waits for a parent";
}

TEST_F(GuiMgrTest, ReadsOfOnePathInFlightShareOneBufferAndAFailedReadCanBeTriedAgain) {
    const std::string path = Write("icon.bin", std::string(100000, 'q'));
    auto a = GuiMgr::ReadShared(path);
    // Called before the main thread drains again, so the first read still counts as in flight.
    auto b = GuiMgr::ReadShared(path);
    auto bytes = GuiMgr::LoadExternalFileAsync(path);
    Await(a);
    Await(b);
    Await(bytes);
    ASSERT_FALSE(a.IsFaulted());
    // This compares the shared pointers and not the contents; the plain byte result is compared by
    // value below.
    EXPECT_EQ(a.Result(), b.Result()) << "one read, one buffer";
    EXPECT_EQ(a.Result()->size(), 100000u);
    EXPECT_EQ(bytes.Result(), *a.Result());
    EXPECT_TRUE(GuiMgr::LocalExternalDict.empty());
    auto c = GuiMgr::ReadShared(path);
    Await(c);
    // Task a still holds the first buffer, so the new one cannot have the same address by chance.
    EXPECT_NE(c.Result(), a.Result()) << "a call after the read ended reads again";

    // The same path is used for the failing read and for the retry once the file has been written,
    // so a remembered failure would show.
    const std::string missing = (mDir / "later.bin").string();
    auto failed = GuiMgr::LoadExternalFileAsync(missing);
    Await(failed);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(GuiMgr::LocalExternalDict.empty()) << "no entry for a failed open";
    Write("later.bin", "abc");
    auto retried = GuiMgr::LoadExternalFileAsync(missing);
    Await(retried);
    ASSERT_FALSE(retried.IsFaulted());
    EXPECT_EQ(retried.Result(), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_THROW(GuiMgr::LoadTextureSync(missing + ".none"), std::exception);
    auto folder = GuiMgr::LoadExternalFileAsync(mDir.string());
    Await(folder);
    EXPECT_TRUE(folder.IsFaulted()) << "a folder is no file";
}

// Colour is copied into transparent pixels while their alpha stays zero, so they remain invisible
// themselves.
TEST_F(GuiMgrTest, FixTransparencyTakesTheFirstOpaqueNeighbourOneStepAwayKeepingAlpha) {
    // Pixels as rows from row 0 (the bottom); '.' transparent black, letters opaque colours.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::string> expect;  // the colour letter each pixel ends with ('.' unchanged)
    };
    // In the third case the left pixel of the middle row takes r from its right, and the right
    // pixel takes r from its left, although the rows below and above are opaque. In the case with
    // one step, only the pixel beside r changes: its alpha stays 0, so it does not count as opaque
    // for the next one.
    const Case cases[] = {
        {"no transparent pixel", {"rg", "bw"}, {"rg", "bw"}},
        {"no opaque pixel", {"..", ".."}, {"..", ".."}},
        {"right before the rows, even with rows opaque", {"bbb", ".r.", "ggg"}, {"bbb", "rrr", "ggg"}},
        {"column 0 never looks left; the last row never looks up", {"r.", "b."}, {"rr", "bb"}},
        {"one step only", {"r..."}, {"rr.."}},
        {"the row below before the row above", {"g", ".", "b"}, {"g", "g", "b"}},
    };
    const auto colour = [](char c) {
        switch (c) {
            case 'r':
                return Engine::Color(1, 0, 0, 1);
            case 'g':
                return Engine::Color(0, 1, 0, 1);
            case 'b':
                return Engine::Color(0, 0, 1, 1);
            case 'w':
                return Engine::Color(1, 1, 1, 1);
            default:
                return Engine::Color(0, 0, 0, 0);
        }
    };
    for (const Case& c : cases) {
        // The first row sets the width, so the rows of a case must be equally long.
        const int h = static_cast<int>(c.rows.size()), w = static_cast<int>(c.rows[0].size());
        Engine::Texture2D texture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texture.SetPixel(x, y, colour(c.rows[y][x]));
        GuiMgr::FixTransparency(texture);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Engine::Color got = texture.GetPixel(x, y);
                Engine::Color want = colour(c.expect[y][x]);
                // The expected letter gives only the colour; alpha comes from the starting pixel,
                // because the repair must not change it.
                want.a = colour(c.rows[y][x]).a;
                EXPECT_EQ(got, want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(GuiMgrTest, TexturesLoadFromFilesAndRepairTransparencyByDefault) {
    Engine::Texture2D source(2, 1);
    source.SetPixel(0, 0, Engine::Color(0, 0, 0, 0));
    source.SetPixel(1, 0, Engine::Color(0, 1, 0, 1));
    // Encoding a real texture gives the loader a valid file whose two pixels are known.
    const auto png = source.EncodeToPNG();
    const std::string path = Write("icon.png", std::string(png.begin(), png.end()));
    auto fixed = GuiMgr::LoadTextureSync(path);
    EXPECT_EQ(fixed->Width(), 2);
    // The left pixel takes green from its right neighbour but keeps alpha 0. Passing false, as
    // below, returns it as stored.
    EXPECT_EQ(fixed->GetPixel(0, 0), Engine::Color(0, 1, 0, 0));
    EXPECT_EQ(GuiMgr::LoadTextureSync(path, false)->GetPixel(0, 0), Engine::Color(0, 0, 0, 0));
    auto later = GuiMgr::LoadTextureAsync(path);
    Await(later);
    ASSERT_FALSE(later.IsFaulted());
    EXPECT_EQ(later.Result()->GetPixel(0, 0), Engine::Color(0, 1, 0, 0));
    // The texture is named after the file, without folder or extension.
    EXPECT_EQ(later.Result()->Name(), "icon");
}

TEST_F(GuiMgrTest, BytesThatAreNoImageFailTheLoadWithAnErrorNamingTheFile) {
    // The data carries the PNG signature but no image after it, so a look at the first bytes alone
    // would not reject it.
    const std::string path = Write("cut.png", "\x89PNG\r\n\x1a\n cut short");
    const std::string says = "cannot read " + path + ": not a readable image";
    try {
        GuiMgr::LoadTextureSync(path);
        ADD_FAILURE() << "a texture was handed out";
    } catch (const Engine::Error& e) {
        // Only the beginning of the message is fixed; a more detailed reason may follow.
        EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
    }
    auto later = GuiMgr::LoadTextureAsync(path);
    Await(later);
    ASSERT_TRUE(later.IsFaulted());
    try {
        // The task stores the exception without throwing it. Rethrowing lets the catch check its
        // type, and an exception of another type would escape and fail the test.
        std::rethrow_exception(later.Exception());
    } catch (const Engine::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
    }
}

TEST_F(GuiMgrTest, ReleasingAnAtlasDetachesItFromTheItemsOfItsPackage) {
    auto package = Add(kHud);
    auto atlas = package->GetItem("a0");
    auto top = package->GetItem("top");
    auto run = package->GetItem("run");
    // Textures and frames are made on request. These two calls create them, so the release below
    // has something to detach.
    top->GetTexture();
    run->GetFrames();
    ASSERT_TRUE(atlas->Texture());
    GuiMgr::ReleasePackageAtlas(*atlas);
    EXPECT_FALSE(atlas->Texture());
    EXPECT_FALSE(top->Texture());
    EXPECT_TRUE(run->Frames().empty());
    EXPECT_FALSE(package->GetItem("bottom")->Texture()) << "never made";
    // The placeholder keeps the atlas width of 32 although no native texture stands behind it.
    auto empty = GuiMgr::CreateEmptyNTexture(*atlas);
    EXPECT_EQ(empty->Width(), 32);
    EXPECT_FALSE(empty->NativeTexture());
}

TEST_F(GuiMgrTest, LoadersOfPackagesAreTheHostsAndExternalContentGoesThroughTheScriptCallbacks) {
    Add(kHud);
    std::vector<std::string> calls;
    Gui::BLoader::TsLoadExternal = [&](std::shared_ptr<Gui::BLoader> l) {
        calls.push_back("load " + l->Url());
        l->OnExternalLoadSuccess(std::make_shared<Toolkit::NTexture>(mAtlas));
    };
    Gui::BLoader::TsDispose = [&](std::shared_ptr<Gui::BLoader> l) {
        // Records whether the loader already counts as disposed when the script hears of it; the
        // expected answer is after.
        calls.push_back(std::string("dispose ") + (l->IsDisposed() ? "after" : "before"));
    };
    auto loader = std::dynamic_pointer_cast<Gui::BLoader>(Toolkit::UIObjectFactory::NewObject("loader"));
    ASSERT_TRUE(loader);
    loader->Url("https://cdn/icon.png");
    EXPECT_TRUE(loader->Texture());
    // An address without a scheme goes to the script callback as well. LoadFromPackage then
    // replaces that texture with the package item, which the region height of 16 shows.
    loader->Url("Hud/top");
    loader->LoadFromPackage();
    EXPECT_EQ(loader->Texture()->Region().height, 16) << "ui://Hud/top";
    loader->Dispose();
    EXPECT_EQ(calls, (std::vector<std::string>{"load https://cdn/icon.png", "load Hud/top", "dispose after"}));
    // The callbacks capture locals of this test by reference, so they must not be called once it
    // has returned. Setting an address and disposing the loader would add two entries if they were
    // still installed.
    GuiMgr::Reset();
    auto quiet = std::dynamic_pointer_cast<Gui::BLoader>(Toolkit::UIObjectFactory::NewObject("loader"));
    quiet->Url("https://cdn/other.png");
    quiet->Dispose();
    EXPECT_EQ(calls.size(), 3u) << "after a reset no script is called";
}

}  // namespace
}  // namespace Quorvalin::Framework
