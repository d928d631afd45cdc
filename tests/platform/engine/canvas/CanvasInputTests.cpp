// The pointer system driven by window events pushed through SDL, over canvas controls.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>

#include "CanvasFixture.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/canvas/controls/ScrollRect.h"
#include "platform/engine/canvas/controls/Slider.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/input/pointer/EventTrigger.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// Collects pointer events of several objects in one list, so their order across objects can be
// checked. The listeners keep a pointer to the journal, so it must stay in place for as long as
// they may fire.
struct Journal {
    std::vector<std::string> lines;
    void Watch(EventTrigger& aTrigger, const std::string& aName) {
        const std::pair<EventTriggerType, const char*> kinds[] = {
            {EventTriggerType::PointerEnter, "enter"}, {EventTriggerType::PointerExit, "exit"},
            {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
            {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin"},
            {EventTriggerType::EndDrag, "end"}};
        // The callbacks run long after Watch has returned, so they take the name and label by
        // value; aName may refer to a temporary.
        for (const auto& [type, label] : kinds)
            aTrigger.AddListener(type, [this, aName, label = std::string(label)](std::shared_ptr<PointerEventData> d) {
                lines.push_back(aName + ":" + label + (d->button == PointerButton::Left ? "" : "/other"));
            });
    }
    // Joins the lines with single spaces, so a whole sequence compares as one string.
    std::string Text() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

// The button covers x 50 to 110 and y 45 to 75, so (82, 61) is on it and (150, 110) is off it. A
// press and its release must both fall on it, and with the left button.
TEST_F(CanvasTest, AButtonIsClickedByAPressAndReleaseOnItOnly) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> path;  // press at the first point, release at the last
        int button;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"press and release on it", {{80, 60}, {82, 61}}, SDL_BUTTON_LEFT, 1},
        {"released off it", {{80, 60}, {150, 110}}, SDL_BUTTON_LEFT, 0},
        {"pressed off it", {{150, 110}, {80, 60}}, SDL_BUTTON_LEFT, 0},
        {"right button", {{80, 60}, {80, 60}}, SDL_BUTTON_RIGHT, 0},
    };
    MakeCamera();
    MakeCanvas();
    auto button = Place<Image>(*mCanvasObject, "button", Vector2(80, 60), Vector2(60, 30))->Owner()->Add<Button>();
    int clicks = 0;
    button->OnClick.Add([&clicks] { ++clicks; });
    for (const Case& c : cases) {
        clicks = 0;
        PushMouseMove(c.path.front().first, c.path.front().second);
        PushMouseButton(true, c.path.front().first, c.path.front().second, c.button);
        // The press is taken in before the pointer moves on, so the path is travelled with the
        // button held down.
        Settle();
        for (const auto& [x, y] : c.path) PushMouseMove(x, y);
        PushMouseButton(false, c.path.back().first, c.path.back().second, c.button);
        Settle();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
    // Not interactable (itself, or through a group above): no click.
    button->Interactable(false);
    PushMouseButton(true, 80, 60);
    PushMouseButton(false, 80, 60);
    Settle();
    // The last case left the count at 0, so this one needs no reset.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);

    // A click selects the button; Return then submits it, which clicks it again.
    button->Interactable(true);
    PushMouseButton(true, 80, 60);
    PushMouseButton(false, 80, 60);
    Settle();
    PushKey(true, SDLK_RETURN);
    PushKey(false, SDLK_RETURN);
    Settle();
    // One click from the mouse and one from Return. The second also shows that the first left the
    // button selected.
    EXPECT_EQ(clicks, 2);
}

// Tint is checked at the end of each fade, midway through one, and with the game's time stopped.
// The image is white, so the pixel shows the tint itself.
TEST_F(CanvasTest, AControlTintsItsGraphicByItsStateOverTheFade) {
    MakeCamera();
    MakeCanvas();
    auto image = Place<Image>(*mCanvasObject, "button", Vector2(80, 60), Vector2(60, 30));
    auto button = image->Owner()->Add<Button>();
    // Only the colours that differ are set. The normal and selected tints keep their defaults, 1
    // and 0.9607843, which is 245 / 255.
    ColorBlock colors;
    colors.highlightedColor = Color(0.8f, 0.8f, 0.8f, 1);
    colors.pressedColor = Color(0.4f, 0.4f, 0.4f, 1);
    colors.fadeDuration = 0.1f;
    button->Colors(colors);
    struct Step {
        const char* what;
        std::function<void()> act;
        SelectionState state;
        float grey;  // the button's pixel once the fade is over
    };
    // The steps build on one another: each starts from the state the step before it left, so their
    // order matters. Releasing over the button leaves it selected rather than highlighted, and
    // only a press elsewhere takes the selection away.
    const std::vector<Step> steps = {
        {"normal", [] {}, SelectionState::Normal, 1},
        {"pointer over it", [] { PushMouseMove(80, 60); }, SelectionState::Highlighted, 0.8f},
        {"pressed", [] { PushMouseButton(true, 80, 60); }, SelectionState::Pressed, 0.4f},
        {"released: selected", [] { PushMouseButton(false, 80, 60); }, SelectionState::Selected, 0.9607843f},
        {"pressed elsewhere", [] { PushMouseButton(true, 5, 5); }, SelectionState::Normal, 1},
    };
    for (const Step& s : steps) {
        s.act();
        Settle();
        Frames(6);  // 0.12 s: past the fade
        EXPECT_EQ(button->CurrentSelectionState(), s.state) << s.what;
        ExpectColor(Pixel(80, 60), Color(s.grey, s.grey, s.grey, 1), s.what);
    }
    // Halfway through a fade the tint is halfway.
    PushMouseMove(80, 60);
    Settle();
    // Settle runs two frames, 0.04 s of a 0.1 s fade from 1 to 0.8, so the tint must lie strictly
    // between the two.
    EXPECT_GT(image->CurrentTint().r, 0.8f);
    EXPECT_LT(image->CurrentTint().r, 1.0f);

    // Return on the selected button shows the pressed tint for a moment, in real time: also while
    // the game's time stands still.
    Time::TimeScale(0);
    // Selected directly, since the earlier press elsewhere took the selection away and Return goes
    // to the selected control.
    button->Select();
    PushKey(true, SDLK_RETURN);
    PushKey(false, SDLK_RETURN);
    Settle();
    Frames(3);
    // The pressed tint is 0.4. A fade that ran on scaled time would not have moved from its start.
    EXPECT_LT(image->CurrentTint().r, 0.7f) << "pressed";
    Frames(10);
    ExpectColor(Pixel(80, 60), Color(0.9607843f, 0.9607843f, 0.9607843f, 1), "selected again");
}

// Both images contain (80, 60); front was made later and lies on top. (150, 110) is outside both,
// which brings the exit.
TEST_F(CanvasTest, PointerEventsReachTheTopmostObjectInOrderAndPassThroughWhatLetsThemBy) {
    MakeCamera();
    MakeCanvas();
    auto back = Place<Image>(*mCanvasObject, "back", Vector2(80, 60), Vector2(100, 80));
    auto front = Place<Image>(*mCanvasObject, "front", Vector2(80, 60), Vector2(40, 40));
    Journal journal;
    journal.Watch(*back->Owner()->Add<EventTrigger>(), "back");
    journal.Watch(*front->Owner()->Add<EventTrigger>(), "front");

    PushMouseMove(80, 60);
    Settle();
    // The right button, because a trigger reports it where a Button does not click. Down and up
    // are pushed together and must still arrive in order, followed by the click.
    PushMouseButton(true, 80, 60, SDL_BUTTON_RIGHT);
    PushMouseButton(false, 80, 60, SDL_BUTTON_RIGHT);
    Settle();
    PushMouseMove(150, 110);
    Settle();
    // The trigger takes every button; the object in front hides the one behind.
    EXPECT_EQ(journal.Text(), "front:enter front:down/other front:up/other front:click/other front:exit");
    EXPECT_FALSE(EventSystem::Current()->IsPointerOverGameObject());

    // A group that does not block raycasts lets the pointer reach the object behind.
    journal.lines.clear();
    front->Owner()->Add<CanvasGroup>()->BlocksRaycasts(false);
    // The pointer returns from outside, so an enter has to be reported to whatever the ray now
    // meets first.
    PushMouseMove(80, 60);
    Settle();
    EXPECT_EQ(journal.Text(), "back:enter");
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
}

// The track is 100 units long from x = 30 and the range is 10, so a pointer at x gives (x - 30) /
// 10, held between 0 and 10.
TEST_F(CanvasTest, DraggingASliderSetsItsValueFromThePointerAndMovesItsFill) {
    MakeCamera();
    MakeCanvas();
    auto slider = Place<Image>(*mCanvasObject, "slider", Vector2(80, 60), Vector2(100, 20))->Owner()->Add<Slider>();
    auto area = Child(*slider->Owner(), "fill area", Vector2(50, 10), Vector2(100, 20));
    auto fill = Place<Image>(*area, "fill", Vector2(0, 0), Vector2(0, 0));
    fill->Color(Color::Green());
    auto fillRect = fill->Owner()->Get<RectTransform>();
    // With zero size and offset the fill is exactly the span between its anchors. It starts with
    // no width and the slider's full height, and the slider widens it by moving the right anchor.
    fillRect->AnchoredPosition(Vector2(0, 0));
    fillRect->Pivot(Vector2(0, 0));
    fillRect->AnchorMax(Vector2(0, 1));
    slider->FillRect(fillRect);
    slider->MinValue(0);
    slider->MaxValue(10);
    std::vector<float> values;
    // Added after the range is set, so the list holds nothing from the setup.
    slider->OnValueChanged.Add([&values](float v) { values.push_back(v); });

    // The slider's track runs from x 30 to 130.
    PushMouseMove(55, 60);
    PushMouseButton(true, 55, 60);
    Settle();
    EXPECT_NEAR(slider->Value(), 2.5f, 0.01f) << "a press jumps to the pointer";
    PushMouseMove(105, 62);
    Settle();
    // (105 - 30) / 10 = 7.5. The small change in y plays no part on a horizontal slider.
    EXPECT_NEAR(slider->Value(), 7.5f, 0.01f);
    // The pointer leaves the slider, and even the 160-pixel surface, but the drag stays with the
    // control that was pressed.
    PushMouseMove(200, 62);
    PushMouseButton(false, 200, 62);
    Settle();
    EXPECT_NEAR(slider->Value(), 10, 0.01f) << "beyond the end: the maximum";
    // One call for each change: 2.5, 7.5 and 10. Holding still between frames and letting go at
    // the same point add none.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_NEAR(fillRect->AnchorMax().x, 1, 1e-5f);
    ExpectColor(Pixel(125, 60), Color::Green(), "the fill covers the track");

    slider->WholeNumbers(true);
    // A value set in code is rounded like a dragged one: 3.4 becomes 3.
    slider->Value(3.4f);
    EXPECT_EQ(slider->Value(), 3);
}

// Follows two edits, one ended by Return and one by a press outside. The label is the field's
// child and shows its text, so both values are checked.
TEST_F(CanvasTest, TypingInAFieldEditsItsTextUntilReturnEndsTheEdit) {
    MakeCamera();
    MakeCanvas();
    auto field = Place<Image>(*mCanvasObject, "field", Vector2(80, 60), Vector2(120, 30))->Owner()->Add<InputField>();
    auto label = Place<Text>(*field->Owner(), "text", Vector2(60, 15), Vector2(110, 24));
    field->TextComponent(label);
    // The limit counts characters, not bytes: "ab中cd" is five characters but seven bytes.
    field->CharacterLimit(5);
    std::vector<std::string> ended;
    field->OnEndEdit.Add([&ended](std::string t) { ended.push_back(t); });

    PushText("x");  // typed before the field has focus: not taken
    Settle();
    PushMouseMove(80, 60);
    PushMouseButton(true, 80, 60);
    PushMouseButton(false, 80, 60);
    Settle();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(field->Value(), "");
    // Two text events in one batch, which must be added in the order they were pushed.
    PushText("ab");
    PushText("中文");
    Settle();
    EXPECT_EQ(field->Value(), "ab中文");
    EXPECT_EQ(label->Value(), "ab中文");
    // Backspace takes away the whole character 文, three bytes in UTF-8, and leaves "ab中". The text
    // that follows in the same batch must find that result, or the limit would refuse it.
    PushKey(true, SDLK_BACKSPACE);
    PushKey(false, SDLK_BACKSPACE);
    PushText("cde");  // the limit of five characters keeps "c" and "d"
    Settle();
    EXPECT_EQ(field->Value(), "ab中cd");
    PushKey(true, SDLK_RETURN);
    PushKey(false, SDLK_RETURN);
    Settle();
    EXPECT_FALSE(field->IsFocused());
    // The callback ran once, with the final text, and not for each typed piece.
    EXPECT_EQ(ended, std::vector<std::string>{"ab中cd"});

    // A press elsewhere ends an edit too.
    PushMouseButton(true, 80, 60);
    PushMouseButton(false, 80, 60);
    Settle();
    // Fatal, because the press elsewhere proves nothing unless an edit is under way.
    ASSERT_TRUE(field->IsFocused());
    PushMouseButton(true, 5, 5);
    PushMouseButton(false, 5, 5);
    Settle();
    EXPECT_FALSE(field->IsFocused());
    // The second edit is reported as well, although nothing was typed in it.
    EXPECT_EQ(ended.size(), 2u);
}

// The view is 60 high and the content 200, so the content can travel 140. The clamped part checks
// both ends, the elastic part what happens beyond the top one.
TEST_F(CanvasTest, DraggingAScrollViewMovesItsContentWithinItsEnds) {
    MakeCamera();
    MakeCanvas();
    auto view = Place<Image>(*mCanvasObject, "view", Vector2(80, 60), Vector2(100, 60))->Owner()->Add<ScrollRect>();
    auto content = Child(*view->Owner(), "content", Vector2(50, 30), Vector2(100, 200));
    content->Add<Image>()->Color(Color::Blue());
    auto contentRect = content->Get<RectTransform>();
    // Anchored and pivoted at the top left, the content's y is simply how far it has been scrolled
    // up: 0 shows its top, 140 its bottom.
    contentRect->AnchorMin(Vector2(0, 1));
    contentRect->AnchorMax(Vector2(0, 1));
    contentRect->Pivot(Vector2(0, 1));
    contentRect->AnchoredPosition(Vector2(0, 0));  // its top at the view's top
    view->Content(contentRect);
    view->Horizontal(false);
    view->MovementType(ScrollMovementType::Clamped);
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1, 1e-4f) << "the top in view";

