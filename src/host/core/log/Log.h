#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Delegate.h"
#include "base/Format.h"
#include "base/Markers.h"
#include "host/core/JsIntegration.h"

namespace Quorvalin::Framework {

/// A log message and the position of the code that logs it, taken at the call site.
struct QV_NO_SCRIPT LogMessage {
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    LogMessage(const S& aText, std::source_location aWhere = std::source_location::current())  // NOLINT
        : text(aText), where(aWhere) {}

    std::string_view text;
    std::source_location where;
};

/// The logging service of the host and of the scripts.
///
/// Every member is static and usable from the first call: the first use opens "game.log" under
/// LogPath (the previous one becomes a time-stamped backup), starts the periodic file writer and
/// captures the engine console into the same file. A host line reads
/// "[HH:mm:ss.ffff][LEVEL][path:line@Member]" + LogBasicInfo + message; a script line
/// "[HH:mm:ss.ffff][LEVEL][JS]" + message + LogBasicInfo. Lines below OutputLevel are dropped;
/// lines at or above UploadLevel also become error reports, sent once per frame by SendLoop.
///
/// Any thread may log. The settings are written on the main thread (settings file, scripts).
class Log {
public:
    enum class LogLevel : int32_t { Debug = 0, Info = 1, Warn = 2, Fatal = 3 };

    /// A device record, sent with uploads to the log server.
    struct DeviceInfo {
        std::string DeviceName;
        std::string DeviceType;
        std::string DeviceModel;
        std::string DeviceOS;
        std::string Identifier;
        std::string RamSize;   ///< megabytes, decimal
        std::string GRamSize;  ///< megabytes, decimal
        std::string Ip;        ///< always empty
        std::string GameVersion;
    };

    /// A message to the log server's "/logmsg".
    struct ReportMsg {
        std::string stamp;
        std::string deviceInfo;
        std::string logStr;
    };

    /// The native library's logger callback: a level (1 Info, 2 Warn, 3 Fatal) and a zero-ended text.
    using NativeLogFunc = void (*)(int32_t aLogLevel, const char* aMsg);

    /// Whether Debug and DebugForJs write anything: debug builds only.
#ifdef NDEBUG
    static constexpr bool DebugEnabled = false;
#else
    static constexpr bool DebugEnabled = true;
#endif

    // ---- Host forms: a message, up to four composite-format arguments ----
    //
    // The message is a composite format ("{0}", "{1:F2}") only when the first argument is not null;
    // otherwise it is written as it is, braces included. A pattern that does not parse throws, and
    // nothing of that line is written.

    /// Compiled out of release builds: there a call formats nothing and writes nothing.
    template <class... A>
        requires(sizeof...(A) <= 4)
    QV_NO_SCRIPT static void Debug(LogMessage aMsg, const A&... aArgs) {
        if constexpr (DebugEnabled) Write(LogLevel::Debug, aMsg, aArgs...);
    }
    template <class... A>
        requires(sizeof...(A) <= 4)
    QV_NO_SCRIPT static void Info(LogMessage aMsg, const A&... aArgs) {
        Write(LogLevel::Info, aMsg, aArgs...);
    }
    template <class... A>
        requires(sizeof...(A) <= 4)
    QV_NO_SCRIPT static void Warn(LogMessage aMsg, const A&... aArgs) {
        Write(LogLevel::Warn, aMsg, aArgs...);
    }
    template <class... A>
        requires(sizeof...(A) <= 4)
    QV_NO_SCRIPT static void Fatal(LogMessage aMsg, const A&... aArgs) {
        Write(LogLevel::Fatal, aMsg, aArgs...);
    }
    /// True at once when `aAssertion` holds; otherwise logs the message at Fatal and returns false.
    template <class... A>
        requires(sizeof...(A) <= 4)
    QV_NO_SCRIPT static bool Assert(bool aAssertion, LogMessage aMsg, const A&... aArgs) {
        if (aAssertion) return true;
        Write(LogLevel::Fatal, aMsg, aArgs...);
        return false;
    }

    /// Writes one host line at `aLogLevel` for the member, file and line given; the message is not
    /// a format.
    static void LogInternal(const std::string& aMsg, LogLevel aLogLevel, const std::string& aMember,
                            const std::string& aFilePath, int aLineNumber);

    // ---- Script forms: aName is not printed; it names the error report ----

