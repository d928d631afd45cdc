// Input state from window events pushed through SDL, frame by frame.
#include <SDL2/SDL.h>

#include "canvas/CanvasFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Application.h"

namespace Engine {
namespace {

// Down and up are edges that last one frame, while GetMouseButton is a level that lasts from press
// to release. Each Frames(1) takes in what was pushed before it, so the pushes must come first.
TEST_F(CanvasTest, MouseButtonsAreDownAndUpForOneFrameAndHeldBetween) {
    PushMouseMove(10, 20);
    PushMouseButton(true, 10, 20);
    Frames(1);
    EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0)) << "pixels from the bottom left";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A frame without events: the edge is cleared, the level stays.
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    PushMouseButton(false, 12, 20);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A press and release within one frame still show as both.
    PushMouseButton(true, 12, 20, SDL_BUTTON_RIGHT);
    PushMouseButton(false, 12, 20, SDL_BUTTON_RIGHT);
    Frames(1);
    // Button 1 here is the right one, although SDL numbers it 3; the engine counts left as 0 and
    // right as 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // The left button's release was two steps back and must not show again.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

// SDL's finger ids (100, 200) are mapped to small numbers from 0. The index passed to GetTouch is
// a place in the list and need not equal fingerId.
TEST_F(CanvasTest, ATouchGoesThroughItsPhasesAndFingersTakeTheLowestFreeNumber) {
    PushFinger(SDL_FINGERDOWN, 100, 10, 10);
    PushFinger(SDL_FINGERDOWN, 200, 50, 50);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The lifted finger keeps its place for this one frame, so that a reader can see it end.
    PushFinger(SDL_FINGERUP, 100, 10, 10);
    PushFinger(SDL_FINGERMOTION, 200, 55, 50);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1) << "an ended touch is gone the frame after";
    // Finger 200 has moved up to index 0, and with no event this frame it is Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    PushFinger(SDL_FINGERDOWN, 300, 90, 90);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 200 sits at index 0 with number 1, and the new finger comes after it at index 1 with
    // number 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the number freed by the lifted finger";
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(90, 90));
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range: a default touch";
}

TEST_F(CanvasTest, TypedTextAndKeysHoldForTheFrameAfterTheyCame) {
    PushText("a中");
    PushKey(true, SDLK_BACKSPACE);
    PushKey(true, SDLK_LSHIFT);
    Frames(1);
    // Backspace arrives as a key event, not as text, yet is added to the input string as `\b`
    // after the typed characters.
    EXPECT_EQ(Input::InputString(), "a中\b");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Frames(1);
    EXPECT_EQ(Input::InputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // A window that loses focus never reports the release: the keys come up on their own.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL copies the event into its queue, so a local one will do.
    SDL_PushEvent(&focus);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    // The forced release is reported like a real one, so code waiting for GetKeyUp is not left
    // hanging.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
}

TEST_F(CanvasTest, GoingToTheBackgroundPausesAndComingBackResumes) {
    std::vector<bool> notices;
    Application::OnPause.Add([&notices](bool aPaused) { notices.push_back(aPaused); });
    for (uint32_t type : {SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        // One frame per event, so that each state can be seen. The second pass also shows that a
        // paused application still takes in events, without which it could not resume.
        Frames(1);
        EXPECT_EQ(Application::IsPaused(), type == SDL_APP_DIDENTERBACKGROUND);
    }
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Engine