    PushMouseMove(80, 50);
    PushMouseButton(true, 80, 50);
    Settle();
    // Moves in steps of 10 as a real drag would. The distance counts from the press, 90 - 50 = 40.
    for (float y = 50; y <= 90; y += 10) PushMouseMove(80, y);
    Settle();
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 40, 0.5f) << "the content follows the finger up";
    // The pointer goes on to y = 390, far above the surface. Unclamped, the content would have
    // followed to 340; it stops at 200 - 60 = 140.
    for (float y = 90; y <= 400; y += 50) PushMouseMove(80, y);
    PushMouseButton(false, 80, 400);
    Settle();
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 140, 0.5f) << "clamped at the bottom end";
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 0, 1e-4f);
    // The normalized position runs the other way from y: 1 is the top and 0 the bottom. Setting it
    // moves the content at once, without a frame.
    view->VerticalNormalizedPosition(1);
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 0, 0.01f);

    // An elastic view lets the content be pulled past its end, and springs back once let go.
    view->MovementType(ScrollMovementType::Elastic);
    PushMouseButton(true, 80, 50);
    Settle();
    // The content is already at its top, so 40 pixels downwards pull it past that end. The elastic
    // view follows only part of the way, which the two bounds below check.
    for (float y = 50; y >= 10; y -= 10) PushMouseMove(80, y);
    Settle();
    const float pulled = contentRect->AnchoredPosition().y;
    EXPECT_LT(pulled, -5) << "past the top";
    EXPECT_GT(pulled, -40) << "less than the pointer went";
    PushMouseButton(false, 80, 10);
    // Springing back takes time, and 30 frames give it 0.6 s.
    Frames(30);
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 0, 0.5f);
}

