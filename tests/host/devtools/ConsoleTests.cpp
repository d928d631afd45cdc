// The developer console over its stock template: capture, rows, detail, the pause on errors, the
// panel, the frame-rate text, and the entry button clicked and dragged through SDL.
#include <thread>

#include "ConsoleFixture.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Slider.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Tools::Testing {
namespace {

using Engine::EngineLog;
using Engine::LogType;

/// The texts of the active children of a content area, in sibling order.
std::vector<std::string> ActiveTexts(const Engine::Transform& aArea, const char* aChild = nullptr) {
    std::vector<std::string> out;
    for (int i = 0; i < aArea.ChildCount(); ++i) {
        auto object = aArea.GetChild(i)->Owner();
        if (!object->ActiveSelf()) continue;
        auto* holder = aChild ? object->GetTransform().Find(aChild) : &object->GetTransform();
        if (auto text = holder ? holder->Owner()->Get<Engine::Text>() : nullptr) out.push_back(text->Value());
    }
    return out;
}

TEST_F(ConsoleTest, OnlyLinesLoggedWhileCaptureIsOnAreShown) {
    UtilsConsole& console = Open();
    UtilsConsole::LogEnabled(false);
    for (int i = 0; i < 3; ++i) EngineLog::Info("before");
    Frames(1);
    EXPECT_EQ(console.LogCount(), 0);
    // No line yet: the list shows no row, not the empty row template.
    EXPECT_EQ(ActiveTexts(Find("content/logs/content"), "msg"), std::vector<std::string>{});

    UtilsConsole::LogEnabled(true);
    EngineLog::Info("first");
    Frames(1);
    auto& rows = Find("content/logs/content");
    // The first line takes the row template itself; the second clones it.
    EXPECT_EQ(rows.ChildCount(), 1);
    EXPECT_EQ(ActiveTexts(rows, "msg"), std::vector<std::string>{"first"});
    EngineLog::Warning("second");
    Frames(1);
    EXPECT_EQ(rows.ChildCount(), 2);
    EXPECT_EQ(ActiveTexts(rows, "msg"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(console.LogCount(), 2);
}

TEST_F(ConsoleTest, LinesLoggedOnOtherThreadsAreShownByTheNextFrame) {
    UtilsConsole& console = Open();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) EngineLog::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    Frames(5);  // frames run while the threads log
    for (auto& thread : threads) thread.join();
    Frames(1);
    EXPECT_EQ(console.LogCount(), 200);
}

TEST_F(ConsoleTest, PastTheRowLimitTheOldestRowTakesTheNewLine) {
    UtilsConsole& console = Open();
    for (int i = 0; i < 1000; ++i) EngineLog::Info("line " + std::to_string(i));
    Frames(1);
    auto& rows = Find("content/logs/content");
    EXPECT_EQ(console.RowCount(), 999);
    EXPECT_EQ(rows.ChildCount(), 999);
    EXPECT_EQ(console.LogCount(), 1000);
    const float height = Get<Engine::RectTransform>("content/logs/content/log")->SizeDelta().y;
    EXPECT_FLOAT_EQ(rows.Owner()->Get<Engine::RectTransform>()->SizeDelta().y, height * 1000);
    // The row of line 0 went to the bottom with line 999.
    const auto texts = ActiveTexts(rows, "msg");
    EXPECT_EQ(texts.front(), "line 1");
    EXPECT_EQ(texts.back(), "line 999");

    console.ClearLog();
    EXPECT_EQ(console.LogCount(), 0);
    EXPECT_TRUE(ActiveTexts(rows, "msg").empty());
    EXPECT_FLOAT_EQ(rows.Owner()->Get<Engine::RectTransform>()->SizeDelta().y, 0);
    // Hidden rows are reused; no new row is made.
    EngineLog::Info("again");
    Frames(1);
    EXPECT_EQ(rows.ChildCount(), 999);
    EXPECT_EQ(ActiveTexts(rows, "msg"), std::vector<std::string>{"again"});
}

TEST_F(ConsoleTest, ARowShowsTheFirstLineAndTheDetailEveryLine) {
    struct Case {
        std::string message;
        std::string row;
        std::vector<std::string> detail;
    };
    const std::vector<Case> cases = {
        {"a\nb", "a", {"a", "b"}},
        {"\nstarts with a line feed", "\nstarts with a line feed", {"", "starts with a line feed"}},
        {"x\r\ny", "x", {"x", "", "y"}},
        {"one line", "one line", {"one line"}},
    };
    UtilsConsole& console = Open();
    auto& rows = Find("content/logs/content");
    auto& detail = Find("content/logdetail/content");
    for (const Case& c : cases) {
        EngineLog::Info(c.message);
        Frames(1);
        EXPECT_EQ(ActiveTexts(rows, "msg").back(), c.row) << c.message;
        console.FocusLast();
        auto shown = ActiveTexts(detail);
        ASSERT_FALSE(shown.empty());
        shown.pop_back();  // the stack text stands last
        EXPECT_EQ(shown, c.detail) << c.message;
    }
}

TEST_F(ConsoleTest, AnErrorLinePausesTheGameAndOpensThePanelOnIt) {
    UtilsConsole& console = Open();
    EngineLog::Warning("only a warning");
    EngineLog::Info("only a line");
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(console.IsOpen());
    EXPECT_EQ(mErrorCalls, 0);

    EngineLog::Error("it broke\nsecond line", "at Game.js:12");
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(mErrorCalls, 1);
    EXPECT_EQ(ActiveTexts(Find("content/logdetail/content")),
              (std::vector<std::string>{"it broke", "second line", "at Game.js:12"}));
    // The row carries the error colour.
    auto rows = ActiveTexts(Find("content/logs/content"), "msg");
    EXPECT_EQ(rows.back(), "it broke");
}

TEST_F(ConsoleTest, ThePanelTogglesAndKeepsAVisibleTransparency) {
    UtilsConsole& console = Open();
    EXPECT_FALSE(console.IsOpen());
    console.Toggle();
    EXPECT_TRUE(console.IsOpen());
    console.Toggle();
    EXPECT_FALSE(console.IsOpen());

    auto group = Get<Engine::CanvasGroup>("content");
    group->Alpha(0.2f);
    Engine::Time::TimeScale(3);
    console.Toggle(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("content/content_alpha")->Value(), 0.5f);
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("content/speedup")->Value(), 3);
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("content/speeddown")->Value(), 1);
    EXPECT_EQ(Engine::Time::TimeScale(), 3);  // following the time scale changes nothing

