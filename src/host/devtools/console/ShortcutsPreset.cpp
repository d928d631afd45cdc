/*
 * Supplies console buttons for log capture, system information, profiling and heap dumps. The add
 * functions register a static handler or a lambda with UtilsConsole::AddShortcut, and those for a
 * switchable feature colour the new button by the feature's present state. On a click the console
 * passes the button to the handler, which flips the feature and colours the button again. The
 * record path and the counter and sampler lists are static and are read when a recording starts.
 */
#include "host/devtools/console/ShortcutsPreset.h"

#include <fmt/format.h>

#include "host/devtools/console/UtilsConsole.h"
#include "host/devtools/heapdump/HeapDump.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/SystemInfo.h"

namespace Quorvalin::Tools {

using Engine::ProfilerCategory;

// Read on each start, so a path set during a recording counts from the next one.
std::string ShortcutsPreset::ProfilerRecordFilePath = "profiler.txt";

// The view's own counters, in its order.
std::vector<ProfilerRecorderEntity> ShortcutsPreset::NeedProfilerRecorderArr = ProfilerViewer::Counters();

std::vector<std::string> ShortcutsPreset::NeedProfilingSamplerArr = {
    "RenderLoop.Draw",           "Shadows.Draw",
    "RenderLoop.DrawSRPBatcher", "Shadows.DrawSRPBatcher",
    "RenderLoopDevice.Idle",     "StdRender.ApplyShader",
    "StdShadow.ApplyShader",     "SRPBRender.ApplyShader",
    "SRPBShadow.ApplyShader",    "PrepareBatchRendererGroupNodes",
};

namespace {

// Accepts null, because AddShortcut returns no button when there is no live console or no button
// template.
void ColorBy(const std::shared_ptr<Engine::Button>& aButton, bool aState) {
    if (aButton) UtilsConsole::ColorByState(*aButton, aState);
}

}  // namespace

void ShortcutsPreset::AddShortcutLogEnable(const std::string& Name) {
    // The two false arguments leave the console open after a click and let the action run without
    // a parameter.
    ColorBy(UtilsConsole::AddShortcut(Name, &ShortcutsPreset::ToggleLogEnabled, false, false),
            UtilsConsole::LogEnabled());
}

void ShortcutsPreset::AddShortcutLogSystemInfo(const std::string& Name) {
    UtilsConsole::AddShortcut(Name, &ShortcutsPreset::LogSystemInfo, false, false);
}

void ShortcutsPreset::AddShortcutProfileView(const std::string& Name) {
    auto button = UtilsConsole::AddShortcut(Name, &ShortcutsPreset::ToggleProfilerViewEnabled, false, false);
    if (auto console = UtilsConsole::Instance) ColorBy(button, console->profilerViewer->Enable());
}

void ShortcutsPreset::AddShortcutProfileRecordToFile(const std::string& Name, const std::string& path) {
    // There is one path for all record buttons: a second call with another label changes the file
    // for the first button too.
    ProfilerRecordFilePath = path;
    auto button = UtilsConsole::AddShortcut(Name, &ShortcutsPreset::ToggleProfilerRecorderEnabled, false, false);
    if (auto console = UtilsConsole::Instance) ColorBy(button, console->profilerRecordToFile->Running());
}

void ShortcutsPreset::AddShortcutHeapDump(const std::string& aDumpFileDir, bool aWithDetail) {
    // The label is fixed, so a later call to either overload takes over the same button and its
    // arguments win. The lambda copies the arguments because it runs long after this call has
    // returned.
    UtilsConsole::AddShortcut(
        "HeapDump",
        UtilsConsole::ActionStringButton([aDumpFileDir, aWithDetail](std::string, std::shared_ptr<Engine::Button>) {
            HeapDump::Create(aDumpFileDir, aWithDetail);
        }),
        false, false);
}

void ShortcutsPreset::AddShortcutHeapDump(const std::string& aDumpFileDir, bool aWithDetail,
                                          const std::vector<std::string>& aAssemblyOrder) {
    UtilsConsole::AddShortcut("HeapDump",
                              UtilsConsole::ActionStringButton([aDumpFileDir, aWithDetail, aAssemblyOrder](
                                                                   std::string, std::shared_ptr<Engine::Button>) {
                                  HeapDump::Create(aDumpFileDir, aWithDetail, aAssemblyOrder);
                              }),
                              false, false);
}

void ShortcutsPreset::ToggleLogEnabled(const std::string&, const std::shared_ptr<Engine::Button>& aButton) {
    UtilsConsole::LogEnabled(!UtilsConsole::LogEnabled());
    ColorBy(aButton, UtilsConsole::LogEnabled());
}

void ShortcutsPreset::ToggleProfilerViewEnabled(const std::string&, const std::shared_ptr<Engine::Button>& aButton) {
    auto console = UtilsConsole::Instance;
    if (!console) return;
    auto& viewer = *console->profilerViewer;
    viewer.Enable(!viewer.Enable());
    // The state is read back from the viewer instead of assumed, so the colour shows what the
    // viewer really holds.
    ColorBy(aButton, viewer.Enable());
}

void ShortcutsPreset::ToggleProfilerRecorderEnabled(const std::string&,
                                                    const std::shared_ptr<Engine::Button>& aButton) {
    auto console = UtilsConsole::Instance;
    if (!console) return;
    auto& recorder = *console->profilerRecordToFile;
    if (recorder.Running())
        recorder.Stop();
    else
        recorder.Start(ProfilerRecordFilePath, NeedProfilerRecorderArr, NeedProfilingSamplerArr, {});
    // Asks the recorder again, so a start that did not lead to a running recording leaves the
    // button in the disabled colour.
    ColorBy(aButton, recorder.Running());
}

void ShortcutsPreset::LogSystemInfo(const std::string&, const std::shared_ptr<Engine::Button>&) {
    using Engine::SystemInfo;
    // The lines are gathered in one string so that they reach the log as one message; with log
    // capture on, the console shows it as a single row.
    std::string text = fmt::format("deviceType: {} \n", SystemInfo::DeviceType());
    text +=
        "deviceModel: " + SystemInfo::DeviceModel() + " \noperatingSystem: " + SystemInfo::OperatingSystem() + " \n";
    text += fmt::format("systemLanguage: {} \n", SystemInfo::SystemLanguage());
    text += "processorType: " + SystemInfo::ProcessorType() + " \n";
    text += fmt::format("processorCount: {} \n", SystemInfo::ProcessorCount());
    // Divided by 1024 for the GB label: 8192 is written as 8.
    text += fmt::format("systemMemorySize: {}GB  \n", SystemInfo::SystemMemorySize() / 1024);
    text += fmt::format("processorFrequency: {}MHZ\n", SystemInfo::ProcessorFrequency());
    text += "graphicsDeviceName: " + SystemInfo::GraphicsDeviceName() +
            " \ngraphicsDeviceVendor: " + SystemInfo::GraphicsDeviceVendor() + " \n";
    // Spelled out because fmt would write a bool in lower case.
    text += fmt::format("graphicsMultiThreaded: {} \n", SystemInfo::GraphicsMultiThreaded() ? "True" : "False");
    text += "graphicsDeviceVersion: " + SystemInfo::GraphicsDeviceVersion() + " \n";
    text += fmt::format("graphicsMemorySize: {}GB  \n", SystemInfo::GraphicsMemorySize() / 1024);
    text += fmt::format("maxTextureSize:{} \n", SystemInfo::MaxTextureSize());
    Engine::EngineLog::Info(text);
}

}  // namespace Quorvalin::Tools
