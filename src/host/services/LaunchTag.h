#pragma once

namespace Quorvalin::Game::SDK {

/// The start-up stages that send an analytics record once per process; each is sent under its own
/// name with an empty extension (PlatformWrap::SendLaunchTag).
enum class LaunchTag {
    EngineAwake,       ///< the application component is created
    EngineStart,       ///< its first frame
    EngineDelayStart,  ///< the delayed start-up stage begins
    AssetMgrInitEnd,   ///< the asset manager is set up
    GuiInitEnd,        ///< the UI toolkit is set up
    JSInitStart,       ///< the script environment starts
};

}  // namespace Quorvalin::Game::SDK
