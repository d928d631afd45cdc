/*
 * Holds the process-wide parts of AppConfig: the path resolver, the one-time registration of
 * static sections and the load itself. The constructor makes a section object for each field and
 * then runs InitOnLaunch, so the sections are known before the first file is bound. A resolver has
 * to be installed before Load to have an effect.
 */
#include "host/settings/AppConfig.h"

#include "base/TypeInfo.h"
#include "host/core/log/Log.h"
#include "host/core/settings/IniConfig.h"

namespace Quorvalin::Game {

namespace {

// The function-local static is built on first use, so installing a resolver does not depend on
// initialisation order between source files.
AppConfig::ResFileResolver& Resolver() {
    static AppConfig::ResFileResolver resolver;
    return resolver;
}

}  // namespace

const std::string AppConfig::AppConfigFileName = "AppSetting.ini";
const std::string AppConfig::AppConfigEditorFileName = "AppSettingEditor.ini";
bool AppConfig::initStatic = false;

void AppConfig::SetResFileResolver(ResFileResolver aResolver) { Resolver() = std::move(aResolver); }

AppConfig::AppConfig()
    : mStartConf(std::make_shared<Game::StartConfig>()),
      mNetConf(std::make_shared<Game::NetConfig>()),
      mUtilsConf(std::make_shared<Game::UtilsConfig>()),
      mVersionInfo(std::make_shared<Game::VersionInfo>()),
      mScriptConfig(std::make_shared<Game::ScriptConfig>()),
      mGuiConfig(std::make_shared<Game::GuiConfig>()),
      mAudioConfig(std::make_shared<Game::AudioConfig>()),
      mAssetConf(std::make_shared<Game::AssetConfig>()),
      mViewConf(std::make_shared<Game::ViewConfig>()) {
    InitOnLaunch();
}

void AppConfig::InitOnLaunch() {
    if (initStatic) return;
    // Set before the lookups: a type not yet registered at this moment is skipped and not tried
    // again.
    initStatic = true;
    // By registered name: both classes live in folders above this one.
    auto& config = Framework::Config::IniConfig::Instance();
    if (const Engine::TypeInfo* log = Engine::TypeRegistry::Find("Quorvalin.Framework.Log"))
        config.AddType("Log", *log);
    if (const Engine::TypeInfo* assets = Engine::TypeRegistry::Find("Quorvalin.Framework.AssetMgr"))
        config.AddType("AssetMgr", *assets);
}

void AppConfig::Load() {
    bool isHotfix = false;
    // Without a resolver the path is plain "AppSetting.ini" and isHotfix stays false.
    std::string path = Resolver() ? Resolver()("app_config", AppConfigFileName, isHotfix) : AppConfigFileName;
    Framework::Config::IniConfig::Instance().LoadIniConfig(Instance(), path, !isHotfix);
    Framework::Log::Info("Load AppConfig Finish. path:" + path);
}

}  // namespace Quorvalin::Game
