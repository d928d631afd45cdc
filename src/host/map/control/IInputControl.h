/*
 * Declares the delegate types for map gestures and an abstract interface through which a listener
 * subscribes to them without knowing the input source. Each gesture in the interface has an add
 * and remove pair taking the same delegate type, and InputControl implements each pair by
 * forwarding to its matching event. The delegate for the stationary phase is declared here, but
 * its pair is on InputControl itself.
 */
#pragma once

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Vector2.h"

namespace Quorvalin::SlgTerrain {

using OnTouchBeganHandler = Engine::Delegate<void(Engine::Vector2)>;
using OnTouchMovedHandler = Engine::Delegate<void(Engine::Vector2)>;
using OnTouchStationaryHandler = Engine::Delegate<void(Engine::Vector2)>;
using OnTouchEndedHandler = Engine::Delegate<void(Engine::Vector2, Engine::Vector2, float)>;
using OnTickHandler = Engine::Delegate<void()>;
using OnScrollingHandler = Engine::Delegate<void(float)>;
using OnZoomBeganHandler = Engine::Delegate<void(Engine::Vector2, Engine::Vector2)>;
using OnZoomingHandler = Engine::Delegate<void(Engine::Vector2, Engine::Vector2)>;
using IsTouchUI = Engine::Delegate<bool()>;

/// The gestures a camera control listens to. Positions are screen pixels from the bottom left;
/// the stationary phase is not part of it.
class QV_NO_SCRIPT IInputControl {
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~IInputControl() = default;
    virtual void AddOnTouchBegan(const OnTouchBeganHandler& aHandler) = 0;
    virtual void RemoveOnTouchBegan(const OnTouchBeganHandler& aHandler) = 0;
    virtual void AddOnTouchMoved(const OnTouchMovedHandler& aHandler) = 0;
    virtual void RemoveOnTouchMoved(const OnTouchMovedHandler& aHandler) = 0;
    // The handler receives the start position, the end position and the seconds between them, in
    // that order.
    virtual void AddOnTouchEnded(const OnTouchEndedHandler& aHandler) = 0;
    virtual void RemoveOnTouchEnded(const OnTouchEndedHandler& aHandler) = 0;
    virtual void AddOnTick(const OnTickHandler& aHandler) = 0;
    virtual void RemoveOnTick(const OnTickHandler& aHandler) = 0;
    virtual void AddOnScrolling(const OnScrollingHandler& aHandler) = 0;
    virtual void RemoveOnScrolling(const OnScrollingHandler& aHandler) = 0;
    // InputControl raises this once with the two starting points, ahead of the zooming calls that
    // follow.
    virtual void AddOnZoomBegan(const OnZoomBeganHandler& aHandler) = 0;
    virtual void RemoveOnZoomBegan(const OnZoomBeganHandler& aHandler) = 0;
    virtual void AddOnZooming(const OnZoomingHandler& aHandler) = 0;
    virtual void RemoveOnZooming(const OnZoomingHandler& aHandler) = 0;
};

}  // namespace Quorvalin::SlgTerrain
