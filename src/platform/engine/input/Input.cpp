/*
 * Collects SDL events into one shared state that the static queries read during the frame. Install
 * hands BeginFrame and HandleEvent to the graphics device. BeginFrame has to run before the
 * frame's events are handled, because it clears what lasts a single frame: button and key edges,
 * scroll, text and finished touches. Held buttons and keys persist until a release or a loss of
 * focus. Touches move through phases that stay visible for at least one frame each where a
 * beginning or an end is concerned.
 */
#include "platform/engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

constexpr int kButtons = 3;
constexpr float kTapDistance = 40;  // pixels between taps that count as a row
constexpr double kTapInterval = 0.5;

// A touch together with SDL's id for it. The id in the touch itself is a small number handed out
// by FreeFingerId, and callers see only that one.
struct Finger {
    SDL_FingerID sdlId = 0;
    Touch touch;
    double lastChange = 0;
    bool endPending = false;  // lifted in the frame it went down: it ends in the next one
};

struct InputState {
    Vector3 mouse{0, 0, 0};
    Vector2 scroll{0, 0};
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    bool mousePresent = false;
    std::vector<Finger> fingers;
    // Set once TouchSupported has been assigned; from then on the assigned answer replaces SDL's.
    bool touchSupportedSet = false;
    bool touchSupported = false;
    bool multiTouch = true;
    std::set<int> keysHeld;
    std::set<int> keysDown;
    std::set<int> keysUp;
    std::string text;
    // Far away in place and time, so the first touch always starts a new row of taps.
    Vector2 lastTap{-1e9f, -1e9f};
    double lastTapTime = -1e9;
    int tapRow = 0;
};

// Created on first use. Access is not locked, so events and queries belong on the same thread.
InputState& State() {
    static InputState state;
    return state;
}

