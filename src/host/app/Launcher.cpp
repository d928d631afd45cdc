#include "host/app/Launcher.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include "base/Dispatch.h"
#include "base/Error.h"
#include "host/app/App.h"
#include "host/app/JsGlobalState.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/assets/facade/AssetPackManager.h"
#include "host/assets/list/AssetList.h"
#include "host/assets/provider/FileUtils.h"
#include "host/core/paths/EnvPath.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/web/CurlTransfer.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/sound/SoundInitializer.h"

namespace Quorvalin::Game {
namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t gQuitRequested = 0;

int NothingToStart(const std::string& aWhy) {
    std::fprintf(stderr, "quorvalin: nothing to start: %s\n", aWhy.c_str());
    return 2;
}

/// The start scene: one persistent object with the application component, which starts the rest,
/// and the sound initializer, which the sound manager enables.
/// Scene "Main", which the restart entries load, is empty unless the game registered its own.
void LoadStartScene() {
    if (!Engine::SceneManager::HasScene(App::MainSceneName))
        Engine::SceneManager::RegisterScene(App::MainSceneName, R"({"objects": []})");
    Engine::SceneManager::RegisterScene("Start",
                                        R"({"objects": [{"name": "App", "components": [{"type": "Quorvalin.Game.App"},
                                                        {"type": "Sound.SoundInitializer"}]}]})");
    Engine::SceneManager::LoadScene("Start");
}

constexpr const char* kEntryModule = "Game/Game.js";

/// True when the package's asset list, read through the native file system (from the asset pack
/// when `aInPack`), lists the entry module.
bool ListsEntryModule(bool aInPack) {
    const int file = AssetManager::Native::OpenLocalFile(Framework::AssetMgr::ASSET_LIST_FILE, 0, false, true, aInPack);
    if (file <= 0) return false;
    const int size = AssetManager::Native::FileSizeLocalFile(file);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)));
    const int read = size > 0 ? AssetManager::Native::ReadLocalFile(file, bytes.data(), 0, size) : 0;
    AssetManager::Native::CloseLocalFile(file);
    if (read != size) return false;
    AssetManager::ResourceProvider::AssetList list;
    return list.Init(std::string(bytes.begin(), bytes.end())) && list.Load() && list.IsAssetExist(kEntryModule);
}

}  // namespace

void Launcher::RequestQuit() { gQuitRequested = 1; }

int Launcher::Run(const LaunchOptions& aOptions) {
    if (!std::regex_match(aOptions.size, std::regex(R"([1-9][0-9]{0,4}x[1-9][0-9]{0,4})")))
        return NothingToStart("--size takes WIDTHxHEIGHT, not " + aOptions.size);
    std::error_code error;
    if (aOptions.package.empty() || !fs::exists(aOptions.package, error))
        return NothingToStart("there is no package at " + aOptions.package);
    const std::string package = fs::absolute(aOptions.package).lexically_normal().string();
    // A packed folder, or a zip with that folder under assets/: the native file system sees into both.
    // It is the maker's native library, installed beside the program; without it nothing can start.
    try {
        AssetManager::Native::Init(package);
    } catch (const Engine::Error& e) {
        return NothingToStart(e.what());
    }
    // An App Bundle package holds only its marker: its files lie in the installed asset pack.
    const bool inPack = AssetManager::FileUtils::IsFileExist("AndroidAppBundle", true);
    if (inPack) {
        std::optional<std::string> archive;
        try {
            archive = AssetPackManager().GetAssetLocation("respack", Framework::AssetMgr::ASSET_LIST_FILE);
        } catch (const Engine::Error&) {
            return NothingToStart(aOptions.package + " is an App Bundle package, and the platform has no asset packs");
        }
        if (!archive || AssetManager::Native::SetObbPathForFileSystem(*archive, "assets/") != 0 ||
            AssetManager::Native::IsFileExistInObb(Framework::AssetMgr::ASSET_LIST_FILE) == 0)
            return NothingToStart(
                aOptions.package + " is an App Bundle package, and its asset pack respack is " +
                (archive ? *archive + ", with no " + Framework::AssetMgr::ASSET_LIST_FILE + " under assets/"
                         : std::string("not installed")));
    } else if (!AssetManager::FileUtils::IsFileExist(Framework::AssetMgr::ASSET_LIST_FILE, true)) {
        return NothingToStart(aOptions.package + " is not a packed game: no " + Framework::AssetMgr::ASSET_LIST_FILE +
                              (fs::is_directory(package, error) ? " at its top" : " under assets/"));
    }
    if (!ListsEntryModule(inPack))
        return NothingToStart(aOptions.package + " has no entry module: its " + Framework::AssetMgr::ASSET_LIST_FILE +
                              " lists no " + kEntryModule);
    fs::create_directories(aOptions.data, error);
    if (error) return NothingToStart("cannot make the data folder " + aOptions.data + ": " + error.message());

    const auto cross = aOptions.size.find('x');
    const int width = std::stoi(aOptions.size.substr(0, cross));
    const int height = std::stoi(aOptions.size.substr(cross + 1));

    Engine::MainThread::Adopt();
    // A window when there is a display and --headless is not given; otherwise the offscreen surface.
    if (!Engine::GraphicsDevice::Open(width, height, aOptions.headless) && !aOptions.screenshot.empty())
        return NothingToStart("no graphics device to draw " + aOptions.screenshot + " with");
    Engine::Input::Install();
    Engine::Application::DataPath(fs::absolute(aOptions.data).string());
    // What the game stored in an earlier run (the hot-fix record among others) is read back here.
    Engine::Preferences::Open(Engine::Application::DataPath());
    if (aOptions.fixedDelta > 0) Engine::FrameLoop::FixedFrameDelta(aOptions.fixedDelta);
    Framework::Enviornment::EnvPath::SetPackageRoot(package);
    // A run without a window has nobody to hear it: its sound is mixed and dropped.
    if (aOptions.headless || !std::getenv("DISPLAY"))
        Sound::SoundInitializer::DefaultOutput = Sound::SoundOutput::Silent;
    LoadStartScene();

    int status = 0;
    for (int frame = 0; !Engine::Application::IsQuitting(); ++frame) {
        if (gQuitRequested) Engine::Application::Quit(0);
        if (aOptions.frames >= 0 && frame >= aOptions.frames) break;
        Engine::FrameLoop::Step();
        const auto& scripts = Framework::JsIntegration::JsGlobalState::Instance();
        if (!scripts.EntryError().empty()) {
            Engine::EngineLog::Error(scripts.EntryError(), scripts.EntryStack());
            status = 1;
            break;
        }
    }
    if (status == 0) status = Engine::Application::ExitCode();
    if (!aOptions.screenshot.empty()) {
        if (Engine::GraphicsDevice::SaveScreenshot(aOptions.screenshot))
            Engine::EngineLog::Info("screenshot saved to " + fs::absolute(aOptions.screenshot).string());
        else if (status == 0)
            status = 1;
    }
    Engine::Application::NotifyQuit();
    Engine::FrameLoop::Reset();
    Framework::AssetMgr::DestroyInstance();
    Engine::GraphicsDevice::Close();
    Engine::ScriptEnvironment::Shutdown();
    Engine::CurlTransfer::AbortAll();  // no worker waits on the network while the pool joins
    Engine::ThreadPool::Shared().Shutdown();
    return status;
}

}  // namespace Quorvalin::Game
