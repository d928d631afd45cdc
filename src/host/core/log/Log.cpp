#include "host/core/log/Log.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "base/Dispatch.h"
#include "base/Error.h"
#include "host/core/log/LogFileWriter.h"
#include "host/core/log/LogState.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/Application.h"

namespace Quorvalin::Framework {
namespace {

using Level = Log::LogLevel;

constexpr const char* kLevelNames[] = {"DEBUG", "INFO", "WARN", "FATAL"};

// Settings that any thread reads without a lock.
std::atomic<int32_t> gOutputLevel{0};
std::atomic<int32_t> gNativeLogLevel{0};
std::atomic<bool> gOutputToConsole{true};
std::atomic<int32_t> gUploadLevel{3};
std::atomic<float> gUploadInterval{0};
std::atomic<int32_t> gWriteInterval{1000};
std::atomic<int32_t> gCleanInterval{-1};
std::atomic<int32_t> gSvrDeltaTime{0};

// Text settings; their lock may be taken under the text lock.
std::mutex gTextSettingsLock;
std::string gUploadFilePtnInLog;
std::string gLogServerUrl;
std::string gGameVersion;
std::string gLogBasicInfo;
std::string gLogRelativePath = "Logs";

std::mutex gNativeLock;
Engine::Delegate<void(Log::NativeLogFunc, int32_t)> gNativeEntry;

// Set while a line of ours goes to the engine console, so that its capture does not take it for
// an engine error.
thread_local bool tOwnConsoleWrite = false;

std::string ReadText(const std::string& aValue) {
    std::lock_guard guard(gTextSettingsLock);
    return aValue;
}

void WriteText(std::string& aTarget, const std::string& aValue) {
    std::lock_guard guard(gTextSettingsLock);
    aTarget = aValue;
}

void AppendTwo(std::string& aOut, int aValue) {
    aOut.push_back(static_cast<char>('0' + aValue / 10 % 10));
    aOut.push_back(static_cast<char>('0' + aValue % 10));
}

/// Local time plus the server offset: "HH:mm:ss.ffff".
void AppendTime(std::string& aOut) {
    using namespace std::chrono;
    auto now = system_clock::now() + seconds(gSvrDeltaTime.load(std::memory_order_relaxed));
    auto since = now.time_since_epoch();
    auto whole = floor<seconds>(since);
    auto tenThousandths = duration_cast<microseconds>(since - whole).count() / 100;
    std::time_t time = static_cast<std::time_t>(whole.count());
    std::tm parts{};
    localtime_r(&time, &parts);
    AppendTwo(aOut, parts.tm_hour);
    aOut.push_back(':');
    AppendTwo(aOut, parts.tm_min);
    aOut.push_back(':');
    AppendTwo(aOut, parts.tm_sec);
    aOut.push_back('.');
    AppendTwo(aOut, static_cast<int>(tenThousandths / 100));
    AppendTwo(aOut, static_cast<int>(tenThousandths % 100));
}

void AppendHeader(std::string& aOut, Level aLevel) {
    aOut.push_back('[');
    AppendTime(aOut);
    aOut.append("][");
    aOut.append(kLevelNames[static_cast<int>(aLevel) & 3]);
    aOut.append("][");
}

void AppendBasicInfo(std::string& aOut) {
    std::lock_guard guard(gTextSettingsLock);
    aOut.append(gLogBasicInfo);
}

/// The part of a source path after "Assets" and one separator; the whole path without "Assets".
std::string_view CutPath(std::string_view aPath) {
    size_t at = aPath.find("Assets");
    if (at == std::string_view::npos) return aPath;
    at += 7;
    return at <= aPath.size() ? aPath.substr(at) : std::string_view();
}

std::string_view MemberOf(std::string_view aSignature) {
    int depth = 0;
    size_t open = std::string_view::npos;
    for (size_t i = 0; i < aSignature.size(); ++i) {
        char c = aSignature[i];
        if (c == '<') ++depth;
        if (c == '>' && depth > 0) --depth;
        if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    std::string_view head = aSignature.substr(0, open);
    size_t start = head.find_last_of(": *&");
    return start == std::string_view::npos ? head : head.substr(start + 1);
}

/// The native stack, one frame a line, each line starting with a line end.
void AppendStack(std::string& aOut) {
    std::string stack = Engine::Error::CaptureStack(2);
    size_t from = 0;
    while (from < stack.size()) {
        size_t end = stack.find('\n', from);
        if (end == std::string::npos) end = stack.size();
        if (end > from) {
            aOut.push_back('\n');
            aOut.append(stack, from, end - from);
        }
        from = end + 1;
    }
}

void WriteConsole(Level aLevel, const std::string& aText) {
    tOwnConsoleWrite = true;
    try {
        if (aLevel == Level::Fatal)
            Engine::EngineLog::Error(aText);
        else if (aLevel == Level::Warn)
            Engine::EngineLog::Warning(aText);
        else
            Engine::EngineLog::Info(aText);
    } catch (...) {
        tOwnConsoleWrite = false;
        throw;
    }
    tOwnConsoleWrite = false;
}

/// Turns the built line into its text, or the fallback text when that fails.
std::string TakeText(const std::string& aBuilder, Level& aConsoleLevel) {
    try {
        return aBuilder;
    } catch (const std::exception& e) {
        aConsoleLevel = Level::Warn;
        return "log exception: log sample" + aBuilder.substr(0, std::min<size_t>(128, aBuilder.size())) + "\n " +
               e.what();
    }
}

/// Writes one built line: to the console, or into the pending text. Under the text lock.
void Emit(LogState& aState, Level aLevel, bool aNeedText, std::string& aText) {
    Level consoleLevel = aLevel;
    if (aNeedText) aText = TakeText(aState.builder, consoleLevel);
    if (gOutputToConsole.load(std::memory_order_relaxed)) {
        WriteConsole(consoleLevel, aText);
    } else {
        auto& pending = aState.writer.Pending();
        pending.append(aState.builder);
        pending.push_back('\n');
    }
}

void OnConsoleMessage(std::string aMessage, std::string aStack, Engine::LogType aType) {
    auto& state = LogState::Get();
    std::lock_guard text(state.textLock);
    auto& pending = state.writer.Pending();
    pending.append(aMessage);
    pending.push_back('\n');
    if (aType == Engine::LogType::Info) return;
    if (!aStack.empty()) {
        pending.append(aStack);
        if (aStack.back() != '\n') pending.push_back('\n');
    }
    // The engine console's errors carry its exceptions (with their stack) and its failures.
    if (aType == Engine::LogType::Error && !tOwnConsoleWrite)
        LogState::Report("host", "host Exception", aMessage + "\n" + aStack);
}

void StopAtExit() { LogState::Get().writer.Finish(); }

}  // namespace

bool Log::IsOnEditor = false;
bool Log::EnableReport = false;

// ---- Set-up ----

LogState::LogState()
    : writer(textLock, {[] { return Log::LogPath(); }, [] { return Log::WriteInterval(); }}),
      capture(&OnConsoleMessage) {
    builder.reserve(128);
}

LogState& LogState::Get() {
    static LogState* state = [] {
        auto* made = new LogState();  // lives for the process: threads may log during exit
        made->writer.Start();
        made->HookConsole();
        std::atexit(&StopAtExit);
        return made;
    }();
    // The quit hook makes MainLoop's scene object, which only the main thread may do; a first use
    // elsewhere leaves it to the main thread's next line.
    static std::atomic<bool> exitHooked{false};
    if (!exitHooked.load(std::memory_order_acquire) && Engine::MainThread::IsCurrent() && !exitHooked.exchange(true))
        HookExit();
    return *state;
}

void LogState::HookConsole() {
    if (!Engine::EngineLog::MessageLogged.Contains(capture)) Engine::EngineLog::MessageLogged.Add(capture);
}

// ---- Lines ----

/// The start of a host line: "[time][LEVEL][path:line@member]" and the basic information.
static void AppendHostStart(std::string& aOut, Log::LogLevel aLevel, std::string_view aPath, int aLine,
                            std::string_view aMember) {
    AppendHeader(aOut, aLevel);
    aOut.append(aPath);
    aOut.push_back(':');
    aOut.append(std::to_string(aLine));
    aOut.push_back('@');
    aOut.append(aMember);
    aOut.push_back(']');
    AppendBasicInfo(aOut);
}

void Log::LogHost(LogLevel aLevel, const LogMessage& aMsg, const Engine::FormatArgs* aArgs) {
    auto& state = LogState::Get();
    const bool report = static_cast<int32_t>(aLevel) >= gUploadLevel.load(std::memory_order_relaxed);
    const bool needText = report || gOutputToConsole.load(std::memory_order_relaxed);
    std::string_view path = CutPath(aMsg.where.file_name());
    std::string text;
    {
        std::lock_guard lock(state.textLock);
        auto& b = state.builder;
        b.clear();
        AppendHostStart(b, aLevel, path, static_cast<int>(aMsg.where.line()), MemberOf(aMsg.where.function_name()));
        if (aArgs) {
            Engine::FormatArgs args = *aArgs;
            args.resize(4);
            b.append(Engine::Format(aMsg.text, args));
        } else {
            b.append(aMsg.text);
        }
        if (aLevel == LogLevel::Fatal && !gOutputToConsole.load(std::memory_order_relaxed)) AppendStack(b);
        Emit(state, aLevel, needText, text);
    }
    if (report) SendLog("host", std::string(path) + ":" + std::to_string(aMsg.where.line()), text);
}

void Log::LogInternal(const std::string& aMsg, LogLevel aLogLevel, const std::string& aMember,
                      const std::string& aFilePath, int aLineNumber) {
    if (static_cast<int32_t>(aLogLevel) < OutputLevelInt()) return;
    auto& state = LogState::Get();
    const bool report = static_cast<int32_t>(aLogLevel) >= gUploadLevel.load(std::memory_order_relaxed);
    const bool needText = report || gOutputToConsole.load(std::memory_order_relaxed);
    std::string_view path = CutPath(aFilePath);
    std::string text;
    {
        std::lock_guard lock(state.textLock);
        auto& b = state.builder;
        b.clear();
        AppendHostStart(b, aLogLevel, path, aLineNumber, aMember);
        b.append(aMsg);
        if (aLogLevel == LogLevel::Fatal && !gOutputToConsole.load(std::memory_order_relaxed)) AppendStack(b);
        Emit(state, aLogLevel, needText, text);
    }
    if (report) SendLog("host", std::string(path) + ":" + std::to_string(aLineNumber), text);
}

void Log::LogJsInternal(const std::string& aName, const std::string& aMsg, LogLevel aLevel) {
    if (static_cast<int32_t>(aLevel) < OutputLevelInt()) return;
    auto& state = LogState::Get();
    const bool report = static_cast<int32_t>(aLevel) >= gUploadLevel.load(std::memory_order_relaxed);
    const bool needText = report || gOutputToConsole.load(std::memory_order_relaxed);
    std::string text;
    {
        std::lock_guard lock(state.textLock);
        auto& b = state.builder;
        b.clear();
        AppendHeader(b, aLevel);
        b.append("JS");
        b.push_back(']');
        b.append(aMsg);
        AppendBasicInfo(b);
        Emit(state, aLevel, needText, text);
    }
    if (report) SendLog("js", aName, text);
}

void Log::DebugForJs(const std::string& aName, const std::string& aMsg) {
    if constexpr (DebugEnabled) LogJsInternal(aName, aMsg, LogLevel::Debug);
}
void Log::InfoForJs(const std::string& aName, const std::string& aMsg) { LogJsInternal(aName, aMsg, LogLevel::Info); }
void Log::WarnForJs(const std::string& aName, const std::string& aMsg) { LogJsInternal(aName, aMsg, LogLevel::Warn); }
void Log::FatalForJs(const std::string& aName, const std::string& aMsg) { LogJsInternal(aName, aMsg, LogLevel::Fatal); }
bool Log::AssertForJs(bool anAssertion, const std::string& aName, const std::string& aMsg) {
    if (!anAssertion) LogJsInternal(aName, aMsg, LogLevel::Fatal);
    return anAssertion;
}

// ---- Settings ----

Log::LogLevel Log::OutputLevel() { return static_cast<LogLevel>(gOutputLevel.load()); }
void Log::OutputLevel(LogLevel aLevel) { gOutputLevel = static_cast<int32_t>(aLevel); }
int Log::OutputLevelInt() { return gOutputLevel.load(std::memory_order_relaxed); }
Log::LogLevel Log::NativeLogLevel() { return static_cast<LogLevel>(gNativeLogLevel.load()); }
void Log::NativeLogLevel(LogLevel aLevel) { gNativeLogLevel = static_cast<int32_t>(aLevel); }
bool Log::OutputToConsole() { return gOutputToConsole.load(); }
void Log::OutputToConsole(bool aEnabled) { gOutputToConsole = aEnabled; }
Log::LogLevel Log::UploadLevel() { return static_cast<LogLevel>(gUploadLevel.load()); }
void Log::UploadLevel(LogLevel aLevel) { gUploadLevel = static_cast<int32_t>(aLevel); }
float Log::UploadInterval() { return gUploadInterval.load(); }
void Log::UploadInterval(float aMilliseconds) { gUploadInterval = aMilliseconds; }
std::string Log::UploadFilePtnInLog() { return ReadText(gUploadFilePtnInLog); }
void Log::UploadFilePtnInLog(const std::string& aPattern) { WriteText(gUploadFilePtnInLog, aPattern); }
std::string Log::LogServerUrl() { return ReadText(gLogServerUrl); }
void Log::LogServerUrl(const std::string& aUrl) { WriteText(gLogServerUrl, aUrl); }
std::string Log::GameVersion() { return ReadText(gGameVersion); }
void Log::GameVersion(const std::string& aVersion) { WriteText(gGameVersion, aVersion); }
std::string Log::LogBasicInfo() { return ReadText(gLogBasicInfo); }
void Log::LogBasicInfo(const std::string& aText) { WriteText(gLogBasicInfo, aText); }
std::string Log::LogRelativePath() { return ReadText(gLogRelativePath); }
void Log::LogRelativePath(const std::string& aFolder) { WriteText(gLogRelativePath, aFolder); }
int Log::WriteInterval() { return gWriteInterval.load(); }
void Log::WriteInterval(int aMilliseconds) { gWriteInterval = aMilliseconds; }
int Log::CleanInterval() { return gCleanInterval.load(); }
void Log::CleanInterval(int aDays) { gCleanInterval = aDays; }
int Log::SvrDeltaTime() { return gSvrDeltaTime.load(); }
void Log::SvrDeltaTime(int aSeconds) { gSvrDeltaTime = aSeconds; }

void Log::ResetSettings() {
    OutputLevel(LogLevel::Debug);
    NativeLogLevel(LogLevel::Debug);
    OutputToConsole(true);
    UploadLevel(LogLevel::Fatal);
    UploadInterval(0);
    UploadFilePtnInLog("");
    LogServerUrl("");
    GameVersion("");
    LogBasicInfo("");
    LogRelativePath("Logs");
    WriteInterval(1000);
    CleanInterval(-1);
    SvrDeltaTime(0);
    IsOnEditor = false;
    EnableReport = false;
}

// ---- Log file ----

std::string Log::LogPath() {
    std::string data = Engine::Application::DataPath();
    if (data.empty()) return {};
    return data + "/" + LogRelativePath();
}

void Log::WriteInNewFile() {
    auto& state = LogState::Get();
    state.HookConsole();
    state.writer.Start();
    LogState::HookExit();
    CleanLogFile();
}

void Log::StopWrite() { LogState::Get().writer.Stop(); }

void Log::CleanLogFile() {
    std::string folder = LogPath();
    int days = CleanInterval();
    if (folder.empty() || days < 0) return;
    Engine::ThreadPool::Shared().Submit([folder, days] { LogFileWriter::Clean(folder, days); });
}

void Log::FlushToFile() { LogState::Get().writer.Write(); }

std::string Log::LogFilePath() { return LogState::Get().writer.FilePath(); }

// ---- Native log bridge ----

void Log::InitNativeLog() {
    Info("InitNativeLog level:{0}", static_cast<int32_t>(NativeLogLevel()));
    Engine::Delegate<void(NativeLogFunc, int32_t)> entry;
    {
        std::lock_guard guard(gNativeLock);
        entry = gNativeEntry;
    }
    if (!entry) {
        Warn("InitNativeLog: the native library is not attached");
        return;
    }
    entry(&Log::LogFuncForNative, static_cast<int32_t>(NativeLogLevel()));
}

void Log::LogFuncForNative(int32_t aLogLevel, const char* aMsg) {
    const char* message = aMsg ? aMsg : "";
    switch (aLogLevel) {
        case 3:
            Fatal(message);
            break;
        case 2:
            Warn(message);
            break;
        case 1:
            Info(message);
            break;
        default:
            break;
    }
}

void Log::SetNativeLogEntry(Engine::Delegate<void(NativeLogFunc, int32_t)> aEntry) {
    std::lock_guard guard(gNativeLock);
    gNativeEntry = std::move(aEntry);
}

std::string_view Log::MemberName(std::string_view aSignature) { return MemberOf(aSignature); }

}  // namespace Quorvalin::Framework
