// Error reports and log uploads: the members of Log that carry reports to the platform SDK and
// log files to the log server.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

#include "base/Error.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"
#include "host/core/log/LogState.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/system/SystemInfo.h"

namespace Quorvalin::Framework {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kFatalKey = "LOG_HAS_FATAL";
constexpr const char* kCrlf = "\r\n";

/// Local wall-clock time in milliseconds from the start of year 1.
int64_t NowMilliseconds() {
    using namespace std::chrono;
    constexpr int64_t kYear1To1970 = 62135596800000LL;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return duration_cast<milliseconds>(now.time_since_epoch()).count() + kYear1To1970 +
           static_cast<int64_t>(parts.tm_gmtoff) * 1000;
}

std::string LocalStamp(const char* aPattern) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, aPattern, &parts));
}

template <class T>
T Copy(std::mutex& aLock, const T& aValue) {
    std::lock_guard guard(aLock);
    return aValue;
}

/// Sends one report to the platform SDK, then to the log server. False when the SDK refused it.
bool SendLogImp(const SDKLogInfo& aInfo) {
    auto& state = LogState::Get();
    Json record{
        {"env", aInfo.env}, {"name", aInfo.name}, {"detail", aInfo.detail}, {"scriptVersion", aInfo.scriptVersion}};
    auto sink = Copy(state.sinkLock, state.reportSink);
    if (sink) {
        try {
            sink(record.dump(4));
        } catch (...) {
            Log::Warn("SDK SendLog Failed !!!");
            return false;
        }
    }
    Log::UploadLog({}, aInfo.detail);
    return true;
}

/// The device record, made once.
void CheckInit() {
    auto& state = LogState::Get();
    if (!state.deviceInfoStr.empty()) return;
    Log::DeviceInfo info;
    info.DeviceName = Engine::SystemInfo::DeviceName();
    info.DeviceType = Engine::SystemInfo::DeviceType();
    info.DeviceModel = Engine::SystemInfo::DeviceModel();
    info.DeviceOS = Engine::SystemInfo::OperatingSystem();
    info.Identifier = Engine::SystemInfo::DeviceUniqueIdentifier();
    info.RamSize = std::to_string(Engine::SystemInfo::SystemMemorySize());
    info.GRamSize = std::to_string(Engine::SystemInfo::GraphicsMemorySize());
    info.GameVersion = Log::GameVersion();
    Json record{{"DeviceName", info.DeviceName},   {"DeviceType", info.DeviceType},
                {"DeviceModel", info.DeviceModel}, {"DeviceOS", info.DeviceOS},
                {"Identifier", info.Identifier},   {"RamSize", info.RamSize},
                {"GRamSize", info.GRamSize},       {"Ip", info.Ip},
                {"GameVersion", info.GameVersion}};
    state.deviceInfoStr = record.dump(4);
    state.deviceInfoBytes.clear();
    for (unsigned char c : state.deviceInfoStr) state.deviceInfoBytes.push_back(c < 0x80 ? c : '?');
}

void Append(std::vector<uint8_t>& aOut, std::string_view aText) { aOut.insert(aOut.end(), aText.begin(), aText.end()); }

std::string MakeBoundary() {
    static constexpr char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    std::string boundary = "qvlog-";
    for (int i = 0; i < 24; ++i) boundary.push_back(kChars[pick(random)]);
    return boundary;
}

std::vector<std::string> SelectLogFiles(const std::string& aFolder, bool aOnlyLastFile) {
    std::vector<std::string> selected;
    std::error_code error;
    if (aFolder.empty() || !fs::is_directory(aFolder, error)) return selected;
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(aFolder, error))
        if (entry.is_regular_file(error)) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    const std::time_t limit = std::time(nullptr) - 15 * 60;
    std::optional<std::regex> extra;
    std::string pattern = Log::UploadFilePtnInLog();
    if (!pattern.empty()) {
        try {
            extra.emplace(pattern);
        } catch (const std::regex_error& e) {
            Log::Warn("UploadFilePtnInLog does not parse: {0}", e.what());
        }
    }
    for (const auto& path : paths) {
        std::string name = fs::path(path).filename().string();
        auto stamp = LogFileWriter::FindStamp(name);
        bool take = path.ends_with("game.log");
        if (!take && stamp.found) take = !aOnlyLastFile && stamp.time && *stamp.time >= limit;
        if (!take && !stamp.found && extra) take = std::regex_search(path, *extra);
        if (take) selected.push_back(path);
    }
    return selected;
}

std::vector<uint8_t> ReadAll(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) throw Engine::Error("UploadLogFile: cannot open " + aPath);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Engine::Error("UploadLogFile: cannot read " + aPath);
    return bytes;
}

}  // namespace

// ---- Queueing ----

void LogState::PushReport(Node* aNode) {
    Node* head = mUploadLogCache.load(std::memory_order_relaxed);
    do {
        aNode->next = head;
    } while (!mUploadLogCache.compare_exchange_weak(head, aNode, std::memory_order_release, std::memory_order_relaxed));
}

LogState::Node* LogState::PopReport() {
    // Safe with one popper: nodes are freed only by it, so the head cannot be recycled under us.
    Node* head = mUploadLogCache.load(std::memory_order_acquire);
    while (head && !mUploadLogCache.compare_exchange_weak(head, head->next, std::memory_order_acquire));
    return head;
}

