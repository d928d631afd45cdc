/*
 * Polls the engine's input each frame and turns it into events. The first frame picks the touch or
 * the mouse routine; OnFrame runs that routine and then raises the tick, so tick handlers run
 * after the frame's gestures are reported. A begin time of 0 or more marks a press that started
 * off the UI, and moves and ends are raised only while it is set; -1 means there is no such press.
 */
#include "host/map/control/InputControl.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::SlgTerrain {

IsTouchUI InputControl::mTouchUi;

void InputControl::Dispose() {
    OnTouchBegan.Clear();
    OnTouchMoved.Clear();
    OnTouchStationary.Clear();
    OnTouchEnded.Clear();
    OnTick.Clear();
    OnScrolling.Clear();
    OnZoomBegan.Clear();
    OnZooming.Clear();
}

bool InputControl::HasCollision(int aPointerId) {
    (void)aPointerId;
    return mTouchUi && mTouchUi.Invoke();
}

void InputControl::OnFirstFrame() {
    mUpdate = Engine::Input::TouchSupported() ? &InputControl::UpdateTouch : &InputControl::UpdateMouse;
}

void InputControl::OnFrame() {
    if (!isEnabled) return;
    // Calling through a null member pointer is undefined, so a frame that runs before OnFirstFrame
    // picks the routine itself.
    if (!mUpdate) OnFirstFrame();
    (this->*mUpdate)();
    OnTick.Raise();
}

void InputControl::UpdateTouch() {
    const int count = Engine::Input::TouchCount();
    if (count == 1) {
        const auto touch = Engine::Input::GetTouch(0);
        const float now = static_cast<float>(Engine::Time::GameTime());
        switch (touch.phase) {
            case Engine::TouchPhase::Began:
                if (!HasCollision(touch.fingerId)) {
                    mTouchBeginTime = now;
                    mTouchBeginPos = touch.position;
                    OnTouchBegan.Raise(touch.position);
                }
                break;
            case Engine::TouchPhase::Moved:
                if (mTouchBeginTime >= 0) OnTouchMoved.Raise(touch.position);
                break;
            case Engine::TouchPhase::Stationary:
                if (mTouchBeginTime >= 0) OnTouchStationary.Raise(touch.position);
                break;
            case Engine::TouchPhase::Ended:
            case Engine::TouchPhase::Canceled:
                if (mTouchBeginTime >= 0) {
                    // The duration is taken before the reset below: a touch from 10 s to 10.25 s
                    // reports 0.25.
                    OnTouchEnded.Raise(mTouchBeginPos, touch.position, now - mTouchBeginTime);
                    mTouchBeginTime = -1;
                }
                break;
        }
        mMultiTouching = false;
    } else if (count == 2) {
        const auto p1 = Engine::Input::GetTouch(0).position;
        const auto p2 = Engine::Input::GetTouch(1).position;
        if (mMultiTouching) {
            OnZooming.Raise(p1, p2);
        } else if (!HasCollision(-1)) {
            // The first two-finger frame raises only the begin event, and zooming follows from the
            // next one. While the UI test answers true the flag stays false, so the test is
            // repeated each frame.
            mMultiTouching = true;
            OnZoomBegan.Raise(p1, p2);
        }
    } else {
        // No fingers, or three and more, end the zoom, so returning to two raises the begin event
        // again.
        mMultiTouching = false;
    }
}

void InputControl::UpdateMouse() {
    const auto mouse3 = Engine::Input::MousePosition();
    const Engine::Vector2 mouse(mouse3.x, mouse3.y);
    const float now = static_cast<float>(Engine::Time::GameTime());
    if (Engine::Input::GetMouseButtonDown(0)) {
        if (!HasCollision(-1)) {
            mTouchBeginTime = now;
            mTouchBeginPos = mouse;
            OnTouchBegan.Raise(mouse);
        }
    } else if (Engine::Input::GetMouseButtonUp(0) && mTouchBeginTime >= 0) {
        OnTouchEnded.Raise(mTouchBeginPos, mouse, now - mTouchBeginTime);
        mTouchBeginTime = -1;
    }
    // A press off the UI raises began and moved in the same frame, as the button already reads as
    // held.
    if (mTouchBeginTime >= 0 && Engine::Input::GetMouseButton(0)) OnTouchMoved.Raise(mouse);
    // Recorded when the middle button goes down and kept after its release, as the fixed first
    // point of a later right-button zoom.
    if (Engine::Input::GetMouseButtonDown(2)) mLastMiddleClickPos = mouse;
    if (Engine::Input::GetMouseButtonDown(1)) {
        if (!HasCollision(-1)) {
            OnZoomBegan.Raise(mLastMiddleClickPos, mouse);
            mZooming = true;
        }
    } else if (Engine::Input::GetMouseButtonUp(1)) {
        mZooming = false;
    }
    if (mZooming && Engine::Input::GetMouseButton(1)) OnZooming.Raise(mLastMiddleClickPos, mouse);
    const float wheel = Engine::Input::MouseScrollDelta().y;
    if (wheel != 0) {
        mScrolling = true;
        OnScrolling.Raise(wheel * 0.1f);
    } else {
        mScrolling = false;
    }
}

}  // namespace Quorvalin::SlgTerrain
