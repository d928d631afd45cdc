#pragma once

#include "base/Event.h"
#include "base/Vector2.h"
#include "host/map/control/IInputControl.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::SlgTerrain {

/// Turns touch or mouse input into map gestures, once per frame while enabled: touch began, moved,
/// stationary and ended; two-point zoom began and zooming (two fingers, or the middle-button point
/// and the right button); wheel scrolling; then a tick. A gesture that begins on the UI (as
/// `mTouchUi` tells) raises nothing. The touch routine is used where the device has touch input,
/// else the mouse one. Main thread only.
class InputControl : public Engine::Component, public IInputControl {
public:
    Engine::Event<Engine::Vector2> OnTouchBegan;
    Engine::Event<Engine::Vector2> OnTouchMoved;
    Engine::Event<Engine::Vector2> OnTouchStationary;
    /// Start and end position, and the seconds of game time between.
    Engine::Event<Engine::Vector2, Engine::Vector2, float> OnTouchEnded;
    Engine::Event<> OnTick;
    /// A tenth of the wheel's vertical delta.
    Engine::Event<float> OnScrolling;
    Engine::Event<Engine::Vector2, Engine::Vector2> OnZoomBegan;
    Engine::Event<Engine::Vector2, Engine::Vector2> OnZooming;

    /// Whether the current touch is on the UI; none counts every gesture as off the UI. The
    /// application installs it at start-up.
    static IsTouchUI mTouchUi;

    /// Polling on (default true).
    bool isEnabled = true;
    /// Kept for the scripts; not read here.
    std::shared_ptr<Engine::EventSystem> UIEventSys;

    /// Empties every event list.
    void Dispose();
    /// True when `mTouchUi` is installed and answers true; the pointer id is not consulted.
    virtual bool HasCollision(int aPointerId);

    QV_NO_SCRIPT void AddOnTouchBegan(const OnTouchBeganHandler& aHandler) override { OnTouchBegan.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnTouchBegan(const OnTouchBeganHandler& aHandler) override {
        OnTouchBegan.Remove(aHandler);
    }
    QV_NO_SCRIPT void AddOnTouchMoved(const OnTouchMovedHandler& aHandler) override { OnTouchMoved.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnTouchMoved(const OnTouchMovedHandler& aHandler) override {
        OnTouchMoved.Remove(aHandler);
    }
    QV_NO_SCRIPT void AddOnTouchEnded(const OnTouchEndedHandler& aHandler) override { OnTouchEnded.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnTouchEnded(const OnTouchEndedHandler& aHandler) override {
        OnTouchEnded.Remove(aHandler);
    }
    QV_NO_SCRIPT void AddOnTick(const OnTickHandler& aHandler) override { OnTick.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnTick(const OnTickHandler& aHandler) override { OnTick.Remove(aHandler); }
    QV_NO_SCRIPT void AddOnScrolling(const OnScrollingHandler& aHandler) override { OnScrolling.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnScrolling(const OnScrollingHandler& aHandler) override { OnScrolling.Remove(aHandler); }
    QV_NO_SCRIPT void AddOnZoomBegan(const OnZoomBeganHandler& aHandler) override { OnZoomBegan.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnZoomBegan(const OnZoomBeganHandler& aHandler) override { OnZoomBegan.Remove(aHandler); }
    QV_NO_SCRIPT void AddOnZooming(const OnZoomingHandler& aHandler) override { OnZooming.Add(aHandler); }
    QV_NO_SCRIPT void RemoveOnZooming(const OnZoomingHandler& aHandler) override { OnZooming.Remove(aHandler); }
    QV_NO_SCRIPT void AddOnTouchStationary(const OnTouchStationaryHandler& aHandler) {
        OnTouchStationary.Add(aHandler);
    }
    QV_NO_SCRIPT void RemoveOnTouchStationary(const OnTouchStationaryHandler& aHandler) {
        OnTouchStationary.Remove(aHandler);
    }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void UpdateTouch();
    void UpdateMouse();

    void (InputControl::*mUpdate)() = nullptr;
    float mTouchBeginTime = -1;
    Engine::Vector2 mTouchBeginPos;
    bool mScrolling = false;
    bool mZooming = false;
    Engine::Vector2 mLastMiddleClickPos;
    bool mMultiTouching = false;
};

}  // namespace Quorvalin::SlgTerrain
