// The console's shortcut table and the preset shortcuts, clicked through SDL.
#include <fstream>

#include "ConsoleFixture.h"
#include "host/devtools/console/ShortcutsPreset.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Tools::Testing {
namespace {

using Engine::Button;

// Reads the labels in sibling order. Hidden children are passed over, as are those without the
// named child or without a Text on it, so the result is what the table shows.
std::vector<std::string> ActiveTexts(const Engine::Transform& aArea, const char* aChild) {
    std::vector<std::string> out;
    for (int i = 0; i < aArea.ChildCount(); ++i) {
        auto object = aArea.GetChild(i)->Owner();
        if (!object->ActiveSelf()) continue;
        if (auto* holder = object->GetTransform().Find(aChild))
            if (auto text = holder->Owner()->Get<Engine::Text>()) out.push_back(text->Value());
    }
    return out;
}
using Action = UtilsConsole::ActionStringButton;

class ShortcutTest : public ConsoleTest {
protected:
    // The shortcut table lies in the panel, so the console is opened and its panel switched on,
    // with a frame to take effect, before a test adds or clicks anything.
    UtilsConsole& OpenPanel() {
        UtilsConsole& console = Open();
        console.Toggle(true);
        Frames(1);
        return console;
    }
    /// Clicks the button through SDL where it is drawn.
    void Press(const std::shared_ptr<Button>& aButton) {
        Frames(1);  // the table lays out its buttons in the next frame
        // A failed ASSERT leaves only Press, not the test that called it; the checks after the
        // call still run.
        ASSERT_TRUE(aButton && aButton->Owner()->ActiveInHierarchy());
        Click(Centre(*aButton->Owner()->Get<Engine::RectTransform>()));
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& m : Logged(Engine::LogType::Warning)) out.push_back(m.text);
        return out;
    }
    static std::string Label(const std::shared_ptr<Button>& aButton) {
        return aButton->Owner()->GetTransform().Find("text")->Owner()->Get<Engine::Text>()->Value();
    }
    static Engine::Color ColorOf(const std::shared_ptr<Button>& aButton) { return aButton->TargetGraphic()->Color(); }
};

// Alpha is not compared.
void ExpectColor(const Engine::Color& aActual, const Engine::Color& aExpected) {
    EXPECT_FLOAT_EQ(aActual.r, aExpected.r);
    EXPECT_FLOAT_EQ(aActual.g, aExpected.g);
    EXPECT_FLOAT_EQ(aActual.b, aExpected.b);
}

// No console is opened in this test, so Instance is null throughout. The last check also shows
// that none of the calls made one on the way.
TEST_F(ShortcutTest, WithoutAConsoleEveryOperationReturnsAtOnce) {
    EXPECT_EQ(UtilsConsole::AddShortcut("X", nullptr, false, false), nullptr);
    EXPECT_EQ(UtilsConsole::AddToggleShortcut("X", nullptr, false, false), nullptr);
    UtilsConsole::AddShortcut("X", nullptr, UtilsConsole::SystemColor(), false, false);
    UtilsConsole::RemoveShortcut("X");
    UtilsConsole::RemoveAllShortcut();
    EXPECT_EQ(UtilsConsole::Instance, nullptr);
}

TEST_F(ShortcutTest, AddingALabelAgainReusesItsButtonWithTheNewAction) {
    OpenPanel();
    std::vector<std::string> ran;
    // The action holds a reference to ran, so the list has to outlive every click on the button.
    auto first = UtilsConsole::AddShortcut(
        "X", Action([&](std::string, std::shared_ptr<Button>) { ran.push_back("1"); }), false, false);
    auto other = UtilsConsole::AddShortcut("Y", nullptr, false, false);
    auto second = UtilsConsole::AddShortcut(
        "X", Action([&](std::string, std::shared_ptr<Button>) { ran.push_back("2"); }), false, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Label(first), "X");
    Press(second);
    // A single entry shows that the second action took the place of the first and was not added to
    // it.
    EXPECT_EQ(ran, std::vector<std::string>{"2"});

    // A removed label is hidden and comes back as the same button in the same place.
    const int place = first->Owner()->GetTransform().SiblingIndex();
    UtilsConsole::RemoveShortcut("X");
    EXPECT_FALSE(first->Owner()->ActiveSelf());
    auto again = UtilsConsole::AddShortcut("X", nullptr, false, false);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->Owner()->ActiveSelf());
    EXPECT_EQ(again->Owner()->GetTransform().SiblingIndex(), place);

    // A shortcut without an action says so when clicked.
    Press(other);
    // Comparing the whole list also shows that clicking X, which has an action, gave no warning.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"empty shortcut:Y!"});
}

TEST_F(ShortcutTest, AClickReadsAndClearsTheParameterField) {
    UtilsConsole& console = OpenPanel();
    std::vector<std::string> got;
    // The first flag closes the panel after the click, the second demands a parameter.
    auto button = UtilsConsole::AddShortcut(
        "P", Action([&](std::string aText, std::shared_ptr<Button>) { got.push_back(aText); }), true, true);
    auto field = Get<Engine::InputField>("content/params");

    field->Value("7");
    Press(button);
    EXPECT_EQ(got, std::vector<std::string>{"7"});
    // The field is emptied by the click, which the second half of the test builds on: the same
    // button now finds no parameter.
    EXPECT_EQ(field->Value(), "");
    EXPECT_FALSE(console.IsOpen());  // a closing shortcut

    // Needs a parameter: an empty field runs nothing, warns, and still closes the panel.
    console.Toggle(true);
    Press(button);
    // Still one entry, so the action was not run with an empty text.
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"debug shortcut P need parameters"});
    EXPECT_FALSE(console.IsOpen());
}

