// The profiler view under the console's entry button, over the engine's own figures.
#include <sstream>

#include "ConsoleFixture.h"
#include "host/devtools/profiler/ProfilerProxy.h"
#include "host/devtools/profiler/ProfilerViewer.h"

namespace Quorvalin::Tools::Testing {
namespace {

// Follows std::getline: an empty text gives no pieces, two separators in a row give an empty
// piece, and a separator at the very end adds none, so "a,b," gives two.
std::vector<std::string> Split(const std::string& aText, char aSeparator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(aText);
    while (std::getline(in, piece, aSeparator)) out.push_back(piece);
    return out;
}

using ProfilerTest = ConsoleTest;

TEST_F(ProfilerTest, TheViewFormatsSizesAndTimes) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Sizes are cut down to whole units: 1048575 bytes are one short of a megabyte and show as
    // 0MB, while 1610612736 / 1048576 is exactly 1536. Times are rounded to three decimals, so
    // 16.6667 becomes 16.667, and thousands are set off by a comma.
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
    // The proxy is shared, so the test compares with the count found here instead of assuming that
    // it starts at zero.
    const int before = ProfilerProxy::Instance()->InspectorCount();
    viewer.Enable(true);
    viewer.Enable(true);
    EXPECT_EQ(ProfilerProxy::Instance()->InspectorCount(), before + 1);
    EXPECT_TRUE(Find("entry/stat").Owner()->ActiveSelf());
    viewer.CustomProfilerData = [] { return std::string(); };
    Frames(3);
    // Split drops an empty last piece, so the marker makes the end visible: four lines that each
    // end in a line break, followed by an empty custom line, leave exactly "#" as the fifth piece.
    const auto lines = Split(viewer.Text() + "#", '\n');
    ASSERT_EQ(lines.size(), 5u) << viewer.Text();
    EXPECT_TRUE(lines[0].starts_with(" Memory System:")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(" CpuGpu mainThread:")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with(" Render Pass:")) << lines[2];
    // The blanks on both sides keep a count such as DC:10 from matching.
    EXPECT_EQ(lines[2].find(" DC:0 "), std::string::npos) << "the console itself is drawn: " << lines[2];
    EXPECT_TRUE(lines[3].starts_with(" Script Update:")) << lines[3];
    EXPECT_EQ(lines[4], "#");  // an empty extra line
    // The background grows to the text.
    EXPECT_GT(Get<Engine::RectTransform>("entry/stat/bg")->OffsetMax().x, 100);

    viewer.Enable(false);
    EXPECT_EQ(ProfilerProxy::Instance()->InspectorCount(), before);
    EXPECT_FALSE(Find("entry/stat").Owner()->ActiveSelf());
}

TEST_F(ProfilerTest, TheViewKeepsWithinANarrowScreen) {
    UtilsConsole& console = Open();
    auto& viewer = *console.profilerViewer;
    viewer.Enable(true);
    auto bg = Get<Engine::RectTransform>("entry/stat/bg");
    // Corner 2 is the upper right one. The edge is measured anew at each call, because the block
    // changes between the checks.
    const auto right = [&] { return bg->GetWorldCorners()[2].x; };
    Frames(2);
    EXPECT_LT(right(), kWidth);
    EXPECT_EQ(Find("entry/stat").LocalScale().x, 1) << "a block that fits keeps its size";
    // The game's own line, long as on a screen held upright, where the figures run past the edge.
    viewer.CustomProfilerData = [] { return " Ping:" + std::string(400, '8') + "ms"; };
    Frames(2);
    // The whole line is still in the text, so the block has to fit by being scaled and not by
    // being cut.
    EXPECT_GT(viewer.Text().size(), 400u);
    EXPECT_LE(right(), kWidth);
    EXPECT_GT(right(), kWidth * 0.9f) << "shrunk to the screen, not further";
    viewer.Enable(false);
}

TEST_F(ProfilerTest, TheOpenPanelMakesRoomForTheViewSoThatTheFirstLogRowsShow) {
    UtilsConsole& console = Open();
    console.Toggle(true);
    Frames(2);
    const auto top = [&](const std::string& aPath) {
        return Get<Engine::RectTransform>(aPath)->GetWorldCorners()[1].y;
    };
    const auto bottom = [&](const std::string& aPath) {
        return Get<Engine::RectTransform>(aPath)->GetWorldCorners()[0].y;
    };
    // Taken before the view is on, as the panel must return to exactly this height once it is off
    // again.
    const float panelTop = top("content");
    console.profilerViewer->Enable(true);
    Frames(3);
    // World y grows upwards, so the logs lie clear of the block when their top is no higher than
    // its bottom.
    EXPECT_LE(top("content/logs"), bottom("entry/stat/bg")) << "the block hides the first log rows";
    EXPECT_GT(top("content"), panelTop - 200) << "the panel gives the block's height, no more";
    console.profilerViewer->Enable(false);
    Frames(2);
    EXPECT_EQ(top("content"), panelTop);
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
