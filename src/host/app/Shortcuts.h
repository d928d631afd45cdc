#pragma once

#include <memory>
#include <string>

#include "platform/engine/canvas/controls/Button.h"

namespace Quorvalin::Tools {

/// The game's common console shortcuts: reset, log capture and level, log upload, and (outside a
/// release build) resuming after an error, the low-memory notice, closing the console, clearing
/// the log, asset usage, system information, the profiler view and record file, and an empty
/// reset. Added at start-up and after ResetToEmpty; nothing happens without a console.
class Shortcuts {
public:
    static void AddCommonShortcuts();

    /// Sets the log's output level from a number 0..3 or a level name ("Debug", "Info", "Warn",
    /// "Fatal"), turns console output on and shows "LogLevel:<name>" on the button; other texts
    /// change nothing.
    static void ChangeLogLevel(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
    /// Uploads the log files; the button shows the disabled colour until the upload ends.
    static void UploadLogFile(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
    /// Time scale 1.
    static void ResumeExecution(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
};

}  // namespace Quorvalin::Tools
