/*
 * Checks how an ini file reaches the application settings: the defaults, the release rule for
 * versions, and loading, reloading and failing to load. The fixture's resolver sends
 * AppConfig::Load to a file in a temporary folder, and LogCapture counts the messages the load
 * leaves behind. Tests of the defaults build their own AppConfig, while the loading tests share
 * AppConfig::Instance(), whose values outlive a test. They therefore set or read first whatever
 * value they compare.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "host/core/log/Log.h"
#include "host/core/settings/IniConfig.h"
#include "host/settings/AppConfig.h"

namespace Quorvalin::Game {
namespace {

using Framework::Log;
using Tests::LogCapture;
using Tests::TempDir;

class AppConfigLoad : public testing::Test {
protected:
    void SetUp() override {
        // Joins type and name with a dash, so the type app_config and the name AppSetting.ini
        // become the file name that Load writes. The two must stay in step.
        AppConfig::SetResFileResolver([this](const std::string& aType, const std::string& aName, bool& aIsHotfix) {
            aIsHotfix = true;
            return mDir / (aType + "-" + aName);
        });
    }
    // The resolver captures this fixture, so it must not stay installed after the test.
    void TearDown() override { AppConfig::SetResFileResolver(nullptr); }

    void Load(const std::string& aText) {
        mDir.Write("app_config-AppSetting.ini", aText);
        AppConfig::Load();
    }

    TempDir mDir;
    LogCapture mLog;
};

TEST(AppConfig, SectionsStartWithTheirDefaults) {
    auto config = std::make_shared<AppConfig>();
    EXPECT_EQ(config->StartConf()->TargetFramerate(), 30);
    EXPECT_FALSE(config->StartConf()->EnableConsole());
    EXPECT_EQ(config->NetConf()->ConnectTimeout(), 3000);
    EXPECT_EQ(config->NetConf()->MaxReceivePackageNumOneFrame(), 1000);
    EXPECT_EQ(config->VersionInfo()->AppVersion(), "0.0.0");
    EXPECT_EQ(config->ScriptConfig()->DebugPort, -1);
    EXPECT_EQ(config->ScriptConfig()->ModuleResolverByBufferSize, -1);
    EXPECT_FALSE(config->ScriptConfig()->UseEncryptFile);
    EXPECT_EQ(config->UtilsConf()->VelkorPort(), 0);
}

TEST(AppConfig, ReleaseVersionsStartWithRcOrHoldUnderscoreRc) {
    struct Case {
        const char* version;
        bool release;
    };
    // Only rc at the very start or _rc counts: 1.2.0-rc has a dash before it and xrc has a letter,
    // so neither is a release.
    const Case cases[] = {
        {"rc1.2.0", true}, {"1.2.0_rc3", true}, {"1.2.0-rc", false}, {"1.2.0", false}, {"xrc", false}};
    TempDir dir;
    for (const Case& c : cases) {
        auto config = std::make_shared<AppConfig>();
        Framework::Config::IniConfig::Instance().LoadIniConfig(
            *config, dir.Write("v.ini", std::string("[VersionInfo]\nAppVersion = ") + c.version + "\n"), false);
        EXPECT_EQ(config->VersionInfo()->AppVersion(), c.version);
        EXPECT_EQ(config->VersionInfo()->IsRelease(), c.release) << c.version;
    }
}

TEST_F(AppConfigLoad, TheFileFillsTheSectionsAndTheStaticLogSettings) {
    // Taken before the load, so the comparison below can tell a filled section from a replaced
    // one.
    auto start = AppConfig::Instance().StartConf();
    Load(
        "[StartConf]\n"
        "TargetFramerate = 60\n"
        "EnableConsole = 1\n"
        "[NetConf]\n"
        "ConnectTimeout = 1500\n"
        "[ScriptConfig]\n"
        "UseEncryptFile = 1\n"
        "EditorRootPath = Scripts/Out\n"
        "[AssetConf]\n"
        "DisposeAssetAssetComponent = 1\n"
        "AssetBundleUnloadDelay = 0.5\n"
        "[AudioConfig]\n"
        "Volume = 3\n"
        "[static Log]\n"
        "OutputLevel = 2\n"
        "LogServerUrl = http://logs.invalid\n");
    AppConfig& config = AppConfig::Instance();
    EXPECT_EQ(config.StartConf(), start) << "the binder fills the section objects, it does not replace them";
    EXPECT_EQ(config.StartConf()->TargetFramerate(), 60);
    EXPECT_TRUE(config.StartConf()->EnableConsole());
    EXPECT_EQ(config.NetConf()->ConnectTimeout(), 1500) << "a property without a setter still binds";
    EXPECT_TRUE(config.ScriptConfig()->UseEncryptFile);
    EXPECT_EQ(config.ScriptConfig()->EditorRootPath, "Scripts/Out");
    EXPECT_TRUE(config.AssetConf()->DisposeAssetAssetComponent());
    EXPECT_FLOAT_EQ(config.AssetConf()->AssetBundleUnloadDelay(), 0.5f);
    EXPECT_EQ(Log::OutputLevel(), Log::LogLevel::Warn);
    EXPECT_EQ(Log::LogServerUrl(), "http://logs.invalid");
    // An unknown key costs one log line and does not stop the load: the static Log section after
    // it still takes effect.
    EXPECT_EQ(mLog.Count("Undefined config name: Volume"), 1);
    EXPECT_EQ(mLog.Count("Load AppConfig Finish."), 0) << "Info is below the level the file set";
}

TEST_F(AppConfigLoad, AReloadKeepsWhatTheFileNoLongerNames) {
    Load("[StartConf]\nTargetFramerate = 45\n[NetConf]\nSendTimeout = 7\n");
    Load("[NetConf]\nSendTimeout = 8\n");
    EXPECT_EQ(mLog.Count("Load AppConfig Finish. path:" + (mDir / "app_config-AppSetting.ini")), 2);
    // The second file has no StartConf section, so 45 must come from the first load.
    EXPECT_EQ(AppConfig::Instance().StartConf()->TargetFramerate(), 45);
    EXPECT_EQ(AppConfig::Instance().NetConf()->SendTimeout(), 8);
}

TEST_F(AppConfigLoad, AMissingFileLeavesEveryValueAndIsReported) {
    // Without a resolver the bare name AppSetting.ini is opened, which is why the messages below
    // carry no folder.
    AppConfig::SetResFileResolver(nullptr);
    int before = AppConfig::Instance().StartConf()->TargetFramerate();
    AppConfig::Load();
    EXPECT_EQ(AppConfig::Instance().StartConf()->TargetFramerate(), before);
    EXPECT_EQ(mLog.Count("INIHelper: Load File : AppSetting.ini Failed!"), 1);
    // The finishing message is logged even when the file could not be read.
    EXPECT_EQ(mLog.Count("Load AppConfig Finish. path:AppSetting.ini"), 1);
}

}  // namespace
}  // namespace Quorvalin::Game