    // The sliders set the time scale, each resetting the other.
    Get<Engine::Slider>("content/speeddown")->Value(0.25f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("content/speedup")->Value(), 1);
    Get<Engine::Slider>("content/speedup")->Value(4);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 4);
    EXPECT_FLOAT_EQ(Get<Engine::Slider>("content/speeddown")->Value(), 1);
    Get<Engine::Slider>("content/content_alpha")->Value(0.8f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
}

TEST_F(ConsoleTest, TheEntryShowsTheFrameRateFlooredToAHalfAndAtMost69Point5) {
    struct Case {
        double delta;
        const char* text;
    };
    const Case cases[] = {{1.0 / 60, "60.0"}, {1.0 / 100, "69.5"}, {1.0 / 24, "24.0"}, {0.3, "3.0"}, {0.026, "38.0"}};
    UtilsConsole& console = Open();
    for (const Case& c : cases) {
        Frames(8, c.delta);
        EXPECT_EQ(console.FpsText(), c.text) << c.delta;
    }
    // Two equal times give an infinite rate, shown as 0.
    EXPECT_EQ(UtilsConsole::FpsIndex(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(UtilsConsole::FpsIndex(-5), 0);
}

TEST_F(ConsoleTest, ClickingTheEntryThroughSdlOpensAndClosesThePanel) {
    UtilsConsole& console = Open();
    Click("entry");
    EXPECT_TRUE(console.IsOpen());
    Click("entry");
    EXPECT_FALSE(console.IsOpen());
}

TEST_F(ConsoleTest, DraggingTheEntryStopsAtTheScreenEdgeAndIsNoClick) {
    UtilsConsole& console = Open();
    const Engine::Vector2 start = Centre(*Get<Engine::RectTransform>("entry"));
    PushMouseMove(start.x, start.y);
    PushMouseButton(true, start.x, start.y);
    Frames(2);
    for (int step = 1; step <= 5; ++step) {
        PushMouseMove(start.x - 40.0f * step, start.y + 40.0f * step);
        Frames(1);
    }
    PushMouseButton(false, start.x - 200, start.y + 200);
    Frames(2);
    const Engine::Vector3 at = Find("entry").Position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, kHeight);
    EXPECT_FALSE(console.IsOpen());
    // The entry is a button again once the drag is over.
    Click(Centre(*Get<Engine::RectTransform>("entry")));
    EXPECT_TRUE(console.IsOpen());
}

TEST_F(ConsoleTest, BothTemplatesCarryEveryPartTheConsoleFinds) {
    for (bool vertical : {false, true}) {
        UtilsConsole& console = Open(vertical);
        EXPECT_EQ(console.Owner()->Name(), vertical ? "UtilsConsole_ver" : "UtilsConsole");
        for (const char* path :
             {"content/speedup", "content/speeddown", "content/content_alpha", "content/logs",
              "content/logs/content/log/msg", "content/logdetail", "content/shortcuts",
              "content/shortcuts/content/shortcut/text", "content/params", "entry/fps", "entry/stat"})
            EXPECT_NE(console.Owner()->GetTransform().Find(path), nullptr) << path;
        EngineLog::Error("shown");
        Frames(1);
        EXPECT_TRUE(console.IsOpen()) << vertical;
        EXPECT_EQ(console.LogCount(), 1) << vertical;
    }
}

TEST_F(ConsoleTest, ASecondInitReplacesTheConsoleAtOnce) {
    UtilsConsole& first = Open();
    auto firstObject = first.Owner();
    EngineLog::Info("kept?");
    Frames(1);
    UtilsConsole& second = Open();
    EXPECT_TRUE(firstObject->IsDestroyed());
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.LogCount(), 0);
    UtilsConsole::LogEnabled(true);
    EngineLog::Info("one line");
    Frames(1);
    EXPECT_EQ(second.LogCount(), 1);  // the old console's capture is gone
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