void LogState::Report(const std::string& aEnv, const std::string& aName, const std::string& aMsg) {
    auto& state = Get();
    const int64_t now = NowMilliseconds();
    {
        std::lock_guard guard(state.reportLock);
        auto [entry, added] = state.mUploadTimeCache.try_emplace(aName, 0);
        if (static_cast<double>(Log::UploadInterval()) > static_cast<double>(now - entry->second)) return;
        entry->second = now;
    }
    auto source = Copy(state.sinkLock, state.scriptVersion);
    std::string version;
    if (source) {
        try {
            version = source();
        } catch (...) {
        }
    }
    state.PushReport(new Node{SDKLogInfo{aEnv, aName, aMsg, std::move(version)}});
}

void LogState::HookExit() {
    static const Engine::Delegate<void()> stop(&Log::StopWrite);
    auto& loop = MainLoop::Instance();
    if (!loop.OnAppExit.Contains(stop)) loop.OnAppExit.Add(stop);
}

void Log::SendLog(const std::string& aEnv, const std::string& aName, const std::string& aMsg) {
    LogState::Report(aEnv, aName, aMsg);
}

// ---- Sending ----

void Log::InitSendLoop() {
    static const Engine::Delegate<void(float)> loop(&Log::SendLoop);
    auto& main = MainLoop::Instance();
    if (!main.OnUpdate.Contains(loop)) main.OnUpdate.Add(loop);
}

void Log::SendLoop(float) {
    auto& state = LogState::Get();
    if (!state.mUploadLogCache.load(std::memory_order_acquire)) return;
    Engine::Preferences::SetInt(kFatalKey, 1);
    while (LogState::Node* node = state.PopReport()) {
        SDKLogInfo info = std::move(node->info);
        delete node;
        if (!SendLogImp(info)) return;  // the rest wait for the next frame
    }
}

void Log::UploadLog(const std::string&, const std::string& aLogMsg) {
    std::string url = LogServerUrl();
    if (!EnableReport || url.empty()) return;
    CheckInit();
    auto& state = LogState::Get();
    Json message{{"stamp", LocalStamp("%Y%m%d %H:%M:%S")},
                 {"deviceInfo", state.deviceInfoStr},
                 {"logStr", aLogMsg.size() >= 15 ? aLogMsg.substr(15) : aLogMsg}};
    std::string text = message.dump();
    auto post = Copy(state.sinkLock, state.httpPost);
    if (post) post(url + "/logmsg", "application/json", std::vector<uint8_t>(text.begin(), text.end()), nullptr);
    FlushToFile();
    UploadLogFile(nullptr, true);
}

void Log::UploadLogFile(const JsIntegration::ActionBool& aCallback, bool aOnlyLastFile) {
    std::string url = LogServerUrl();
    if (url.empty()) return;
    CheckInit();
    auto& state = LogState::Get();
    std::vector<std::string> selected = SelectLogFiles(LogPath(), aOnlyLastFile);

    const std::string boundary = MakeBoundary();
    const std::string delimiter = "--" + boundary + kCrlf;
    std::vector<uint8_t> body;
    Append(body, delimiter);
    Append(body, "Content-Disposition: form-data; name=deviceInfo\r\nContent-Type: text/plain\r\n\r\n");
    body.insert(body.end(), state.deviceInfoBytes.begin(), state.deviceInfoBytes.end());
    Append(body, kCrlf);
    std::string listed;
    for (const auto& path : selected) {
        if (!listed.empty()) listed += ", ";
        listed += path;
        std::vector<uint8_t> bytes = ReadAll(path);
        if (bytes.empty()) continue;
        std::string name = fs::path(path).filename().string();
        if (name == "game.log") name = "game_" + LocalStamp("%Y.%m.%d-%H.%M.%S") + ".log";
        Append(body, delimiter);
        Append(body, "Content-Disposition: form-data; name=file; filename=\"" + name + "\"\r\n");
        Append(body, "Content-Type: text/plain\r\n\r\n");
        body.insert(body.end(), bytes.begin(), bytes.end());
        Append(body, kCrlf);
    }
    Append(body, "--" + boundary + "--" + kCrlf);

    const std::string target = url + "/logfile";
    std::string deviceInfo = state.deviceInfoStr;
    auto finish = [target, deviceInfo, listed, aCallback](int32_t aStatus, const std::string& aError) {
        if (!aError.empty() || aStatus < 200 || aStatus >= 400) {
            Warn("upload failed:url:{0} code:{1} err:{2} ", target, aStatus, aError);
            if (aCallback) aCallback(true);
        } else {
            Info("upload done. files:{0} {1}", deviceInfo, listed);
            if (aCallback) aCallback(false);
        }
    };
    auto post = Copy(state.sinkLock, state.httpPost);
    if (!post) {
        finish(0, "no HTTP client is attached");
        return;
    }
    post(target, "multipart/form-data; boundary=" + boundary, body, HttpDone(finish));
}

// ---- Seams ----

void Log::SetReportSink(Engine::Delegate<void(const std::string&)> aSink) {
    auto& state = LogState::Get();
    std::lock_guard guard(state.sinkLock);
    state.reportSink = std::move(aSink);
}

void Log::SetScriptVersionSource(Engine::Delegate<std::string()> aSource) {
    auto& state = LogState::Get();
    std::lock_guard guard(state.sinkLock);
    state.scriptVersion = std::move(aSource);
}

void Log::SetHttpPost(HttpPost aPost) {
    auto& state = LogState::Get();
    std::lock_guard guard(state.sinkLock);
    state.httpPost = std::move(aPost);
}

}  // namespace Quorvalin::Framework
