/*
 * Checks the choice of JIT-less mode, the MD5 digest given to scripts, and the loading of script
 * modules. The first two are tables of inputs and results. For the loader, a test writes modules
 * into a temporary folder, packs them and points the asset facade at the package; a ScriptLoader
 * is never handed the facade, yet it reads through it. Modules therefore have to be written before
 * the pack, and a module added later needs a reset of the facade and another pack.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <optional>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Packer.h"
#include "ScriptTestSupport.h"
#include "TempFolder.h"
#include "host/app/JsGlobalState.h"
#include "host/app/ScriptLoader.h"
#include "host/app/ScriptUtils.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/core/EncryptHelper.h"
#include "host/settings/ScriptConfig.h"

namespace Quorvalin::Framework::Testing {
namespace {

namespace fs = std::filesystem;

TEST(JitlessChoice, FollowsTheSettingsAndTheDeviceInformationExactly) {
    struct Case {
        bool disable, emulator, emulator64;
        const char* deviceInfo;
        bool jitless;
    };
    // Each switch has its own condition. The first is enough alone, the second needs DeviceType
    // "1", and the 64-bit one needs DeviceType "1" together with ARM64, so either "0" or x86 turns
    // it down. The last row meets both device conditions with no switch set and stays off.
    const Case cases[] = {
        {true, false, false, R"({"DeviceType":"0"})", true},  // the inverted name: set means JIT-less
        {false, false, true, R"({"DeviceType":"1","LibraryArch":"ARM64"})", true},
        {false, false, true, R"({"DeviceType":"0","LibraryArch":"ARM64"})", false},
        {false, false, true, R"({"DeviceType":"1","LibraryArch":"x86"})", false},
        {false, true, false, R"({"DeviceType":"1"})", true},
        {false, true, false, R"({"DeviceType": "1"})", false},  // plain substring tests: no spaces
        {false, false, false, R"({"DeviceType":"1","LibraryArch":"ARM64"})", false},
    };
    for (const Case& c : cases) {
        Game::ScriptConfig config;
        config.DisableJitlessOnAndroid = c.disable;
        config.JitlessOnAndoidEmulator = c.emulator;
        config.JitlessOnAndoidEmulator64 = c.emulator64;
        EXPECT_EQ(JsIntegration::JsGlobalState::ChooseJitless(config, c.deviceInfo), c.jitless) << c.deviceInfo;
    }
}

TEST(ScriptUtilsDigest, IsLowerCaseHexMd5AlsoOfNothing) {
    // No bytes still give a full digest of 32 digits, not an empty string.
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [input, digest] : cases) {
        const std::vector<uint8_t> bytes(input.begin(), input.end());
        EXPECT_EQ(ScriptUtils::ComputeMD5(bytes), digest) << input;
        // The overload for script buffers has to agree with the one for byte vectors, also for a
        // buffer of length zero.
        EXPECT_EQ(ScriptUtils::ComputeMD5(ScriptUtils::ToArrayBuffer(bytes)), ScriptUtils::ComputeMD5(bytes));
    }
}

/// Script modules written by the test into a content folder, packed, and served by the asset facade.
class ScriptLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        mTemp.emplace("qv-loader-");
        mFolder = mTemp->Path();
    }
    // The order matters: the facade is reset and released and the singleton destroyed while the
    // package still exists, and only then is the folder deleted. The facade is null when a test
    // stopped before packing.
    void TearDown() override {
        if (mFacade) mFacade->ResetSync();
        mFacade.reset();
        AssetMgr::DestroyInstance();
        mTemp.reset();
    }
    void Module(const std::string& aPath, const std::string& aText) {
        const fs::path file = mFolder / "content/bundles/scripts" / aPath;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, since tests compare lengths and exact text.
        std::ofstream(file, std::ios::binary) << aText;
    }
    /// Packs the content and makes the facade read the package's list.
    void Pack(bool aEncipherScripts) {
        const auto packed = Quorvalin::Pack::Pack(
            {(mFolder / "content").string(), (mFolder / "pkg").string(), "1.0.0", "", aEncipherScripts, ""});
        ASSERT_TRUE(packed.ok);
        // The package folder and the three roots are set before Init, which reads the list through
        // them. The fixture puts nothing under the hotfix root, so modules come from the shipped
        // package.
        AssetManager::Native::Init((mFolder / "pkg").string());
        AssetMgr::CreateInstance("AssetMgr");
        mFacade = AssetMgr::Instance();
        mFacade->ResShippedRoot = (mFolder / "pkg").string() + "/";
        mFacade->ResShippedRootRelStream = "";
        mFacade->ResHotfixRoot = (mFolder / "data/res").string() + "/";
        mFacade->Init();
    }

    fs::path mFolder;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mFolder
    std::shared_ptr<AssetMgr> mFacade;
};

TEST_F(ScriptLoaderTest, EncipheredModulesReadAsPlainTextPaddedWithLineFeeds) {
    const std::string plain = "exports.x = 1;";
    Module("Game/Game.js", plain);
    Pack(true);
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    // The expected package content, made with the same cipher: a loader that does not decipher
    // must return exactly these bytes, and one that does must return text of the same length.
    const std::vector<uint8_t> stored = EncryptHelper::EncryptCodeStr(bytes);
    std::string debugPath = "stale";
    const auto asStored = ScriptLoader(false, "", false).ReadFile("Game/Game.js", debugPath);
    ASSERT_TRUE(asStored.has_value());
    EXPECT_EQ(*asStored, std::string(stored.begin(), stored.end()));
    // A value that is not empty shows that ReadFile clears the path itself and does not just leave
    // it alone.
    debugPath = "stale";
    const auto text = ScriptLoader(true, "", false).ReadFile("Game/Game.js", debugPath);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(debugPath, "");
    EXPECT_EQ(text->size(), stored.size());
    EXPECT_EQ(text->substr(0, plain.size()), plain);
    // Looks for anything but a line feed after the 14 characters of the module. Without padding
    // the search starts at the end and passes as well.
    EXPECT_EQ(text->find_first_not_of('\n', plain.size()), std::string::npos);
}

TEST_F(ScriptLoaderTest, ScriptsMakeALoaderOfTheirOwnAndReadModulesThroughIt) {
    Module("Game/Game.js", "exports.x = 1;");
    Pack(false);
    Engine::Testing::ScriptsBeside scripts;
    // join() writes a null or undefined item as nothing, so the gap after 14 and the end after the
    // last comma are the two missing modules. The 14 is the byte length of the module.
    EXPECT_EQ(scripts.Eval("const F = require('host').Quorvalin.Framework;"
                           "const loader = new F.ScriptLoader(false, null, false); const where = { value: 'stale' };"
                           "const text = loader.ReadFile('Game/Game.js', where);"
                           "[loader.FileExists('Game/Game.js'), text, where.value === '',"
                           " loader.ReadFileBytes('Game/Game.js', where).length, loader.ReadFile('Game/No.js', where),"
                           " F.ScriptLoader.StockModule('scripthost/native.js').includes('native modules'),"
                           " F.ScriptLoader.StockModule('Game/No.js')].join()"),
              "true,exports.x = 1;,true,14,,true,");
}

TEST_F(ScriptLoaderTest, ModulesAreThoseOfTheAssetListAndStockModulesServeUnlessTheGameBringsItsOwn) {
    Module("Game/Game.js", "exports.x = 1;");
    Pack(false);
    ScriptLoader loader(false, "", false);
    std::string debugPath;
    EXPECT_TRUE(loader.FileExists("Game/Game.js"));
    EXPECT_EQ(*loader.ReadFile("Game/Game.js", debugPath), "exports.x = 1;");
    EXPECT_FALSE(loader.FileExists("Game/Missing.js"));
    EXPECT_FALSE(loader.ReadFile("Game/Missing.js", debugPath).has_value());
    EXPECT_TRUE(loader.FileExists("scripthost/native.js"));
    EXPECT_NE(loader.ReadFile("scripthost/native.js", debugPath)->find("native modules"), std::string::npos);

    // The same loader object is used after the second pack, so it must find the new facade and
    // hold no earlier answer about the stock module.
    Module("scripthost/native.js", "//own");
    mFacade->ResetSync();
    Pack(false);
    EXPECT_TRUE(loader.FileExists("scripthost/native.js"));
    EXPECT_EQ(*loader.ReadFile("scripthost/native.js", debugPath), "//own");
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
