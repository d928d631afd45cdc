#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Markers.h"
#include "host/core/util/Singleton.h"
#include "host/settings/AssetConfig.h"
#include "host/settings/AudioConfig.h"
#include "host/settings/GuiConfig.h"
#include "host/settings/NetConfig.h"
#include "host/settings/ScriptConfig.h"
#include "host/settings/StartConfig.h"
#include "host/settings/UtilsConfig.h"
#include "host/settings/VersionInfo.h"
#include "host/settings/ViewConfig.h"

namespace Quorvalin::Game {

/// The host's settings, bound from the settings file "AppSetting.ini".
///
/// Each section of the file fills the section object of its name; a key the file does not name
/// keeps its value, so a restart that reads the file again keeps what an earlier load gave. The
/// section objects live as long as the settings object. Main thread only.
class AppConfig : public Framework::Singleton<AppConfig> {
public:
    static const std::string AppConfigFileName;
    static const std::string AppConfigEditorFileName;

    /// Finds a loose file of the package by resource type and name: the path, and whether it is
    /// the hot-fix copy. The asset facade installs it at start-up.
    using ResFileResolver =
        std::function<std::string(const std::string& aType, const std::string& aName, bool& aIsHotfix)>;
    QV_NO_SCRIPT static void SetResFileResolver(ResFileResolver aResolver);

    AppConfig();

    QV_PROPERTY std::shared_ptr<Game::StartConfig> StartConf() const { return mStartConf; }
    QV_PROPERTY void StartConf(std::shared_ptr<Game::StartConfig> aValue) { mStartConf = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::NetConfig> NetConf() const { return mNetConf; }
    QV_PROPERTY void NetConf(std::shared_ptr<Game::NetConfig> aValue) { mNetConf = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::UtilsConfig> UtilsConf() const { return mUtilsConf; }
    QV_PROPERTY void UtilsConf(std::shared_ptr<Game::UtilsConfig> aValue) { mUtilsConf = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::VersionInfo> VersionInfo() const { return mVersionInfo; }
    QV_PROPERTY void VersionInfo(std::shared_ptr<Game::VersionInfo> aValue) { mVersionInfo = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::ScriptConfig> ScriptConfig() const { return mScriptConfig; }
    QV_PROPERTY void ScriptConfig(std::shared_ptr<Game::ScriptConfig> aValue) { mScriptConfig = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::GuiConfig> GuiConfig() const { return mGuiConfig; }
    QV_PROPERTY void GuiConfig(std::shared_ptr<Game::GuiConfig> aValue) { mGuiConfig = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::AudioConfig> AudioConfig() const { return mAudioConfig; }
    QV_PROPERTY void AudioConfig(std::shared_ptr<Game::AudioConfig> aValue) { mAudioConfig = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::AssetConfig> AssetConf() const { return mAssetConf; }
    QV_PROPERTY void AssetConf(std::shared_ptr<Game::AssetConfig> aValue) { mAssetConf = std::move(aValue); }
    QV_PROPERTY std::shared_ptr<Game::ViewConfig> ViewConf() const { return mViewConf; }
    QV_PROPERTY void ViewConf(std::shared_ptr<Game::ViewConfig> aValue) { mViewConf = std::move(aValue); }

    /// Once per process: registers the static sections "static Log" (the class Log) and
    /// "static AssetMgr" (the asset facade), as far as they are registered types.
    static void InitOnLaunch();
    /// Reads the settings file (the hot-fix copy first) and binds it onto the instance.
    static void Load();

private:
    static bool initStatic;

    std::shared_ptr<Game::StartConfig> mStartConf;
    std::shared_ptr<Game::NetConfig> mNetConf;
    std::shared_ptr<Game::UtilsConfig> mUtilsConf;
    std::shared_ptr<Game::VersionInfo> mVersionInfo;
    std::shared_ptr<Game::ScriptConfig> mScriptConfig;
    std::shared_ptr<Game::GuiConfig> mGuiConfig;
    std::shared_ptr<Game::AudioConfig> mAudioConfig;
    std::shared_ptr<Game::AssetConfig> mAssetConf;
    std::shared_ptr<Game::ViewConfig> mViewConf;
};

}  // namespace Quorvalin::Game
