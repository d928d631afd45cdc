#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/app/GameContent.h"
#include "host/app/JsGlobalState.h"
#include "host/app/ScriptLoader.h"
#include "host/app/ScriptUtils.h"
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
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& [input, digest] : cases) {
        const std::vector<uint8_t> bytes(input.begin(), input.end());
        EXPECT_EQ(ScriptUtils::ComputeMD5(bytes), digest) << input;
        EXPECT_EQ(ScriptUtils::ComputeMD5(ScriptUtils::ToArrayBuffer(bytes)), ScriptUtils::ComputeMD5(bytes));
    }
}

/// A package folder with script modules written by the test.
class ScriptLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        mFolder = fs::temp_directory_path() / ("qv-loader-" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        mContent = std::make_shared<Game::PackageFolderContent>(mFolder, fs::path());
    }
    void TearDown() override { fs::remove_all(mFolder); }
    void Module(const std::string& aPath, const std::vector<uint8_t>& aBytes) {
        const fs::path file = mFolder / "bundles/scripts" / aPath;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    }

    fs::path mFolder;
    std::shared_ptr<Game::PackageFolderContent> mContent;
};

TEST_F(ScriptLoaderTest, EncipheredModulesReadAsPlainTextPaddedWithLineFeeds) {
    const std::string plain = "exports.x = 1;";
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    const std::vector<uint8_t> stored = EncryptHelper::EncryptCodeStr(bytes);
    Module("Game/Game.js", stored);
    ScriptLoader loader(true, "", false, mContent);
    std::string debugPath = "stale";
    const auto text = loader.ReadFile("Game/Game.js", debugPath);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(debugPath, "");
    EXPECT_EQ(text->size(), stored.size());
    EXPECT_EQ(text->substr(0, plain.size()), plain);
    EXPECT_EQ(text->find_first_not_of('\n', plain.size()), std::string::npos);
}

TEST_F(ScriptLoaderTest, StockModulesServeUnlessTheGameBringsItsOwnAndPathsStayInside) {
    ScriptLoader loader(false, "", false, mContent);
    std::string debugPath;
    EXPECT_TRUE(loader.FileExists("scripthost/native.js"));
    EXPECT_NE(loader.ReadFile("scripthost/native.js", debugPath)->find("native modules"), std::string::npos);
    Module("scripthost/native.js", {'/', '/', 'o', 'w', 'n'});
    EXPECT_EQ(*loader.ReadFile("scripthost/native.js", debugPath), "//own");
    Module("../outside.js", {'x'});
    EXPECT_FALSE(loader.FileExists("../outside.js"));
    EXPECT_FALSE(loader.ReadFile("Game/../../outside.js", debugPath).has_value());
    EXPECT_FALSE(loader.FileExists("Game/Missing.js"));
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
