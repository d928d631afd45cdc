#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas/controls/Button.h"

#include "host/devtools/profiler/ProfilerRecorderEntity.h"

namespace Quorvalin::Tools {

/// Ready-made console shortcuts: log capture, system information, the profiler view and the
/// profiler record file. The add operations need a live console.
class ShortcutsPreset {
public:
    /// The record file that "RecordProfile" writes; "profiler.txt" until AddShortcutProfileRecordToFile.
    static std::string ProfilerRecordFilePath;
    /// The 20 counters that the record file takes, in the profiler view's order.
    static std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr;
    /// The 10 samplers that the record file takes.
    static std::vector<std::string> NeedProfilingSamplerArr;

    /// A shortcut that switches log capture, coloured by its state.
    static void AddShortcutLogEnable(const std::string& Name);
    /// A shortcut that logs the system information.
    static void AddShortcutLogSystemInfo(const std::string& Name);
    /// A shortcut that switches the profiler view, coloured by its state.
    static void AddShortcutProfileView(const std::string& Name);
    /// A shortcut that starts and stops the record file at `path`, coloured by its state.
    static void AddShortcutProfileRecordToFile(const std::string& Name, const std::string& path);
    /// A shortcut labelled "HeapDump" that writes a heap dump report into `aDumpFileDir`, in the default
    /// order of assemblies or in `aAssemblyOrder`.
    static void AddShortcutHeapDump(const std::string& aDumpFileDir, bool aWithDetail);
    static void AddShortcutHeapDump(const std::string& aDumpFileDir, bool aWithDetail,
                                    const std::vector<std::string>& aAssemblyOrder);

    static void ToggleLogEnabled(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
    static void ToggleProfilerViewEnabled(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
    static void ToggleProfilerRecorderEnabled(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
    /// Logs device, processor, memory and graphics figures as one engine-log message.
    static void LogSystemInfo(const std::string& aPara, const std::shared_ptr<Engine::Button>& aButton);
};

}  // namespace Quorvalin::Tools