    /// Does nothing in release builds.
    static void DebugForJs(const std::string& aName, const std::string& aMsg);
    static void InfoForJs(const std::string& aName, const std::string& aMsg);
    static void WarnForJs(const std::string& aName, const std::string& aMsg);
    static void FatalForJs(const std::string& aName, const std::string& aMsg);
    /// A Fatal script line when `anAssertion` is false; returns `anAssertion`.
    static bool AssertForJs(bool anAssertion, const std::string& aName, const std::string& aMsg);

    // ---- Settings (the settings file's section "static Log") ----

    /// Lines of a lower level are dropped before anything else happens. Default Debug.
    QV_PROPERTY static LogLevel OutputLevel();
    QV_PROPERTY static void OutputLevel(LogLevel aLevel);
    /// OutputLevel as its number.
    QV_PROPERTY static int OutputLevelInt();
    /// The level handed to the native logger by InitNativeLog. Default Debug.
    QV_PROPERTY static LogLevel NativeLogLevel();
    QV_PROPERTY static void NativeLogLevel(LogLevel aLevel);
    /// True (default): lines go to the engine console, which the log file captures. False: lines go
    /// straight into the file's pending text, and Fatal lines carry the native call stack.
    QV_PROPERTY static bool OutputToConsole();
    QV_PROPERTY static void OutputToConsole(bool aEnabled);
    /// Lines of this level or higher also become error reports. Default Fatal.
    QV_PROPERTY static LogLevel UploadLevel();
    QV_PROPERTY static void UploadLevel(LogLevel aLevel);
    /// Shortest time between two error reports of the same name, in milliseconds. Default 0.
    QV_PROPERTY static float UploadInterval();
    QV_PROPERTY static void UploadInterval(float aMilliseconds);
    /// Regular expression: log-folder files without a time stamp whose full path matches are
    /// uploaded with the log files; empty (default): none.
    QV_PROPERTY static std::string UploadFilePtnInLog();
    QV_PROPERTY static void UploadFilePtnInLog(const std::string& aPattern);
    /// Base address of the log server; empty (default): no uploads.
    QV_PROPERTY static std::string LogServerUrl();
    QV_PROPERTY static void LogServerUrl(const std::string& aUrl);
    /// Version text of the device record. Default empty.
    QV_PROPERTY static std::string GameVersion();
    QV_PROPERTY static void GameVersion(const std::string& aVersion);
    /// Text put into every line. Default empty.
    QV_PROPERTY static std::string LogBasicInfo();
    QV_PROPERTY static void LogBasicInfo(const std::string& aText);
    /// Log folder below the application's data folder. Default "Logs".
    QV_PROPERTY static std::string LogRelativePath();
    QV_PROPERTY static void LogRelativePath(const std::string& aFolder);
    /// Period of the file writer, in milliseconds; read before each wait. Default 1000.
    QV_PROPERTY static int WriteInterval();
    QV_PROPERTY static void WriteInterval(int aMilliseconds);
    /// Stamped log files older than this many days are deleted by CleanLogFile; negative
    /// (default -1): never.
    QV_PROPERTY static int CleanInterval();
    QV_PROPERTY static void CleanInterval(int aDays);
    /// Offset of the game server's clock in seconds, added to the time of every line. Default 0.
    QV_PROPERTY static int SvrDeltaTime();
    QV_PROPERTY static void SvrDeltaTime(int aSeconds);

    /// A flag for the scripts; the host never reads it.
    static bool IsOnEditor;
    /// Every error report is also posted to the log server with the latest log file. Default false.
    static bool EnableReport;

    // ---- Log file ----

    /// The data folder + "/" + LogRelativePath; empty while no data folder is set, and no log file
    /// is written until one is.
    QV_PROPERTY static std::string LogPath();
    /// Starts a new "game.log" (the current one becomes a backup) and starts the cleaning: what the
    /// application does when it resumes. Main thread.
    static void WriteInNewFile();
    /// Deletes, on a worker, stamped files of the log folder older than CleanInterval days.
    static void CleanLogFile();
    /// Writes the pending text now, on the calling thread; opens the file first when it is closed.
    static void FlushToFile();
    /// Stops the periodic writer, writes the pending text and closes the file: what the
    /// application's quit does (MainLoop.OnAppExit). Text logged later stays pending until the
    /// next write, which opens a new file, or until the process ends, which adds it to the end of
    /// the file closed last (the application's own quit and teardown log after the stop).
    QV_NO_SCRIPT static void StopWrite();
    /// The open log file; empty while it is closed.
    QV_NO_SCRIPT static std::string LogFilePath();

    // ---- Native log bridge ----

    /// Logs "InitNativeLog level:{0}" and hands LogFuncForNative and NativeLogLevel to the native
    /// logger's entry (installed by the native library's bridge). Once per process, after the
    /// settings file has been read.
    static void InitNativeLog();
    /// The bare member name in a compiler's function signature: "void A::B::Send(int)" gives "Send".
    QV_NO_SCRIPT static std::string_view MemberName(std::string_view aSignature);
    /// The native logger's callback: 3 logs at Fatal, 2 at Warn, 1 at Info; other levels are dropped.
    QV_NO_SCRIPT static void LogFuncForNative(int32_t aLogLevel, const char* aMsg);
    /// The native library's logger entry "InitCLog": it receives the callback and the level.
    QV_NO_SCRIPT static void SetNativeLogEntry(Engine::Delegate<void(NativeLogFunc, int32_t)> aEntry);

    // ---- Error reports and uploads ----

    /// Subscribes SendLoop to MainLoop's per-frame event. Once during start-up, on the main thread.
    static void InitSendLoop();
    /// Posts `aLogMsg` (a log line; its time stamp is cut) to the log server's "/logmsg" with the
    /// device record, then flushes and uploads "game.log". Nothing without EnableReport and a
    /// LogServerUrl. `aLogStr` is not used. Main thread.
    static void UploadLog(const std::string& aLogStr, const std::string& aLogMsg);
    /// Uploads "game.log" and, unless `aOnlyLastFile`, the backups of the last 15 minutes (and the
    /// files matching UploadFilePtnInLog) as one multipart form to the log server's "/logfile".
    /// `aCallback` (may be null) receives true on failure and false on success, on the main thread;
    /// it is not called without a LogServerUrl. Throws when a selected file cannot be read.
    static void UploadLogFile(const JsIntegration::ActionBool& aCallback, bool aOnlyLastFile);

    // ---- What higher folders install (all any-thread safe to install once at start-up) ----

    /// The platform SDK's log call: receives the report JSON; throws on failure. Without one,
    /// reports go only to the log server.
    QV_NO_SCRIPT static void SetReportSink(Engine::Delegate<void(const std::string&)> aSink);
    /// The hot-fix version stamped on reports; called on the logging thread. Empty without one.
    QV_NO_SCRIPT static void SetScriptVersionSource(Engine::Delegate<std::string()> aSource);
    /// Completion of an HTTP request: the status code (0 when no answer came) and an error text
    /// (empty when the request reached the server).
    using HttpDone = Engine::Delegate<void(int32_t, const std::string&)>;
    /// Sends one POST (address, content type, body) and calls the completion, when not null, on
    /// the main thread. Without one, uploads fail with a warning.
    using HttpPost =
        Engine::Delegate<void(const std::string&, const std::string&, const std::vector<uint8_t>&, const HttpDone&)>;
    QV_NO_SCRIPT static void SetHttpPost(HttpPost aPost);

    /// Back to the defaults of every setting, for tests. Main thread.
    QV_NO_SCRIPT static void ResetSettings();

private:
    friend class LogState;

    template <class... A>
    static void Write(LogLevel aLevel, const LogMessage& aMsg, const A&... aArgs) {
        if (static_cast<int32_t>(aLevel) < OutputLevelInt()) return;
        if constexpr (sizeof...(A) == 0) {
            LogHost(aLevel, aMsg, nullptr);
        } else {
            if (IsNullArg(std::get<0>(std::forward_as_tuple(aArgs...)))) {
                LogHost(aLevel, aMsg, nullptr);
            } else {
                const Engine::FormatArgs args{Engine::FormatArg(aArgs)...};
                LogHost(aLevel, aMsg, &args);
            }
        }
    }
    template <class T>
    static bool IsNullArg(const T& aValue) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return true;
        } else if constexpr (std::is_pointer_v<T>) {
            return aValue == nullptr;
        } else if constexpr (Engine::FormatDetail::IsShared<T>::value) {
            return aValue == nullptr;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return !aValue.has_value();
        } else {
            return false;
        }
    }

    static void LogHost(LogLevel aLevel, const LogMessage& aMsg, const Engine::FormatArgs* aArgs);
    static void LogJsInternal(const std::string& aName, const std::string& aMsg, LogLevel aLevel);
    static void SendLog(const std::string& aEnv, const std::string& aName, const std::string& aMsg);
    static void SendLoop(float aTime);
};

}  // namespace Quorvalin::Framework
