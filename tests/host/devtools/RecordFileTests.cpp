// The profiler proxy and the record file over the engine's own figures, with no drawing surface: the
// record file's writer thread runs under the thread checker too.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "EngineFixture.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "base/Error.h"
#include "host/devtools/console/ShortcutsPreset.h"
#include "host/devtools/profiler/CustomProfiler.h"
#include "host/devtools/profiler/ProfilerProxy.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "platform/engine/system/Profiler.h"

namespace Quorvalin::Tools::Testing {
namespace {

using Engine::ProfilerCategory;

// A separator at the end of the text adds no empty piece. The field counts below rely on this,
// since a frame line may end in a blank.
std::vector<std::string> Split(const std::string& aText, char aSeparator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(aText);
    while (std::getline(in, piece, aSeparator)) out.push_back(piece);
    return out;
}

// Reads the whole file in one go; one that cannot be opened gives no lines, which the size checks
// then report.
std::vector<std::string> Lines(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Split(text.str(), '\n');
}

// The temporary folder lives from SetUp to TearDown, and each test writes its record to the same
// name inside a folder of its own.
class RecordFileTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mTemp.emplace("qv-profiler-");
        mPath = *mTemp / "profiler.txt";
    }
    void TearDown() override {
        // The engine goes down while the folder still exists; only then is the folder let go.
        EngineTest::TearDown();
        mTemp.reset();
    }
    std::optional<Engine::Testing::TempFolder> mTemp;
    std::string mPath;  // the record file, in mTemp
};

/// An inspector that asks for one counter and keeps what the proxy hands back.
class OneCounter : public IProfilerInspector {
public:
    std::vector<std::string> NeedProfilingSamplerArr() override { return {}; }
    void UpdateProfilingSamplerIndex(const std::vector<int>&) override {}
    std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr() override {
        return {{ProfilerCategory::Render, "Main Thread"}};
    }
    // The proxy answers with one index for each requested counter, so indexes[0] belongs to the
    // "Main Thread" request above.
    void UpdateProfilerRecorderIndex(const std::vector<int>& aIndexes) override { indexes = aIndexes; }
    std::vector<int> indexes;
};

TEST_F(RecordFileTest, TheRecordFileHasItsHeadersAndALineForEveryFrameUpToStop) {
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, ShortcutsPreset::NeedProfilerRecorderArr, ShortcutsPreset::NeedProfilingSamplerArr);
    EXPECT_TRUE(recorder->Running());
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        // Each Update queues one line, so five rounds make five lines.
        recorder->Update();
    }
    recorder->Stop();  // every queued line is written before the file closes
    EXPECT_FALSE(recorder->Running());

    const auto lines = Lines(mPath);
    // Three header lines come first: the column names, a flag for each column, and the stamp.
    ASSERT_EQ(lines.size(), 3u + 5u);
    const auto names = Split(lines[0], ',');
    // One frame time, 20 counters and 10 samplers make 31 columns. The counters are therefore at 1
    // to 20 and the samplers at 21 to 30, in the names, the flags and the frame lines alike.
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
    // The bound does not fit in 32 bits, hence stoll.
    EXPECT_GT(std::stoll(stamp[1]), 1700000000000LL);

    for (size_t i = 3; i < lines.size(); ++i) {
        const auto fields = Split(lines[i], ' ');
        // The line ends in a blank, after which Split adds nothing, so the count is 31 and not 32.
        ASSERT_EQ(fields.size(), 31u) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(" "));
        EXPECT_GT(std::stoll(fields[1]), 0) << "system memory";  // measured, not invented
        EXPECT_GT(std::stoll(fields[2]), 0) << "allocator";
        EXPECT_GT(std::stoll(fields[16]), 0) << "main thread";
        EXPECT_EQ(fields[14], "0") << "no render thread to wait for";
        // A sampler the engine does not know is written as -1, which keeps it apart from a known
        // one that took no time.
        for (size_t s = 21; s < 31; ++s) EXPECT_EQ(fields[s], "-1");
    }
    int warnings = 0;
    for (const auto& m : Logged(Engine::LogType::Warning)) warnings += m.text == "sampler:RenderLoop.Draw not valid";
    EXPECT_GE(warnings, 1);
}

TEST_F(RecordFileTest, AKnownSamplerAndCustomColumnsFillTheirColumns) {
    // Taking the sample once makes the name known before Start looks it up. It is not taken again
    // during the recorded frame, so its column is flagged 1 but holds 0.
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
    // Columns keep the order of Start's arguments: frame time, counters, samplers, then the custom
    // profiler's two. The flag line follows the same order, and its single 0 is Unknown.Sampler.
    EXPECT_EQ(lines[0], "FrameTime,Render_Draw Calls Count,Game.Tick,Unknown.Sampler,BundleCount,AssetCount");
    EXPECT_EQ(lines[1], "1,1,1,0,1,1");
    const auto fields = Split(lines[3], ' ');
    ASSERT_EQ(fields.size(), 6u) << lines[3];
    EXPECT_EQ(fields[2], "0");   // known, not sampled in that frame
    EXPECT_EQ(fields[3], "-1");  // unknown
    EXPECT_EQ(fields[4], "0");   // no asset facade: nothing held
    EXPECT_EQ(fields[5], "0");
    // With custom columns at the end the line has no trailing blank, unlike the lines of a record
    // without them.
    EXPECT_FALSE(lines[3].ends_with(" "));
}

TEST_F(RecordFileTest, StartingAgainTruncatesTheFileAndAFileThatCannotBeMadeThrows) {
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, {{ProfilerCategory::Render, "Main Thread"}}, {});
    for (int i = 0; i < 3; ++i) recorder->Update();
    // Started again without a Stop in between. The file must hold only the second run, three
    // headers and one line, so 4 and not the 3 + 3 lines of the first run with more behind them.
    recorder->Start(mPath, {{ProfilerCategory::Render, "Main Thread"}}, {});
    recorder->Update();
    recorder->Stop();
    EXPECT_EQ(Lines(mPath).size(), 4u);

    EXPECT_THROW(recorder->Start("/nonexistent-folder/profiler.txt", {}, {}), Engine::Error);
    // A Start that throws must not leave the recorder marked as running.
    EXPECT_FALSE(recorder->Running());
    recorder->Stop();  // stopping a stopped recorder is harmless
}

// A record that cannot be written (here at a file-size limit, as on a full disk) says so once.
TEST_F(RecordFileTest, ARecordThatCannotBeWrittenSaysSoOnce) {
    // Set before Start, so that the limit already holds when the record file is opened.
    Engine::Testing::FileSizeLimit full(4096);  // writes past 4 KiB fail, as on a full disk
    auto recorder = std::make_shared<ProfilerRecordToFile>();
    recorder->Start(mPath, ShortcutsPreset::NeedProfilerRecorderArr, ShortcutsPreset::NeedProfilingSamplerArr);
    // A line has 31 fields of at least one character and a separator, about 62 bytes, so 200 lines
    // come to some 12 KB and pass the 4096 bytes well before the end.
    for (int i = 0; i < 200; ++i) recorder->Update();
    // Stop works off the queue, so the failure has been met and logged by the time the log is
    // read.
    recorder->Stop();
    full.Lift();
    const auto errors = Logged(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The ending is the system's own text for EFBIG.
    EXPECT_EQ(errors[0].text, "profiler record " + mPath + " cannot be written: File too large");
}

TEST_F(RecordFileTest, TheProxyRegistersAnInspectorOnceAndGivesEachRequestItsOwnRecorder) {
    auto proxy = ProfilerProxy::Instance();
    auto a = std::make_shared<OneCounter>();
    auto b = std::make_shared<OneCounter>();
    proxy->AddInspector(a, false);
    proxy->AddInspector(a, false);
    int warnings = 0;
    for (const auto& m : Logged(Engine::LogType::Warning)) warnings += m.text.starts_with("already has inspector:");
    EXPECT_EQ(warnings, 1);
    // An exact count, which holds only if no other inspector is registered with the shared proxy
    // at this point.
    EXPECT_EQ(proxy->InspectorCount(), 1);

    proxy->AddInspector(b, false);
    ASSERT_EQ(a->indexes.size(), 1u);
    ASSERT_EQ(b->indexes.size(), 1u);
    // Both ask for the same counter and still get separate recorders. The values compared below
    // are equal because both recorders read the same figure.
    EXPECT_NE(a->indexes[0], b->indexes[0]);
    Frames(2);
    EXPECT_GT(proxy->GetProfilerRecorderValue(a->indexes[0]), 0);
    EXPECT_EQ(proxy->GetProfilerRecorderValue(a->indexes[0]), proxy->GetProfilerRecorderValue(b->indexes[0]));
    // An index of -1 stands for an unknown sampler and is answered with -1, not with an error.
    EXPECT_EQ(proxy->GetSamplerElapsedNs(-1), -1);

    // The proxy outlives the local inspectors' use here, so both are taken out again and the count
    // returns to zero.
    proxy->RemoveInspector(a);
    proxy->RemoveInspector(b);
    EXPECT_EQ(proxy->InspectorCount(), 0);
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