TEST_F(ShortcutTest, AToggleShortcutPassesItsNewStateAndColoursByIt) {
    OpenPanel();
    std::vector<std::string> got;
    // A toggle starts switched off. Each click flips the state first and hands the new one to the
    // action, so the texts run "True", then "False".
    auto button = UtilsConsole::AddToggleShortcut(
        "T", Action([&](std::string aText, std::shared_ptr<Button>) { got.push_back(aText); }), false, false);
    ExpectColor(ColorOf(button), UtilsConsole::ToggleDisableColor());
    Press(button);
    ExpectColor(ColorOf(button), UtilsConsole::ToggleEnableColor());
    Press(button);
    ExpectColor(ColorOf(button), UtilsConsole::ToggleDisableColor());
    EXPECT_EQ(got, (std::vector<std::string>{"True", "False"}));
}

TEST_F(ShortcutTest, AShortcutThatRemovesEveryShortcutDuringItsOwnClickIsSafe) {
    UtilsConsole& console = OpenPanel();
    int ran = 0;
    std::shared_ptr<Button> clicked;
    // The button being clicked is among those removed, while its action is still running. Adding a
    // shortcut straight after, inside the same click, shows that the table can be used again at
    // once.
    auto empty = UtilsConsole::AddShortcut("EMPTY", Action([&](std::string, std::shared_ptr<Button> aSelf) {
                                               ++ran;
                                               clicked = aSelf;
                                               UtilsConsole::RemoveAllShortcut();
                                               UtilsConsole::AddShortcut("after", nullptr, false, false);
                                           }),
                                           true, false);
    UtilsConsole::AddShortcut("other", nullptr, false, false);
    Press(empty);
    Frames(2);
    EXPECT_EQ(ran, 1);
    // The action receives the very button that AddShortcut returned.
    EXPECT_EQ(clicked, empty);
    // Removing every shortcut destroys the buttons, whereas RemoveShortcut only hides one for
    // later use. The shared pointer held here still allows the question.
    EXPECT_TRUE(empty->Owner()->IsDestroyed());
    // The closing flag is honoured even though the shortcut was removed during its own click.
    EXPECT_FALSE(console.IsOpen());
    // "other" went together with the clicked one, and nothing but the label added afterwards is
    // shown.
    EXPECT_EQ(ActiveTexts(Find("content/shortcuts/content"), "text"), std::vector<std::string>{"after"});
}

TEST_F(ShortcutTest, PresetsSwitchCaptureTheProfilerViewAndTheRecordFile) {
    UtilsConsole& console = OpenPanel();
    const std::string path = ::testing::TempDir() + "/preset-profiler.txt";
    ShortcutsPreset::AddShortcutLogEnable("LogEnable");
    ShortcutsPreset::AddShortcutProfileView("ProfileView");
    ShortcutsPreset::AddShortcutProfileRecordToFile("RecordProfile", path);
    ShortcutsPreset::AddShortcutLogSystemInfo("SystemInfo");
    auto& area = Find("content/shortcuts/content");
    // Looks a button up by its label among the active ones. A null result stands for a label that
    // is not shown, which Press reports through its assertion.
    auto button = [&](const std::string& aLabel) {
        for (int i = 0; i < area.ChildCount(); ++i) {
            auto object = area.GetChild(i)->Owner();
            if (object->ActiveSelf() &&
                object->GetTransform().Find("text")->Owner()->Get<Engine::Text>()->Value() == aLabel)
                return object->Get<Button>();
        }
        return std::shared_ptr<Button>();
    };
    EXPECT_EQ(ShortcutsPreset::ProfilerRecordFilePath, path);
    ExpectColor(ColorOf(button("LogEnable")), UtilsConsole::ToggleEnableColor());  // capture is on here

    Press(button("LogEnable"));
    // The preset starts in the enabled colour because capture is on, so the first click switches
    // it off; the view and record presets below go from off to on.
    EXPECT_FALSE(UtilsConsole::LogEnabled());
    ExpectColor(ColorOf(button("LogEnable")), UtilsConsole::ToggleDisableColor());

    Press(button("ProfileView"));
    EXPECT_TRUE(console.profilerViewer->Enable());
    EXPECT_TRUE(Find("entry/stat").Owner()->ActiveSelf());
    ExpectColor(ColorOf(button("ProfileView")), UtilsConsole::ToggleEnableColor());

    Press(button("RecordProfile"));
    EXPECT_TRUE(console.profilerRecordToFile->Running());
    Frames(3);
    // The second click stops the recorder, which closes the file; only then is its first line read
    // back.
    Press(button("RecordProfile"));
    EXPECT_FALSE(console.profilerRecordToFile->Running());
    ExpectColor(ColorOf(button("RecordProfile")), UtilsConsole::ToggleDisableColor());
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_TRUE(line.starts_with("FrameTime,Memory_System Used Memory,")) << line;

    Press(button("SystemInfo"));
    bool logged = false;
    // Other messages may be in the log, so the entry is searched for by its beginning and one
    // later field. It is found although the console's capture was switched off above: the
    // fixture's log does not depend on that switch.
    for (const auto& m : Logged(Engine::LogType::Info))
        logged |= m.text.starts_with("deviceType: Desktop \ndeviceModel: ") &&
                  m.text.find("\nmaxTextureSize:") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Quorvalin::Tools::Testing