// Fingers go through the same button and event system as the mouse, then are read directly from
// Input. The finger ids are arbitrary; they just tie a finger's down, motion and up together.
TEST_F(CanvasTest, TouchesDriveTheSameEventsAndTwoFingersPinch) {
    MakeCamera();
    MakeCanvas();
    auto button = Place<Image>(*mCanvasObject, "button", Vector2(80, 60), Vector2(60, 30))->Owner()->Add<Button>();
    int clicks = 0;
    button->OnClick.Add([&clicks] { ++clicks; });
    PushFinger(SDL_FINGERDOWN, 7, 80, 60);
    Settle();
    EXPECT_TRUE(button->IsPointerDown());
    EXPECT_TRUE(EventSystem::Current()->IsPointerOverGameObject());
    // Lifted one pixel to the side, still on the button, so it counts as a click.
    PushFinger(SDL_FINGERUP, 7, 81, 60);
    Settle();
    EXPECT_EQ(clicks, 1);
    // A mouse would still rest over the button after its release; a finger is gone.
    EXPECT_FALSE(button->IsPointerInside()) << "a lifted finger leaves what it was over";
    // A tap that begins and ends between two frames is still a click.
    PushFinger(SDL_FINGERDOWN, 8, 80, 60);
    PushFinger(SDL_FINGERUP, 8, 80, 60);
    // Both events arrive in the same frame, so the press may not be lost by looking just at where
    // the finger ended up.
    Frames(3);
    EXPECT_EQ(clicks, 2);

    // Two fingers move apart: both are seen with their phases, and their distance grows.
    PushFinger(SDL_FINGERDOWN, 1, 70, 60);
    PushFinger(SDL_FINGERDOWN, 2, 90, 60);
    // One frame, not Settle: the Began phase lasts for a single frame and would be over after two.
    Frames(1);
    // Fatal, because the touches are read by index below.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    const float before = Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
    PushFinger(SDL_FINGERMOTION, 1, 50, 60);
    PushFinger(SDL_FINGERMOTION, 2, 110, 60);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The second finger went from 90 to 110, so its delta is 20 pixels, given in the same units as
    // its position.
    EXPECT_NEAR(Input::GetTouch(1).deltaPosition.x, 20, 0.5f);
    // The distance grows from 90 - 70 = 20 to 110 - 50 = 60, three times as much.
    EXPECT_NEAR(Vector2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position) / before, 3, 0.05f);
    EXPECT_EQ(clicks, 2) << "fingers still down click nothing";
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Runs in a real window: its ctest entry starts it under xvfb-run; the headless entries leave it out.
TEST_F(CanvasTest, InARealWindowTheCanvasDrawsAndAClickReachesAButton) {
    // Fails at once without a display, since opening a real window would then have nothing to open
    // on.
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "this case needs a display";
    // The fixture has already opened the headless surface, which must be closed before the window
    // can take its place.
    GraphicsDevice::Close();
    ASSERT_TRUE(GraphicsDevice::Open(kWidth, kHeight, false));
    // Makes sure a real window was opened; on the offscreen driver the test would pass without
    // proving anything about windows.
    ASSERT_NE(GraphicsDevice::VideoDriver(), "offscreen");
    ASSERT_EQ(GraphicsDevice::Width(), kWidth);
    // The fixture hooked input to the surface closed above, so it is installed again for the new
    // one.
    Input::Install();
    MakeCamera();
    MakeCanvas();
    auto image = Place<Image>(*mCanvasObject, "button", Vector2(80, 60), Vector2(60, 30));
    image->Color(Color::Red());
    auto button = image->Owner()->Add<Button>();
    int clicks = 0;
    button->OnClick.Add([&clicks] { ++clicks; });
    Frames(3);
    // The display's own pointer may rest on the button and tint it a little.
    const Color drawn = Pixel(80, 60);
    // Looser bounds than ExpectColor uses, so that a highlight tint on the red does not fail the
    // test.
    EXPECT_GT(drawn.r, 0.9f);
    EXPECT_LT(drawn.g + drawn.b, 0.02f);
    ExpectColor(Pixel(5, 5), Color(0, 0, 0, 1), "the background");
    PushMouseMove(80, 60);
    PushMouseButton(true, 80, 60);
    // The press is processed in frames of its own, before the release is pushed.
    Settle();
    PushMouseButton(false, 80, 60);
    Settle();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine
