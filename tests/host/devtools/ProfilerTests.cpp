// The profiler proxy, the record file and the profiler view, over the engine's own figures.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConsoleFixture.h"
#include "base/Error.h"
#include "host/devtools/console/ShortcutsPreset.h"
#include "host/devtools/profiler/CustomProfiler.h"
#include "host/devtools/profiler/ProfilerProxy.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "platform/engine/system/Profiler.h"

namespace Quorvalin::Tools::Testing {
namespace {

using Engine::ProfilerCategory;

std::vector<std::string> Split(const std::string& aText, char aSeparator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(aText);
    while (std::getline(in, piece, aSeparator)) out.push_back(piece);
    return out;
}

std::vector<std::string> Lines(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Split(text.str(), '\n');
}

class ProfilerTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        mPath = ::testing::TempDir() + "/profiler-" + std::to_string(::getpid()) + ".txt";
    }
    void TearDown() override {
        std::filesystem::remove(mPath);
        ConsoleTest::TearDown();
    }
    std::string mPath;
};

/// An inspector that asks for one counter and keeps what the proxy hands back.
class OneCounter : public IProfilerInspector {
public:
    std::vector<std::string> NeedProfilingSamplerArr() override { return {}; }
    void UpdateProfilingSamplerIndex(const std::vector<int>&) override {}
    std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr() override {
        return {{ProfilerCategory::Render, "Main Thread"}};
    }
    void UpdateProfilerRecorderIndex(const std::vector<int>& aIndexes) override { indexes = aIndexes; }
    std::vector<int> indexes;
};

TEST_F(ProfilerTest, TheRecordFileHasItsHeadersAndALineForEveryFrameUpToStop) {
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, ShortcutsPreset::NeedProfilerRecorderArr, ShortcutsPreset::NeedProfilingSamplerArr);
    EXPECT_TRUE(recorder->Running());
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        recorder->Update();
    }
    recorder->Stop();  // every queued line is written before the file closes
    EXPECT_FALSE(recorder->Running());

    const auto lines = Lines(mPath);
    ASSERT_EQ(lines.size(), 3u + 5u);
    const auto names = Split(lines[0], ',');
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names[0], "FrameTime");
    EXPECT_EQ(names[1], "Memory_System Used Memory");
    EXPECT_EQ(names[16], "Render_Main Thread");
    EXPECT_EQ(names[20], "Scripts_PreLateUpdate.ScriptRunBehaviourLateUpdate");
    EXPECT_EQ(names[21], "RenderLoop.Draw");
    // Every counter has a value; none of these samplers is taken by this engine.
    std::string flags = "1";
    for (int i = 0; i < 20; ++i) flags += ",1";
    for (int i = 0; i < 10; ++i) flags += ",0";
    EXPECT_EQ(lines[1], flags);
    const auto stamp = Split(lines[2], ' ');
    ASSERT_EQ(stamp.size(), 2u);
    EXPECT_GT(std::stoll(stamp[1]), 1700000000000LL);

    for (size_t i = 3; i < lines.size(); ++i) {
        const auto fields = Split(lines[i], ' ');
        ASSERT_EQ(fields.size(), 31u) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(" "));
        EXPECT_GT(std::stoll(fields[1]), 0) << "system memory";  // measured, not invented
        EXPECT_GT(std::stoll(fields[2]), 0) << "allocator";
        EXPECT_GT(std::stoll(fields[16]), 0) << "main thread";
        EXPECT_EQ(fields[14], "0") << "no render thread to wait for";
        for (size_t s = 21; s < 31; ++s) EXPECT_EQ(fields[s], "-1");
    }
    int warnings = 0;
    for (const auto& m : Logged(Engine::LogType::Warning)) warnings += m.text == "sampler:RenderLoop.Draw not valid";
    EXPECT_GE(warnings, 1);
}

TEST_F(ProfilerTest, AKnownSamplerAndCustomColumnsFillTheirColumns) {
    Engine::Profiler::BeginSample("Game.Tick");
    Engine::Profiler::EndSample("Game.Tick");
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, {{ProfilerCategory::Render, "Draw Calls Count"}}, {"Game.Tick", "Unknown.Sampler"},
                    {std::make_shared<CustomProfiler>()});
    Frames(1);
    recorder->Update();
    recorder->Stop();
    const auto lines = Lines(mPath);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "FrameTime,Render_Draw Calls Count,Game.Tick,Unknown.Sampler,BundleCount,AssetCount");
    EXPECT_EQ(lines[1], "1,1,1,0,1,1");
    const auto fields = Split(lines[3], ' ');
    ASSERT_EQ(fields.size(), 6u) << lines[3];
    EXPECT_EQ(fields[2], "0");   // known, not sampled in that frame
    EXPECT_EQ(fields[3], "-1");  // unknown
    EXPECT_EQ(fields[4], "0");   // no asset facade: nothing held
    EXPECT_EQ(fields[5], "0");
    EXPECT_FALSE(lines[3].ends_with(" "));
}

TEST_F(ProfilerTest, StartingAgainTruncatesTheFileAndAFileThatCannotBeMadeThrows) {
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, {{ProfilerCategory::Render, "Main Thread"}}, {});
    for (int i = 0; i < 3; ++i) recorder->Update();
    recorder->Start(mPath, {{ProfilerCategory::Render, "Main Thread"}}, {});
    recorder->Update();
    recorder->Stop();
    EXPECT_EQ(Lines(mPath).size(), 4u);

    EXPECT_THROW(recorder->Start("/nonexistent-folder/profiler.txt", {}, {}), Engine::Error);
    EXPECT_FALSE(recorder->Running());
    recorder->Stop();  // stopping a stopped recorder is harmless
}

TEST_F(ProfilerTest, TheProxyRegistersAnInspectorOnceAndGivesEachRequestItsOwnRecorder) {
    auto proxy = ProfilerProxy::Instance();
    auto a = std::make_shared<OneCounter>();
    auto b = std::make_shared<OneCounter>();
    proxy->AddInspector(a, false);
    proxy->AddInspector(a, false);
    int warnings = 0;
    for (const auto& m : Logged(Engine::LogType::Warning)) warnings += m.text.starts_with("already has inspector:");
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(proxy->InspectorCount(), 1);

    proxy->AddInspector(b, false);
    ASSERT_EQ(a->indexes.size(), 1u);
    ASSERT_EQ(b->indexes.size(), 1u);
    EXPECT_NE(a->indexes[0], b->indexes[0]);
    Frames(2);
    EXPECT_GT(proxy->GetProfilerRecorderValue(a->indexes[0]), 0);
    EXPECT_EQ(proxy->GetProfilerRecorderValue(a->indexes[0]), proxy->GetProfilerRecorderValue(b->indexes[0]));
    EXPECT_EQ(proxy->GetSamplerElapsedNs(-1), -1);

    proxy->RemoveInspector(a);
    proxy->RemoveInspector(b);
    EXPECT_EQ(proxy->InspectorCount(), 0);
}

TEST_F(ProfilerTest, TheViewFormatsSizesAndTimes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {ProfilerViewer::MemorySizeInMB(1610612736), "1536MB"}, {ProfilerViewer::MemorySizeInMB(1048575), "0MB"},
        {ProfilerViewer::MemorySizeInKB(1023), "0KB"},          {ProfilerViewer::MemorySizeInKB(4096), "4KB"},
        {ProfilerViewer::Ns2MsStr(16666700), "16.667ms"},       {ProfilerViewer::Ns2MsStr(2500000), "2.500ms"},
        {ProfilerViewer::Ns2MsStr(1234500000), "1,234.500ms"},  {ProfilerViewer::Ns2MsStr(0), "0.000ms"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(ProfilerTest, TheViewShowsMeasuredFiguresWhileOnAndRegistersOnce) {
    UtilsConsole& console = Open();
    auto& viewer = *console.profilerViewer;
    const int before = ProfilerProxy::Instance()->InspectorCount();
    viewer.Enable(true);
    viewer.Enable(true);
    EXPECT_EQ(ProfilerProxy::Instance()->InspectorCount(), before + 1);
    EXPECT_TRUE(Find("entry/stat").Owner()->ActiveSelf());
    viewer.CustomProfilerData = [] { return std::string(); };
    Frames(3);
    const auto lines = Split(viewer.Text() + "#", '\n');
    ASSERT_EQ(lines.size(), 5u) << viewer.Text();
    EXPECT_TRUE(lines[0].starts_with(" Memory System:")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(" CpuGpu mainThread:")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(" Render Pass:")) << lines[2];
    EXPECT_EQ(lines[2].find(" DC:0 "), std::string::npos) << "the console itself is drawn: " << lines[2];
    EXPECT_TRUE(lines[3].starts_with(" Script Update:")) << lines[3];
    EXPECT_EQ(lines[4], "#");  // an empty extra line
    // The background grows to the text.
    EXPECT_GT(Get<Engine::RectTransform>("entry/stat/bg")->OffsetMax().x, 100);

    viewer.Enable(false);
    EXPECT_EQ(ProfilerProxy::Instance()->InspectorCount(), before);
    EXPECT_FALSE(Find("entry/stat").Owner()->ActiveSelf());
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
