/*
 * Tests the asset manager on packages that are really written to disk: content files are packed,
 * the facade is started over the result, and assets are loaded, returned and collected. Loads
 * finish on loader threads, so the tests step engine frames until a callback has come, then
 * compare error codes, the reference counts of asset and bundle records, and captured log lines.
 * Content must be written before it is packed, and packed before Init. Some tests damage bundles
 * or hot-fix folders on purpose; the last ones check version order, pooling, streams and key
 * parsing without a package.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <optional>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "AssetLog.h"
#include "Packer.h"
#include "TempFolder.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Native.h"
#include "host/assets/core/ObjectPool.h"
#include "host/assets/facade/AssetComponent.h"
#include "host/assets/facade/AssetList.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/assets/list/IAssetList.h"
#include "host/assets/provider/BundleFileStream.h"
#include "host/assets/provider/BundleProviderBasic.h"
#include "host/assets/provider/ResourceProviderImpl.h"
#include "host/assets/runtime/ReturnAssetInfo.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeBundleInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::AssetManager {
namespace {

namespace fs = std::filesystem;
using Ref = std::shared_ptr<AssetReference>;

/// A real package written by the packer in a temp folder, the facade over it, and stepped frames.
class AssetMgrTest : public testing::Test {
protected:
    // The order matters: content is written, then packed, and only then are Native and the facade
    // pointed at the package. The log is captured last, so lines logged during the set-up are not
    // in it.
    void SetUp() override {
        mTemp.emplace("qv-assets-");
        mRoot = mTemp->Path();
        Put("bundles/scripts/Game/Game.js", "export default 1");
        Put("bundles/art/icons.atlas/sword.png", "S");
        Put("bundles/art/icons.atlas/shield.png", "D");
        Put("bundles/ui/panel.template", R"({"icon":"icons.atlas[sword]"})");
        Put("bundles/ui/hud.template", R"({"name":"hud"})");
        Put("res/sqlite/Heros.db", "db");
        ASSERT_TRUE(PackTo("pkg", "1.2.3").ok);
        Native::Init((mRoot / "pkg").string());
        Engine::FrameLoop::Reset();
        // Preferences outlive a test, so a version recorded by an earlier one is removed here;
        // otherwise it would take part in this test's choice of asset list.
        Engine::Preferences::DeleteKey(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY);
        Framework::AssetMgr::CreateInstance("AssetMgr");
        mFacade = Framework::AssetMgr::Instance();
        mFacade->ResShippedRoot = (mRoot / "pkg").string() + "/";
        mFacade->ResShippedRootRelStream = "";
        // This folder is not created here. A test that wants a hot-fix makes data/res itself
        // before it calls Init.
        mFacade->ResHotfixRoot = (mRoot / "data" / "res").string() + "/";
        mLog = std::make_unique<CapturedLog>();
    }
    void TearDown() override {
        // mFacade is still null when the packing assertion ended SetUp early. The reset comes
        // first, while the log sinks and the package folder it may still use exist; the folder
        // goes last.
        if (mFacade) mFacade->ResetSync();
        mLog.reset();
        Engine::FrameLoop::Reset();
        mTemp.reset();
    }

    // Writes below content only, so the text reaches a package with the next PackTo. Binary mode
    // keeps the bytes as given, and the temporary stream is closed at the end of its statement, so
    // the file is complete on return.
    void Put(const std::string& aRel, const std::string& aText) {
        fs::path path = mRoot / "content" / aRel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << aText;
    }
    // Both folders are names below mRoot. An empty aBase is passed on as empty, not as mRoot
    // itself; a hot-fix names the earlier package here, as in PackTo("fix", "1.2.4", "pkg").
    Pack::PackResult PackTo(const std::string& aOut, const std::string& aVersion, const std::string& aBase = "") {
        return Pack::Pack({(mRoot / "content").string(), (mRoot / aOut).string(), aVersion,
                           aBase.empty() ? "" : (mRoot / aBase).string(), false, ""});
    }
    /// Frames of 0.1 s until `aDone`, or 500 frames; the loader threads run meanwhile.
    template <class F>
    bool FramesUntil(F aDone) {
        // Loads finish on the loader threads in their own time; a busy machine may need seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The bound is ten seconds on the steady clock. The condition is tested before each frame,
        // so one that already holds runs no frame at all.
        while (std::chrono::steady_clock::now() < deadline) {
            if (aDone()) return true;
            Engine::FrameLoop::RunFrame(0.1);
            // Gives the loader threads real time. A frame moves engine time by 0.1 s while the
            // loop sleeps about a millisecond, so engine time runs far ahead of theirs.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, because the last frame before the deadline may have completed the
        // condition.
        return aDone();
    }
    // Steps frames without sleeping. It suits work done by the frames themselves, such as taking
    // back returned references, but not waiting for a loader thread.
    void Frames(int aCount) {
        for (int i = 0; i < aCount; ++i) Engine::FrameLoop::RunFrame(0.1);
    }
    // Asks the current list for the bundle's name, so Init must have run. A failed lookup is
    // recorded as a test failure but does not stop the test, which then goes on with the name as
    // the lookup left it.
    std::string BundleOf(const std::string& aAssetKey) {
        std::string bundle;
        EXPECT_TRUE(mFacade->CurAssetList()->GetBundleOfAsset(aAssetKey, bundle)) << aAssetKey;
        return bundle;
    }
    // Tells a missing record, -1, from a record that exists with no references, 0.
    int AssetCount(const std::string& aKey) {
        std::shared_ptr<RuntimeAssetInfo> info;
        return mFacade->RuntimeResStore()->TryGetRuntimeAsset(aKey, info) ? info->RefCount() : -1;
    }
    // The lookup's result is dropped: callers test the returned pointer, which starts as null, to
    // see whether there is a record.
    std::shared_ptr<RuntimeBundleInfo> BundleRecord(const std::string& aName) {
        std::shared_ptr<RuntimeBundleInfo> info;
        mFacade->RuntimeResStore()->TryGetRuntimeBundle(aName, info);
        return info;
    }
    static std::string Text(const Ref& aRef) {
        auto text = aRef ? std::dynamic_pointer_cast<Engine::TextAsset>(aRef->Asset()) : nullptr;
        return text ? text->Text() : "<none>";
    }

    fs::path mRoot;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mRoot
    std::shared_ptr<Framework::AssetMgr> mFacade;
    std::unique_ptr<CapturedLog> mLog;
};

// Follows one asset through its life: two callers join one request, each gets a reference of its
// own, and the asset's record goes when both references are back. The bundles' records stay at
// count 0 until GC.
TEST_F(AssetMgrTest, AsyncLoadsOfOneKeyShareARequestAndAreCalledBackInALaterFrameInCallOrder) {
    mFacade->Init();
    std::vector<Ref> got;
    for (int i = 0; i < 2; ++i)
        mFacade->LoadAssetAsync("panel.template", ActionAssetReference([&](Ref aRef) { got.push_back(aRef); }), 2);
    EXPECT_EQ(mFacade->RunningReqNum(), 1);
    // No frame has run yet, so a callback made from inside LoadAssetAsync would show here.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0]->Errno(), LoadErrno::Ok);
    EXPECT_EQ(got[0]->Asset(), got[1]->Asset());
    EXPECT_EQ(Text(got[0]), R"({"icon":"icons.atlas[sword]"})");
    // One count for each reference handed out, although there was a single request.
    EXPECT_EQ(AssetCount("panel.template"), 2);
    // The asset holds its bundle and the dependency the asset list gives.
    EXPECT_EQ(BundleRecord(BundleOf("panel.template"))->RefCount(), 1);
    // Still 1 with two callers: a bundle is counted once for the loaded asset, not once for each
    // reference to it.
    EXPECT_EQ(BundleRecord(BundleOf("icons.atlas"))->RefCount(), 1);

    // Keeps the object itself alive past its references, so that IsDestroyed can still be asked
    // after GC.
    auto object = got[0]->Asset();
    got[0]->Dispose();
    got[0]->Dispose();  // a second Dispose returns nothing more
    // The return is checked after a frame has had the chance to apply it.
    Frames(1);
    EXPECT_EQ(AssetCount("panel.template"), 1);
    got.clear();  // a reference freed without Dispose returns its count too
    Frames(1);
    EXPECT_EQ(AssetCount("panel.template"), -1);
    auto bundle = BundleRecord(BundleOf("panel.template"));
    ASSERT_TRUE(bundle);
    // The asset's record is gone, but the bundle's remains with nothing counted on it.
    EXPECT_EQ(bundle->RefCount(), 0);
    // Memory is below the threshold: unreferenced bundles stay until GC, which destroys their objects.
    Frames(40);
    // Forty frames are 4 s of engine time, and the idle bundle has outlasted them.
    EXPECT_TRUE(BundleRecord(BundleOf("panel.template")));
    EXPECT_FALSE(object->IsDestroyed());
    mFacade->GC();
    EXPECT_FALSE(BundleRecord(BundleOf("panel.template")));
    EXPECT_TRUE(object->IsDestroyed());
}

// Loads each key asynchronously and then synchronously while the first reference is still held, so
// both ways must give the same code and the same object.
TEST_F(AssetMgrTest, LoadKeysAndTheirResults) {
    mFacade->Init();
    struct Case {
        std::string key;
        LoadErrno async;
        std::string object;  // name of the object, empty for none
    };
    // Objects are named without folder or extension: Game/Game.js gives "Game". Empty brackets
    // give the main asset, "icons", while an unknown name in brackets is SubAssetNotFound. A
    // closing bracket with no opening one stays part of the asset's name, which is then not found.
    const Case cases[] = {
        {"Game/Game.js", LoadErrno::Ok, "Game"},
        {"icons.atlas[sword]", LoadErrno::Ok, "sword"},
        {"icons.atlas[nope]", LoadErrno::SubAssetNotFound, ""},
        {"icons.atlas[]", LoadErrno::Ok, "icons"},
        {"Game/Nothing.js", LoadErrno::AssetNotFound, ""},
        {"Game/Game.js]", LoadErrno::AssetNotFound, ""},
    };
    for (auto& c : cases) {
        Ref got;
        mFacade->LoadAssetAsync(c.key, ActionAssetReference([&](Ref aRef) { got = aRef; }), 2);
        // A failed load calls back too, with a reference that carries its code, so waiting for a
        // non-null reference covers the failing keys as well.
        ASSERT_TRUE(FramesUntil([&] { return got != nullptr; })) << c.key;
        EXPECT_EQ(got->Errno(), c.async) << c.key;
        EXPECT_EQ(got->LoadAssetKey(), c.key);
        EXPECT_EQ(got->Asset() ? got->Asset()->Name() : "", c.object) << c.key;
        auto sync = mFacade->LoadAssetSync(c.key, 2);
        EXPECT_EQ(sync->Errno(), c.async) << c.key;
        EXPECT_EQ(sync->Asset(), got->Asset()) << c.key;
    }
    EXPECT_TRUE(mLog->Has("fatal asset:Game/Nothing.js not found"));
}

// The first request asks for the main asset alone, and the second joins it before any frame has
// run. The sword exists in the atlas, but the shared load did not fetch sub-assets, hence
// NotLoaded and not NotFound.
TEST_F(AssetMgrTest, ASubAssetJoiningALoadStartedWithoutSubAssetsIsNotLoaded) {
    mFacade->Init();
    Ref main, part;
    mFacade->LoadAssetAsync("icons.atlas", ActionAssetReference([&](Ref aRef) { main = aRef; }), 2);
    mFacade->LoadAssetAsync("icons.atlas[sword]", ActionAssetReference([&](Ref aRef) { part = aRef; }), 2);
    ASSERT_TRUE(FramesUntil([&] { return main && part; }));
    EXPECT_EQ(main->Errno(), LoadErrno::Ok);
    EXPECT_EQ(part->Errno(), LoadErrno::SubAssetNotLoaded);
    // Only the reference to the main asset counts; the failed one holds nothing.
    EXPECT_EQ(AssetCount("icons.atlas"), 1);
}

/// An asset list that names an asset its bundle does not hold.
class ListWithAMissingName : public IAssetList {
public:
    explicit ListWithAMissingName(std::shared_ptr<Framework::AssetList> aList) : mList(std::move(aList)) {}
    bool GetBundleOfAsset(const std::string& aKey, std::string& aBundle) override {
        // Game/Missing.js is answered with the bundle of Game/Game.js. That bundle opens normally,
        // so the load fails only at the later step of finding the name inside it. Other keys pass
        // through unchanged.
        return mList->GetBundleOfAsset(aKey == "Game/Missing.js" ? "Game/Game.js" : aKey, aBundle);
    }
    bool GetDependentBundlesOfBundle(const std::string& aBundle, std::vector<std::string>& aDeps) override {
        return mList->GetDependentBundlesOfBundle(aBundle, aDeps);
    }
    std::shared_ptr<Framework::AssetList> mList;
};

// The two ways of loading differ here: the asynchronous load reports Ok with a null object, so a
// caller must check Asset() as well as Errno(), while the synchronous one reports Unknown.
TEST_F(AssetMgrTest, ANameTheBundleLacksLoadsAsyncAsOkWithNoObjectAndSyncAsUnknown) {
    mFacade->Init();
    // Wraps the list that the facade's Init has just chosen, so that Init has to come first.
    auto provider =
        std::make_shared<ResourceProviderImpl>(std::make_shared<ListWithAMissingName>(mFacade->CurAssetList()));
    provider->AddBundleProvider(std::make_shared<ResourceProvider::BundleProviderBasic>("Bundle", true, false));
    // The qualified name reaches the base class's Init, which takes a provider; the facade's own
    // Init() is called without one.
    mFacade->AssetManager::AssetMgr::Init(provider);
    Ref got;
    mFacade->LoadAssetAsync("Game/Missing.js", ActionAssetReference([&](Ref aRef) { got = aRef; }), 2);
    ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->Errno(), LoadErrno::Ok);
    EXPECT_EQ(got->Asset(), nullptr);
    // The reference is given back and a frame run, so that the synchronous load starts from no
    // record instead of reusing the asynchronous result.
    got.reset();
    Frames(1);
    auto sync = mFacade->LoadAssetSync("Game/Missing.js", 2);
    EXPECT_EQ(sync->Errno(), LoadErrno::Unknown);
    EXPECT_TRUE(mLog->Has("fatal load empty asset:Game/Missing.js"));
    // The failed synchronous load leaves no record and gives its bundle counts back.
    EXPECT_EQ(AssetCount("Game/Missing.js"), -1);
    // Count 0, not a missing record: the bundle itself loaded and stays in the store.
    EXPECT_EQ(BundleRecord(BundleOf("Game/Game.js"))->RefCount(), 0);
}

// The request fails because the art bundle is gone, while the ui bundle it also needs is already
// being loaded. GC must leave that ui record alone although nothing counts on it any more.
TEST_F(AssetMgrTest, ABundleStillLoadingIsNotUnloaded) {
    mFacade->Init();
    const std::string ui = BundleOf("panel.template");
    const fs::path art = mRoot / "pkg" / "Bundle" / BundleOf("icons.atlas");
    fs::rename(art, art.string() + ".away");  // the dependency cannot be opened
    Ref failed;
    mFacade->LoadAssetAsync("panel.template", ActionAssetReference([&](Ref aRef) { failed = aRef; }), 2);
    // The ui bundle's load starts inside LoadAssetAsync, before the first frame.
    ASSERT_TRUE(BundleRecord(ui)->IsLoading());
    Frames(1);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Errno(), LoadErrno::CreateBundleLoaderFailed);
    // The request gave its counts back while the bundle's load runs on: the record stays.
    mFacade->GC();
    auto record = BundleRecord(ui);
    ASSERT_TRUE(record);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->IsLoading());
    // Once the dependency is back, a later request of that bundle polls the same load to its end.
    fs::rename(art.string() + ".away", art);
    auto hud = mFacade->LoadAssetSync("hud.template", 2);
    EXPECT_EQ(hud->Errno(), LoadErrno::Ok);
    EXPECT_EQ(Text(hud), R"({"name":"hud"})");
    // The very same record object: GC did not remove it and the later request made no second one.
    EXPECT_EQ(BundleRecord(ui), record);
}

// Each Init starts a new generation, and Game/Game.js has a record in both. If the old reference
// were returned by its key alone, it would take away the count that belongs to the new one.
TEST_F(AssetMgrTest, AReturnOfAnEarlierGenerationChangesNoCount) {
    mFacade->Init();
    auto old = mFacade->LoadAssetSync("Game/Game.js", 2);
    ASSERT_EQ(old->Generation(), 1);
    mFacade->Init();
    auto now = mFacade->LoadAssetSync("Game/Game.js", 2);
    EXPECT_EQ(now->Generation(), 2);
    old->Dispose();
    Frames(1);
    EXPECT_EQ(AssetCount("Game/Game.js"), 1);
    // The late return is dropped in silence, without the warning for an asset that has no record.
    EXPECT_FALSE(mLog->Has("warn not found asset:Game/Game.js when return asset"));
}

// Loads still running at a reset are ended, not left hanging: their callbacks come with
// AssetMgrResetting.
TEST_F(AssetMgrTest, PrepareResetSyncFinishesRunningLoadsWithResetting) {
    mFacade->Init();
    std::vector<LoadErrno> codes;
    for (auto key : {"Game/Game.js", "hud.template"})
        mFacade->LoadAssetAsync(key, ActionAssetReference([&](Ref aRef) { codes.push_back(aRef->Errno()); }), 2);
    mFacade->PrepareResetSync();
    // No frame has run since the loads began, so both callbacks were made inside PrepareResetSync,
    // in the order of the requests.
    EXPECT_THAT(codes, testing::ElementsAre(LoadErrno::AssetMgrResetting, LoadErrno::AssetMgrResetting));
    EXPECT_EQ(mFacade->RunningReqNum(), 0);
    mFacade->ResetSync();
    // ResetSync clears the bundle records too, including those of the loads that were cut off.
    EXPECT_EQ(mFacade->RuntimeResStore()->BundleRecordCount(), 0);
}

TEST_F(AssetMgrTest, SubAssetsOfOneNameFailTheirLoadAndStopNoOtherLoadNorAReset) {
    // Two parts that both come out as "a": the sub-asset map refuses the second.
    Put("bundles/art/bad.atlas/a.png", "1");
    // The extension is dropped from a part's name, so a.png and a.json collide.
    Put("bundles/art/bad.atlas/a.json", "2");
    // Removes the package that SetUp made, so that none of its files lie beside the new ones.
    fs::remove_all(mRoot / "pkg");
    ASSERT_TRUE(PackTo("pkg", "1.2.3").ok);
    mFacade->Init();
    Ref bad;
    Ref hud;
    mFacade->LoadAssetAsync("bad.atlas[a]", ActionAssetReference([&](Ref aRef) { bad = aRef; }), 2);
    mFacade->LoadAssetAsync("hud.template", ActionAssetReference([&](Ref aRef) { hud = aRef; }), 2);
    // Both callbacks must come: the failing atlas may not hold up the unrelated hud load requested
    // after it.
    ASSERT_TRUE(FramesUntil([&] { return bad && hud; }));
    EXPECT_EQ(bad->Errno(), LoadErrno::Unknown);
    EXPECT_EQ(hud->Errno(), LoadErrno::Ok);
    // The failed load has left the list of running requests as well.
    EXPECT_EQ(mFacade->RunningReqNum(), 0);
    EXPECT_EQ(mFacade->LoadAssetSync("bad.atlas[a]", 2)->Errno(), LoadErrno::Unknown);
    // A reset that finishes such a load at once still calls its caller back.
    std::vector<LoadErrno> codes;
    // Asks for the same bad atlas again and resets before a frame can run, so the reset has to
    // finish a load whose sub-assets cannot be mapped.
    mFacade->LoadAllSubAssetsAsync(
        "bad.atlas", AssetMgr::ActionAssetReferenceAssets([&](Ref aRef, std::vector<std::shared_ptr<Engine::Asset>>) {
            codes.push_back(aRef->Errno());
        }),
        2);
    mFacade->PrepareResetSync();
    // One callback only, and with the reset's code instead of Unknown.
    EXPECT_THAT(codes, testing::ElementsAre(LoadErrno::AssetMgrResetting));
    EXPECT_EQ(AssetCount("bad.atlas"), -1);
}

// Both callers share one load, and the first to be called throws. The exception must neither
// escape into the frame loop nor keep the second caller from its reference.
TEST_F(AssetMgrTest, AThrowingCallbackIsLoggedAndTheOtherCallersAreServed) {
    mFacade->Init();
    Ref second;
    mFacade->LoadAssetAsync("Game/Game.js", ActionAssetReference([](Ref) { throw std::runtime_error("boom"); }), 2);
    mFacade->LoadAssetAsync("Game/Game.js", ActionAssetReference([&](Ref aRef) { second = aRef; }), 2);
    ASSERT_TRUE(FramesUntil([&] { return second != nullptr; }));
    EXPECT_EQ(second->Errno(), LoadErrno::Ok);
    bool logged = false;
    // With position 0, rfind matches only at the start of the line, so text after "boom" does not
    // matter.
    for (auto& line : mLog->lines) logged = logged || line.rfind("fatal deal response failed. boom", 0) == 0;
    EXPECT_TRUE(logged);
    Frames(1);
    EXPECT_EQ(AssetCount("Game/Game.js"), 1);  // the thrower's reference went back
}

// The component gives up its list of references when destroyed, yet the asset's count stays as it
// was. Nothing in this test turns on the setting that would return them.
TEST_F(AssetMgrTest, ADestroyedAssetComponentKeepsItsCountsWhenTheSettingIsOff) {
    mFacade->Init();
    auto object = std::make_shared<Engine::SceneObject>("holder");
    auto component = object->Add<Framework::AssetComponent>();
    std::shared_ptr<Engine::Asset> got;
    component->LoadAssetAsync("hud.template", Framework::AssetComponent::ActionAsset(
                                                  [&](std::shared_ptr<Engine::Asset> aAsset) { got = aAsset; }));
    ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
    EXPECT_EQ(AssetCount("hud.template"), 1);
    component->DestroyImmediate();
    EXPECT_TRUE(component->HasBeDestroy);
    EXPECT_TRUE(component->AssetRefList.empty());
    component.reset();
    // Two frames are enough for a return to be applied, as one is in the tests above, so the count
    // of 1 shows that none was made. The pointer in got is the bare object and holds no count.
    Frames(2);
    EXPECT_EQ(AssetCount("hud.template"), 1);
}

TEST_F(AssetMgrTest, AHotfixBundleIsReadFromTheHotfixFolderAndOthersFromThePackage) {
    // Only the script changes, so the hot-fix package has a new version of that bundle while the
    // hud template still comes from the first package.
    Put("bundles/scripts/Game/Game.js", "export default 2");
    ASSERT_TRUE(PackTo("fix", "1.2.4", "pkg").ok);
    fs::create_directories(mRoot / "data");
    fs::copy(mRoot / "fix", mRoot / "data" / "res", fs::copy_options::recursive);
    // Init reads this record when it chooses between the lists, so it has to be set beforehand.
    Engine::Preferences::SetString(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY, "1.2.3");
    mFacade->Init();
    EXPECT_EQ(mFacade->HotfixVersion, "1.2.4");
    EXPECT_EQ(Text(mFacade->LoadAssetSync("Game/Game.js", 2)), "export default 2");
    EXPECT_EQ(Text(mFacade->LoadAssetSync("hud.template", 2)), R"({"name":"hud"})");
    // Starts as true so that the false checked below must have been written by the call. Only the
    // start of the path is compared, since the packed file's name has more after "Heros.".
    bool hotfix = true;
    EXPECT_EQ(mFacade->GetSqliteDbPath("Heros.db", hotfix).rfind("sqlite/Heros.", 0), 0u);
    EXPECT_FALSE(hotfix);
}

// Runs Init again and again over different hot-fix lists. A list is used only when it is readable,
// newer and accompanied by its record; otherwise the package's version 1.2.3 stands.
TEST_F(AssetMgrTest, TheChoiceOfAssetList) {
    // The content is unchanged and only the version is higher, so the new list can be put in the
    // hot-fix folder without bundle files beside it.
    ASSERT_TRUE(PackTo("fix", "1.2.4", "pkg").ok);
    std::ifstream in(mRoot / "fix" / "AssetList.txt", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        // record is the stored preference, with empty meaning that the key is deleted; version is
        // what HotfixVersion must be after Init.
        std::string name, hotfixList, record, version;
        bool listKept;
    };
    // The same good list gives 1.2.4 with the record and 1.2.3 without it. A newer list without
    // its record is deleted, while an empty, cut or unparsable one is passed over and stays on
    // disk.
    const Case cases[] = {
        {"newer with its record", good, "1.2.3", "1.2.4", true},
        {"newer without its record", good, "", "1.2.3", false},
        {"empty", "", "1.2.3", "1.2.3", true},
        {"cut", good.substr(0, good.size() / 2), "1.2.3", "1.2.3", true},
        {"unparsable", "not a list\n", "1.2.3", "1.2.3", true},
    };
    for (auto& c : cases) {
        fs::create_directories(mRoot / "data" / "res");
        // Opening the file for writing empties it, so nothing of the previous case's list remains.
        std::ofstream(mRoot / "data" / "res" / "AssetList.txt", std::ios::binary) << c.hotfixList;
        if (c.record.empty())
            Engine::Preferences::DeleteKey(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY);
        else
            Engine::Preferences::SetString(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY, c.record);
        mLog->lines.clear();
        const int generation = mFacade->Generation();
        mFacade->Init();
        // The generation goes up by exactly one even when the hot-fix is refused.
        EXPECT_EQ(mFacade->Generation(), generation + 1) << c.name;
        EXPECT_EQ(mFacade->HotfixVersion, c.version) << c.name;
        EXPECT_EQ(fs::exists(mRoot / "data" / "res" / "AssetList.txt"), c.listKept) << c.name;
        EXPECT_EQ(mFacade->LoadAssetSync("Game/Game.js", 2)->Errno(), LoadErrno::Ok) << c.name;
    }
}

// An install stopped half-way leaves a list that names files that never arrived, or one cut short:
// such a hot-fix is passed over whole, so that no launch mixes it with the package.
TEST_F(AssetMgrTest, AHotfixListNamingAMissingOrCutFileIsPassedOverForThePackage) {
    // One script and one table change, so that the hot-fix holds a bundle file and a table file to
    // damage.
    Put("bundles/scripts/Game/Game.js", "export default 2");
    Put("res/sqlite/Heros.db", "the hot-fix's table");
    ASSERT_TRUE(PackTo("fix", "1.2.4", "pkg").ok);
    std::string bundle, table;
    // The packed names are not known beforehand, so they are looked up by folder. They are kept
    // relative to the hot-fix root, which lets them be joined to the installed copy later.
    for (const auto& entry : fs::recursive_directory_iterator(mRoot / "fix")) {
        const std::string path = fs::relative(entry.path(), mRoot / "fix").string();
        if (path.rfind("Bundle/", 0) == 0) bundle = path;
        if (path.rfind("sqlite/", 0) == 0) table = path;
    }
    ASSERT_FALSE(bundle.empty());
    ASSERT_FALSE(table.empty());
    const fs::path res = mRoot / "data" / "res";
    struct Case {
        std::string name, damaged;
        std::function<void(const fs::path&)> damage;
    };
    // An empty damaged path marks the undamaged control case. The cut table still exists with 4
    // bytes, so a check for existence alone would not catch it.
    const Case cases[] = {
        {"whole", "", [](const fs::path&) {}},
        {"without its scripts", bundle, [](const fs::path& aFile) { fs::remove(aFile); }},
        {"without its table", table, [](const fs::path& aFile) { fs::remove(aFile); }},
        {"with its table cut", table, [](const fs::path& aFile) { fs::resize_file(aFile, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Installs the hot-fix afresh, because the previous round damaged it and a refusing Init
        // deletes its list.
        fs::remove_all(res);
        fs::create_directories(res.parent_path());
        fs::copy(mRoot / "fix", res, fs::copy_options::recursive);
        c.damage(res / c.damaged);
        // Set in each round, since Init removes the key when it passes over a hot-fix.
        Engine::Preferences::SetString(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY, "1.2.3");
        mLog->lines.clear();
        mFacade->Init();
        const bool whole = c.damaged.empty();
        EXPECT_EQ(mFacade->HotfixVersion, whole ? "1.2.4" : "1.2.3");
        EXPECT_EQ(fs::exists(res / "AssetList.txt"), whole);
        EXPECT_EQ(Engine::Preferences::HasKey(Framework::AssetMgr::VERSION_AFTER_HOTFIX_KEY), whole);
        EXPECT_EQ(Text(mFacade->LoadAssetSync("Game/Game.js", 2)), whole ? "export default 2" : "export default 1");
        bool hotfix = false;
        // Only file names are compared, as the folder part differs between package and hot-fix. A
        // refused hot-fix must give the table named by the package's own list.
        EXPECT_EQ(
            fs::path(mFacade->GetSqliteDbPath("Heros.db", hotfix)).filename(),
            fs::path(whole ? table : mFacade->CurAssetList()->ResFileMapRef().at("sqlite").begin()->first).filename());
        EXPECT_EQ(hotfix, whole);
        if (!whole) {
            EXPECT_TRUE(mLog->Has("warn AssetList in hotfix names " + (res / c.damaged).string() +
                                  ", which is missing or cut short; the package's list is used"))
                << testing::PrintToString(mLog->lines);
        }
        // Lets go of the loaded bundles before the next round deletes the folder.
        mFacade->ResetSync();
    }
}

/// The plain bytes of a packed bundle, changed by `aDamage` and stored enciphered again.
void Damage(const fs::path& aBundle, const std::function<void(std::vector<uint8_t>&)>& aDamage) {
    std::ifstream in(aBundle, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The same call with the same arguments works both ways: here it turns the stored bytes into
    // plain ones, and after the damage it enciphers them again.
    Native::BasicEncrypt(bytes, static_cast<int>(bytes.size()), 0);
    aDamage(bytes);
    // The size is taken anew, because aDamage may have shortened the buffer.
    Native::BasicEncrypt(bytes, static_cast<int>(bytes.size()), 0);
    // Truncating matters for a shortened bundle; the old tail would otherwise stay in the file.
    std::ofstream(aBundle, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Offset of the last occurrence of a 4-byte zip signature.
size_t LastSignature(const std::vector<uint8_t>& aBytes, uint8_t aThird, uint8_t aFourth) {
    // Searches backwards, so the first hit is the last occurrence. The index is tested before it
    // is lowered, which lets offset 0 be examined without wrapping round. The buffer must hold at
    // least 4 bytes.
    for (size_t i = aBytes.size() - 4; i-- > 0;)
        if (aBytes[i] == 'P' && aBytes[i + 1] == 'K' && aBytes[i + 2] == aThird && aBytes[i + 3] == aFourth) return i;
    return 0;
}

/// Offset of the stored bytes of the zip entry `aName`.
size_t EntryData(const std::vector<uint8_t>& aBytes, const std::string& aName) {
    // A zip local header has 30 fixed bytes, followed by the name and an extra field; the data
    // comes after both.
    for (size_t i = 0; i + 30 + aName.size() <= aBytes.size(); ++i) {
        if (aBytes[i] != 'P' || aBytes[i + 1] != 'K' || aBytes[i + 2] != 3 || aBytes[i + 3] != 4) continue;
        // Both lengths are 16-bit little-endian. For a header at offset 0, the 14-character name
        // panel.template and no extra field, the data begins at 0 + 30 + 14 + 0 = 44.
        const size_t name = aBytes[i + 26] | aBytes[i + 27] << 8, extra = aBytes[i + 28] | aBytes[i + 29] << 8;
        if (std::string(aBytes.begin() + long(i) + 30, aBytes.begin() + long(i + 30 + name)) == aName)
            return i + 30 + name + extra;
    }
    // Marks the test as failed but lets it run on with offset 0.
    ADD_FAILURE() << "no entry " << aName;
    return 0;
}

// Each round packs anew, damages one bundle and loads panel.template both ways. The codes and log
// lines may differ between the two ways, so the table holds a pair of each.
TEST_F(AssetMgrTest, ADamagedBundleOrAMissingDependencyGivesItsCodeAndLogLine) {
    // panel.template lies in the ui bundle, which depends on the art bundle.
    struct Case {
        std::string name;
        bool dependency;  // damage the art bundle, else the ui bundle
        std::function<void(const fs::path&)> damage;
        LoadErrno async, sync;
        std::string asyncLine, syncLine;  // "%s" stands for the damaged bundle's name
    };
    const Case cases[] = {
        {"cut in half", false,
         [](const fs::path& aFile) { Damage(aFile, [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }); },
         LoadErrno::Unknown, LoadErrno::Unknown, "fatal bundle:%s not load", "fatal load bundle:%s failed"},
        {"a bit flipped in its directory", false,
         [](const fs::path& aFile) {
             // P K 1 2 opens a central directory entry. Adding 2 lands on the third signature
             // byte, and 1 ^ 4 = 5 makes the entry unrecognisable.
             Damage(aFile, [](std::vector<uint8_t>& b) { b[LastSignature(b, 1, 2) + 2] ^= 0x04; });
         },
         LoadErrno::Unknown, LoadErrno::Unknown, "fatal bundle:%s not load", "fatal load bundle:%s failed"},
        // The directory is sound, the entry fails its check: the asset loads as nothing.
        {"a bit flipped in the asset's bytes", false,
         [](const fs::path& aFile) {
             // Changes one bit of the entry's third data byte and leaves its headers as they were,
             // so the damage shows only when the asset itself is read.
             Damage(aFile, [](std::vector<uint8_t>& b) { b[EntryData(b, "panel.template") + 2] ^= 0x20; });
         },
         LoadErrno::Ok, LoadErrno::Unknown, "", "fatal load empty asset:panel.template"},
        {"a missing dependency", true, [](const fs::path& aFile) { fs::remove(aFile); },
         LoadErrno::CreateBundleLoaderFailed, LoadErrno::CreateBundleLoaderFailed,
         "fatal create bundleloader failed. key:%s err:CreateBundleLoaderFailed",
         "warn create bundleloader failed. key:%s err:CreateBundleLoaderFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mRoot / "pkg");
        ASSERT_TRUE(PackTo("pkg", "1.2.3").ok);
        // Init goes before the damage because BundleOf needs the asset list; the bundle file is
        // opened later, by the load.
        mFacade->Init();
        const std::string bundle = BundleOf(c.dependency ? "icons.atlas" : "panel.template");
        c.damage(mRoot / "pkg" / "Bundle" / bundle);
        auto line = [&](std::string aLine) {
            if (size_t at = aLine.find("%s"); at != std::string::npos) aLine.replace(at, 2, bundle);
            return aLine;
        };
        mLog->lines.clear();

        Ref got;
        mFacade->LoadAssetAsync("panel.template", ActionAssetReference([&](Ref aRef) { got = aRef; }), 2);
        ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
        EXPECT_EQ(got->Errno(), c.async);
        EXPECT_EQ(got->Asset(), nullptr) << Text(got);
        // An empty line means that no message is looked for, as in the case that loads as Ok with
        // no object.
        if (!c.asyncLine.empty()) {
            EXPECT_TRUE(mLog->Has(line(c.asyncLine))) << testing::PrintToString(mLog->lines);
        }
        got.reset();
        mFacade->ResetSync();  // the synchronous load opens the bundle afresh
        mFacade->Init();

        mLog->lines.clear();
        auto sync = mFacade->LoadAssetSync("panel.template", 2);
        EXPECT_EQ(sync->Errno(), c.sync);
        EXPECT_EQ(sync->Asset(), nullptr);
        EXPECT_TRUE(mLog->Has(line(c.syncLine))) << testing::PrintToString(mLog->lines);
        // The sound bundles still serve.
        EXPECT_EQ(Text(mFacade->LoadAssetSync("Game/Game.js", 2)), "export default 1");
        mFacade->ResetSync();
    }
}

/// Lowers the soft limit of open descriptors for the test's length.
class DescriptorLimit {
public:
    // Changes only the soft limit and keeps the hard one, so the destructor can raise the soft
    // limit again without special rights.
    explicit DescriptorLimit(rlim_t aLimit) {
        getrlimit(RLIMIT_NOFILE, &mSaved);
        rlimit low = mSaved;
        low.rlim_cur = aLimit;
        mSet = setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &mSaved); }
    // Tells the test whether the lower limit took hold; without it the test would prove nothing.
    bool mSet = false;

private:
    rlimit mSaved{};
};

// Keeps far more bundles loaded than the process may have files open, so descriptors have to be
// given back and reopened while the bundles stay usable.
TEST_F(AssetMgrTest, TwoThousandBundlesLoadAndStayReadableUnderADescriptorLimitOf256) {
    constexpr int kBundles = 2000;
    for (int i = 0; i < kBundles; ++i) {
        const std::string n = std::to_string(i);
        Put("bundles/b" + n + "/item" + n, "item " + n);
        Put("bundles/b" + n + "/more" + n, "more " + n);
    }
    fs::remove_all(mRoot / "pkg");
    ASSERT_TRUE(PackTo("pkg", "1.2.3").ok);
    mFacade->Init();
    // Lowered only after packing and Init, so that just the loads run under it. As a local object
    // it restores the limit before TearDown.
    DescriptorLimit limit(256);
    ASSERT_TRUE(limit.mSet);

    // Every bundle stays loaded, and so keeps its file, while its asset is referenced.
    std::vector<Ref> refs(kBundles);
    int done = 0;
    for (int i = 0; i < kBundles; ++i)
        mFacade->LoadAssetAsync("item" + std::to_string(i), ActionAssetReference([&, i](Ref aRef) {
                                    // i is captured by value, because the callback runs after the
                                    // loop has moved on. The slot ties each result to its item in
                                    // whatever order the loads finish.
                                    refs[size_t(i)] = aRef;
                                    ++done;
                                }),
                                2);
    ASSERT_TRUE(FramesUntil([&] { return done == kBundles; })) << done;
    for (int i = 0; i < kBundles; ++i) {
        ASSERT_EQ(refs[size_t(i)]->Errno(), LoadErrno::Ok) << i;
        ASSERT_EQ(Text(refs[size_t(i)]), "item " + std::to_string(i));
    }
    // One record for each item's bundle: none was dropped to save descriptors, and no other bundle
    // was loaded.
    EXPECT_EQ(mFacade->RuntimeResStore()->BundleRecordCount(), kBundles);
    // The limit was met: the native files were given back and the open tried again.
    EXPECT_TRUE(std::any_of(mLog->lines.begin(), mLog->lines.end(),
                            [](const std::string& aLine) { return aLine.ends_with(" after close all file"); }));
    // A further asset of a loaded bundle is read through the bundle's kept file.
    for (int i = 0; i < kBundles; i += 97) {
        auto more = mFacade->LoadAssetSync("more" + std::to_string(i), 2);
        ASSERT_EQ(Text(more), "more " + std::to_string(i)) << i;
    }
}

TEST(AssetVersion, CompareVersion) {
    struct Case {
        const char *a, *b;
        int result;
    } cases[] = {{"1.10.0", "1.9.0", 1},
                 {"1.2.0", "1.02.0", 1},
                 {"1.2", "1.2.3", 0},
                 {"1.2.3", "1.2.4", -1},
                 {"2.0.0", "2.0.0", 0}};
    for (auto& c : cases) EXPECT_EQ(Framework::AssetMgr::CompareVersion(c.a, c.b), c.result) << c.a << " " << c.b;
}

// A new pool is switched off: Restore clears the object but does not keep it. The test still holds
// a, so a new object cannot turn up at the same address and upset the comparison.
TEST(AssetPool, SwitchedOffItMakesNewObjectsAndStillRecyclesSwitchedOnItKeepsUpToItsSize) {
    ObjectPool<ReturnAssetInfo> pool(128);
    auto a = pool.Get();
    a->RuntimeAssetKey = "x";
    pool.Restore(a);
    EXPECT_TRUE(a->RuntimeAssetKey.empty());
    EXPECT_EQ(pool.FreeCount(), 0);
    EXPECT_NE(pool.Get(), a);
    pool.Enable(true);
    std::vector<std::shared_ptr<ReturnAssetInfo>> made;
    // Two more than the pool's size of 128, so the last two are turned away.
    for (int i = 0; i < 130; ++i) made.push_back(std::make_shared<ReturnAssetInfo>());
    for (auto& object : made) pool.Restore(object);
    EXPECT_EQ(pool.FreeCount(), 128);
    // The object kept last comes out first: index 127, since 128 and 129 were not kept.
    EXPECT_EQ(pool.Get(), made[127]);
    pool.Restore(nullptr);
    // The Get above took one of the 128, and restoring null adds nothing.
    EXPECT_EQ(pool.FreeCount(), 127);
}

TEST(AssetStream, AReadPastTheBufferThrowsAndASecondRecycleIsLoggedOnce) {
    CapturedLog log;
    BundleFileStream stream;
    std::vector<uint8_t> buffer(4);
    try {
        // Offset 2 plus count 3 reaches 5, past the 4 bytes of the buffer. The stream was not
        // opened either, but the range is what gets reported.
        stream.Read(buffer, 2, 3);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "buffer length:4 not enought, offset:2 count:3");
    }
    EXPECT_FALSE(stream.OpenFile("/nonexistent/file.bundle", true, false, false));
    stream.Recycle();
    stream.Recycle();
    // Counts over both Recycle calls, which together give a single line.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "fatal Recycle twice or not init"), 1);
}

TEST(AssetParse, LoadKeys) {
    struct Case {
        const char* key;
        const char* asset;
        // nullopt means a key without brackets, while an empty string means empty brackets,
        // "a/b[]". The two are kept apart.
        std::optional<std::string> sub;
        bool bad;  // logged as a bad key
    } cases[] = {{"a/b[c]", "a/b", "c", false},        {"a/b[]", "a/b", "", false},
                 {"a/b]", "a/b]", std::nullopt, true}, {"a[b]c]", "a", "b]c", false},
                 {"a/b", "a/b", std::nullopt, false},  {"", "", std::nullopt, true}};
    for (auto& c : cases) {
        // A new capture for each key keeps one key's error from being counted for the next.
        CapturedLog log;
        std::string asset;
        std::optional<std::string> sub;
        // The name ends at the first opening bracket, and the sub-asset runs to the closing one at
        // the end: a[b]c] gives "a" and "b]c". A stray closing bracket leaves the whole key as the
        // name and is logged, as is an empty key.
        AssetMgr::ParseAssetKey(c.key, asset, sub);
        EXPECT_EQ(asset, c.asset) << c.key;
        EXPECT_EQ(sub, c.sub) << c.key;
        const std::string prefix = std::string("fatal ParseAssetKey Error LoadAssetKey:") + c.key + " \n ";
        const bool logged = std::any_of(log.lines.begin(), log.lines.end(),
                                        [&](const std::string& aLine) { return aLine.starts_with(prefix); });
        EXPECT_EQ(logged, c.bad) << c.key;
    }
}

}  // namespace
}  // namespace Quorvalin::AssetManager