// The indices put right before middle, unlike SDL, which numbers left, middle, right as 1, 2, 3.
// Other buttons give -1.
int ButtonIndex(uint8_t aSdlButton) {
    switch (aSdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

KeyCode FromSdl(SDL_Keycode aKey) {
    // Printable ASCII keys keep their character code as KeyCode, with capitals folded to lower
    // case: 'A' (65) becomes 97.
    if (aKey >= 32 && aKey < 127) return static_cast<KeyCode>(aKey >= 'A' && aKey <= 'Z' ? aKey + 32 : aKey);
    switch (aKey) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            break;
    }
    // SDL numbers F1 to F12 consecutively, so an offset is enough: F5 is F1 + 4. KeyCode has to
    // keep the same run.
    if (aKey >= SDLK_F1 && aKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (aKey - SDLK_F1));
    return KeyCode::None;
}

// Window coordinates (top-left origin, window points) to screen-buffer pixels (bottom-left origin).
Vector3 ToScreen(uint32_t aWindowId, int aX, int aY) {
    // The scale stays 1 when the event names no known window or the window has no size, which also
    // avoids dividing by zero.
    float sx = 1, sy = 1;
    const float h = static_cast<float>(GraphicsDevice::Height());
    if (SDL_Window* window = aWindowId ? SDL_GetWindowFromID(aWindowId) : nullptr) {
        int w = 0, wh = 0;
        SDL_GetWindowSize(window, &w, &wh);
        if (w > 0 && wh > 0) {
            sx = static_cast<float>(GraphicsDevice::Width()) / static_cast<float>(w);
            sy = h / static_cast<float>(wh);
        }
    }
    // With a window of 800 x 600 points and a buffer of 1600 x 1200 pixels, the point (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    return Vector3(static_cast<float>(aX) * sx, h - static_cast<float>(aY) * sy, 0);
}

Vector2 FingerPosition(const SDL_TouchFingerEvent& aEvent) {
    // SDL gives finger places as fractions of the window from its top left, so only y is turned
    // over before scaling.
    return Vector2(aEvent.x * static_cast<float>(GraphicsDevice::Width()),
                   (1 - aEvent.y) * static_cast<float>(GraphicsDevice::Height()));
}

// Skips fingers that have already lifted but are still listed for this frame, so an SDL id used
// again starts a new touch. The pointer goes into the vector and is valid only until fingers are
// added or removed.
Finger* FindFinger(SDL_FingerID aId) {
    for (auto& f : State().fingers)
        if (f.sdlId == aId && !f.endPending && f.touch.phase != TouchPhase::Ended &&
            f.touch.phase != TouchPhase::Canceled)
            return &f;
    return nullptr;
}

// Gives the lowest id not in the list: with 0 and 2 taken, the answer is 1. A finished touch keeps
// its id until BeginFrame removes it.
int FreeFingerId() {
    const auto& fingers = State().fingers;
    for (int id = 0;; ++id)
        if (std::none_of(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

void FingerDown(const SDL_TouchFingerEvent& aEvent) {
    auto& state = State();
    if (FindFinger(aEvent.fingerId)) return;
    // A finger waiting for its delayed end still has phase Began and counts as live here.
    const bool live = std::any_of(state.fingers.begin(), state.fingers.end(), [](const Finger& f) {
        return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
    });
    if (!state.multiTouch && live) return;
    Finger f;
    f.sdlId = aEvent.fingerId;
    f.touch.fingerId = FreeFingerId();
    f.touch.position = f.touch.rawPosition = FingerPosition(aEvent);
    f.touch.phase = TouchPhase::Began;
    const double now = Time::UnscaledTime();
    const Vector2 d = f.touch.position - state.lastTap;
    // Measured from the previous touch, not from the first of the row. Touches in one place at
    // times 0, 0.4 and 0.8 count 1, 2 and 3; another at 1.5 starts again at 1.
    const bool inRow = now - state.lastTapTime <= kTapInterval && std::sqrt(d.x * d.x + d.y * d.y) <= kTapDistance;
    state.tapRow = inRow ? state.tapRow + 1 : 1;
    f.touch.tapCount = state.tapRow;
    state.lastTap = f.touch.position;
    state.lastTapTime = now;
    f.lastChange = now;
    state.fingers.push_back(f);
}

void FingerMoved(const SDL_TouchFingerEvent& aEvent) {
    Finger* f = FindFinger(aEvent.fingerId);
    if (!f) return;
    const Vector2 p = FingerPosition(aEvent);
    // Adds up, since several motions may arrive in one frame; BeginFrame sets the sum back to
    // zero.
    f->touch.deltaPosition = f->touch.deltaPosition + (p - f->touch.position);
    f->touch.position = p;
    // A touch that moves in its first frame stays Began, or readers would miss its beginning.
    if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
    const double now = Time::UnscaledTime();
    f->touch.deltaTime = static_cast<float>(now - f->lastChange);
    f->lastChange = now;
}

void FingerUp(const SDL_TouchFingerEvent& aEvent) {
    Finger* f = FindFinger(aEvent.fingerId);
    if (!f) return;
    const Vector2 p = FingerPosition(aEvent);
    f->touch.deltaPosition = f->touch.deltaPosition + (p - f->touch.position);
    f->touch.position = p;
    // A tap within one frame still shows its beginning; its end comes the frame after.
    if (f->touch.phase == TouchPhase::Began)
        f->endPending = true;
    else
        f->touch.phase = TouchPhase::Ended;
}

}  // namespace

Vector3 Input::MousePosition() { return State().mouse; }
Vector2 Input::MouseScrollDelta() { return State().scroll; }

bool Input::GetMouseButton(int aButton) { return aButton >= 0 && aButton < kButtons && State().held[aButton]; }
bool Input::GetMouseButtonDown(int aButton) { return aButton >= 0 && aButton < kButtons && State().down[aButton]; }
bool Input::GetMouseButtonUp(int aButton) { return aButton >= 0 && aButton < kButtons && State().up[aButton]; }
bool Input::MousePresent() { return State().mousePresent; }

int Input::TouchCount() { return static_cast<int>(State().fingers.size()); }

Touch Input::GetTouch(int aIndex) {
    const auto& fingers = State().fingers;
    // An index out of range gives a default Touch instead of failing.
    if (aIndex < 0 || aIndex >= static_cast<int>(fingers.size())) return Touch{};
    return fingers[static_cast<size_t>(aIndex)].touch;
}

std::vector<Touch> Input::Touches() {
    std::vector<Touch> out;
    for (const auto& f : State().fingers) out.push_back(f.touch);
    return out;
}

bool Input::TouchSupported() {
    auto& state = State();
    if (state.touchSupportedSet) return state.touchSupported;
    // SDL is asked on every call, as long as its events are initialised, so a device connected
    // later is noticed.
    return SDL_WasInit(SDL_INIT_EVENTS) && SDL_GetNumTouchDevices() > 0;
}

void Input::TouchSupported(bool aValue) {
    State().touchSupportedSet = true;
    State().touchSupported = aValue;
}

bool Input::MultiTouchEnabled() { return State().multiTouch; }
void Input::MultiTouchEnabled(bool aValue) { State().multiTouch = aValue; }

bool Input::GetKey(KeyCode aKey) { return State().keysHeld.contains(static_cast<int>(aKey)); }
bool Input::GetKeyDown(KeyCode aKey) { return State().keysDown.contains(static_cast<int>(aKey)); }
bool Input::GetKeyUp(KeyCode aKey) { return State().keysUp.contains(static_cast<int>(aKey)); }

bool Input::AnyKey() {
    const auto& s = State();
    return !s.keysHeld.empty() || s.held[0] || s.held[1] || s.held[2];
}

std::string Input::InputString() { return State().text; }

void Input::SetTextInputActive(bool aActive) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (aActive)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Input::BeginFrame() {
    auto& state = State();
    state.down.fill(false);
    state.up.fill(false);
    state.scroll = Vector2(0, 0);
    state.keysDown.clear();
    state.keysUp.clear();
    state.text.clear();
    // Must come before the loop below, which would turn finished touches back into Stationary
    // ones.
    std::erase_if(state.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : state.fingers) {
        // A finger that goes down and up in frame 1 shows Began there, Ended in frame 2, and is
        // removed at the start of frame 3.
        f.touch.phase = f.endPending ? TouchPhase::Ended : TouchPhase::Stationary;
        f.endPending = false;
        f.touch.deltaPosition = Vector2(0, 0);
    }
}

void Input::HandleEvent(const SDL_Event& aEvent) {
    auto& state = State();
    switch (aEvent.type) {
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. They are dropped here and
            // below, so a finger does not act as a mouse as well.
            if (aEvent.motion.which == SDL_TOUCH_MOUSEID) break;
            state.mouse = ToScreen(aEvent.motion.windowID, aEvent.motion.x, aEvent.motion.y);
            state.mousePresent = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (aEvent.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = ButtonIndex(aEvent.button.button);
            state.mouse = ToScreen(aEvent.button.windowID, aEvent.button.x, aEvent.button.y);
            state.mousePresent = true;
            // An unknown button still updates the pointer's place, but has no slot in the arrays.
            if (b < 0) break;
            const bool pressed = aEvent.type == SDL_MOUSEBUTTONDOWN;
            // Edges are set only on a real change. A press and release within one frame leave both
            // down and up true and held false, so a quick click is not lost.
            if (pressed && !state.held[b]) state.down[b] = true;
            if (!pressed && state.held[b]) state.up[b] = true;
            state.held[b] = pressed;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (aEvent.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With a flipped wheel SDL reports the opposite signs; this turns them back so both
            // settings scroll alike.
            const float flip = aEvent.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            state.scroll = state.scroll + Vector2(static_cast<float>(aEvent.wheel.x) * flip,
                                                  static_cast<float>(aEvent.wheel.y) * flip);
            break;
        }
        case SDL_FINGERDOWN:
            FingerDown(aEvent.tfinger);
            break;
        case SDL_FINGERMOTION:
            FingerMoved(aEvent.tfinger);
            break;
        case SDL_FINGERUP:
            FingerUp(aEvent.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = FromSdl(aEvent.key.keysym.sym);
            const bool pressed = aEvent.type == SDL_KEYDOWN;
            // SDL does not send Backspace or Return as text input, so they are added here. This
            // happens before the repeat check, so holding Backspace keeps adding '\b'.
            if (pressed && (key == KeyCode::Backspace)) state.text += '\b';
            if (pressed && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) state.text += '\n';
            // Unmapped keys stop here; otherwise they would all share the one code of None in the
            // sets.
            if (key == KeyCode::None) break;
            const int code = static_cast<int>(key);
            // Auto-repeat sends more key-down events while a key is held; they must not count as
            // new presses.
            if (pressed && !aEvent.key.repeat && !state.keysHeld.contains(code)) state.keysDown.insert(code);
            if (!pressed && state.keysHeld.contains(code)) state.keysUp.insert(code);
            if (pressed)
                state.keysHeld.insert(code);
            else
                state.keysHeld.erase(code);
            break;
        }
        case SDL_TEXTINPUT:
            state.text += aEvent.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (aEvent.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons held while the window loses focus never report their release.
                for (int b = 0; b < kButtons; ++b)
                    if (state.held[b]) state.up[b] = true;
                state.held.fill(false);
                // Recorded as releases before the held set is cleared, so code waiting for a
                // key-up still gets one.
                for (int k : state.keysHeld) state.keysUp.insert(k);
                state.keysHeld.clear();
                // Canceled touches stay listed for the rest of this frame, and the next BeginFrame
                // removes them. Later motion or lift events for them find no finger and are
                // ignored.
                for (auto& f : state.fingers)
                    if (f.touch.phase != TouchPhase::Ended) f.touch.phase = TouchPhase::Canceled;
            }
            break;
        default:
            break;
    }
}

void Input::Install() { GraphicsDevice::SetEventHooks(&Input::BeginFrame, &Input::HandleEvent); }

// Drops settings along with input: multi-touch returns to on, and TouchSupported asks SDL again.
void Input::Reset() { State() = InputState{}; }

}  // namespace Engine
