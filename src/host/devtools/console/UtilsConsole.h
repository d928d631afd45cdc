#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Color.h"
#include "base/Delegate.h"
#include "host/devtools/console/ConsoleLogType.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/canvas/controls/ScrollRect.h"
#include "platform/engine/canvas/controls/Slider.h"
#include "platform/engine/core/LogType.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Tools {

/// The in-game developer overlay: a draggable entry button that shows the frame rate and opens a
/// panel with the captured log lines, the detail of one line, a row of shortcut buttons with a
/// parameter field, two time-scale sliders and a transparency slider. Its per-frame step also
/// drives the profiler view and the profiler recorder.
///
/// Its look is the stock template "UtilsConsole" (or "UtilsConsole_ver"), found by child names.
/// An error, assertion or exception line pauses the game (time scale 0) and opens the panel on
/// that line. Every static entry point returns at once when no console exists. Lines are captured
/// on any thread; everything else runs on the main thread.
class UtilsConsole : public Engine::Component {
public:
    using ActionVoid = Engine::Delegate<void()>;
    /// A shortcut's action: the parameter text and the clicked button.
    using ActionStringButton = Engine::Delegate<void(std::string aStr, std::shared_ptr<Engine::Button> aButton)>;

    static constexpr float TIME_MAX_VALUE = 10;
    static constexpr float TIME_MIN_VALUE = 0;
    static constexpr int FPS_NUMBER_LIMIT = 140;
    static constexpr int FPS_PRECISION_FACTOR = 2;
    static constexpr int FPS_AVG_FRAME_NUM = 4;
    static constexpr int LOG_LIMIT = 999;
    /// The two line separators, LF and CR.
    QV_NO_SCRIPT static constexpr char mLineSplitter[] = {'\n', '\r'};

    /// The live console, or none.
    static std::shared_ptr<UtilsConsole> Instance;

    /// Builds the console from its template ("UtilsConsole_ver" when `aVertical`), replacing a
    /// console that exists (destroyed at once). A missing template leaves no console.
    static void Init(const ActionVoid& OnError, bool aVertical);

    /// Log capture; off after every set-up. Any thread may read it.
    QV_PROPERTY static bool LogEnabled();
    QV_PROPERTY static void LogEnabled(bool aEnabled);

    QV_PROPERTY static Engine::Color SystemColor() { return {0.95f, 1, 0.6f, 1}; }
    QV_PROPERTY static Engine::Color ToggleEnableColor() { return {0.7f, 1, 0.7f, 1}; }
    QV_PROPERTY static Engine::Color ToggleDisableColor() { return {1, 0.7f, 0.7f, 1}; }

    /// Flips the panel.
    void Toggle();
    /// Shows (true) or hides the panel; the time-scale sliders follow the time scale, and the
    /// panel's transparency is raised to 0.5 at least.
    void Toggle(bool aValue);
    /// Hides every row; the count and the list's height go to 0.
    void ClearLog();
    /// Shows the detail of the latest line, when there is one.
    void FocusLast();

    /// Adds or reuses the shortcut button of `aText` (labels are exact, case-sensitive). A click
    /// reads and clears the parameter field, runs `aAction` (only with a parameter when
    /// `aCheckInput`) and hides the panel when `aCloseConsole`. `aSiblineIndex` of 0 or more moves
    /// the button to that position. None when no console exists.
    static std::shared_ptr<Engine::Button> AddShortcut(const std::string& aText, const ActionStringButton& aAction,
                                                       bool aCloseConsole, bool aCheckInput, int aSiblineIndex = -1);
    /// AddShortcut, then the button's colour.
    static void AddShortcut(const std::string& aText, const ActionStringButton& aAction, const Engine::Color& aColor,
                            bool aCloseConsole, bool aCheckInput, int aSiblineIndex = -1);
    /// A shortcut with its own on/off state, starting at `aToggleDefaultState`: a click flips it,
    /// colours the button and runs `aAction` with "True" or "False".
    static std::shared_ptr<Engine::Button> AddToggleShortcut(const std::string& aText,
                                                             const ActionStringButton& aAction,
                                                             bool aToggleDefaultState, bool aCloseConsole,
                                                             int aSiblineIndex = -1);
    /// Hides the shortcut of `aText`; adding it again shows the same button in its place.
    static void RemoveShortcut(const std::string& aText);
    /// Destroys every shortcut button. Safe from inside a shortcut's own click.
    static void RemoveAllShortcut();
    /// ToggleEnableColor when `aState`, else ToggleDisableColor.
    static void ColorByState(Engine::Button& aButton, bool aState);
    static void ColorByState(Engine::Button& aButton, bool aState, const Engine::Color& aColor,
                             const Engine::Color& aTarget);

    /// Called when an error line arrives.
    ActionVoid OnError;
    /// The profiler text view under the entry button.
    std::shared_ptr<ProfilerViewer> profilerViewer;
    /// The profiler file recorder.
    std::shared_ptr<ProfilerRecordToFile> profilerRecordToFile;

    /// Lines shown since set-up or the last ClearLog.
    QV_PROPERTY int LogCount() const { return mLogCount; }
    /// Rows of the log list, visible or not.
    QV_PROPERTY int RowCount() const { return static_cast<int>(mLogList.size()); }
    /// Whether the panel is shown.
    QV_PROPERTY bool IsOpen() const;
    /// The frame-rate text of the entry button.
    QV_PROPERTY std::string FpsText() const;

    /// The text that a frame rate shows: floored to a half frame per second, at most 69.5.
    static int FpsIndex(double aRate);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    struct Log {
        std::shared_ptr<Engine::RectTransform> tr;
        std::shared_ptr<Engine::Text> text;
        std::shared_ptr<Engine::Button> bg;
        std::string content;
        std::string stack;
        ConsoleLogType type = ConsoleLogType::Log;
        bool enabled() const;
        void enabled(bool aValue) const;
    };
    struct LogRecord {
        std::string condition;
        std::string stackTrace;
        ConsoleLogType type = ConsoleLogType::Log;
    };
    /// Captured lines in transit from the logging threads.
    struct LogQueue {
        std::mutex lock;
        std::deque<LogRecord> records;
        std::atomic<bool> pending{false};
    };
    using LogHandler = Engine::Delegate<void(std::string, std::string, Engine::LogType)>;

    /// Takes one engine log message, on the thread that logged it: queued while capture is on.
    static void LogReceived(const std::weak_ptr<LogQueue>& aQueue, std::string condition, std::string stackTrace,
                            Engine::LogType type);
    void InitFps();
    void InitLogs();
    void InitShortcut();
    void InitProfilerView();
    void UpdateFps();
    void ShowLog(const std::string& condition, const std::string& stackTrace, ConsoleLogType type);
    void Select(const std::shared_ptr<Log>& aLog);
    std::shared_ptr<Engine::Button> ShortcutButton(const std::string& aText);
    void LayoutShortcuts();
    void LayoutDetail();
    void MakeRoomForProfilerView();

    std::shared_ptr<Engine::SceneObject> mContent;
    std::shared_ptr<Engine::Slider> mSpeedup;
    std::shared_ptr<Engine::Slider> mSpeeddown;
    std::shared_ptr<Engine::Slider> contentAlpha;
    std::shared_ptr<Engine::CanvasGroup> mContentGroup;
    std::array<double, FPS_AVG_FRAME_NUM> mLastTimeArr{};
    int mCurFrameIndex = 0;
    std::vector<std::string> mFpsNumbers;
    std::shared_ptr<Engine::Text> mFps;
    std::unordered_map<std::string, std::shared_ptr<Engine::Button>> mShortcutObjs;
    std::shared_ptr<Engine::Button> mTemplate;
    std::shared_ptr<Engine::InputField> mParams;
    std::shared_ptr<LogQueue> mReceivedLogQueue;
    std::deque<std::shared_ptr<Log>> mLogList;
    int mLogCount = 0;
    std::shared_ptr<Log> mLastLog;
    std::shared_ptr<Engine::RectTransform> mLogT;
    std::shared_ptr<Engine::ScrollRect> mLogScroll;
    std::array<Engine::Color, 5> mLogColors{};
    std::shared_ptr<Engine::ScrollRect> mLogDetailScroll;
    std::vector<std::shared_ptr<Engine::Text>> mLogDetailTexts;
    std::shared_ptr<Engine::Text> mLogDetailStackText;
    LogHandler mLogHandler;
    bool mShortcutsMoved = false;
    std::shared_ptr<Engine::RectTransform> mContentRect;
    float mContentTop = 0;  // the panel's top offset as the template lays it out
    std::shared_ptr<Engine::RectTransform> mStatBg;
};

}  // namespace Quorvalin::Tools
