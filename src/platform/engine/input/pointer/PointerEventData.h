#pragma once

#include <memory>
#include <vector>

#include "base/Object.h"
#include "base/Vector2.h"
#include "platform/engine/input/pointer/PointerButton.h"
#include "platform/engine/input/pointer/RaycastResult.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

/// What the pointer system knows of one pointer (a mouse button or a finger) and hands to every
/// handler it calls. Positions are screen pixels from the bottom-left corner. A submit or selection
/// event carries one with pointerId -100 and no position. Main thread only.
class PointerEventData : public Object {
public:
    /// -1, -2, -3: the mouse's left, right and middle buttons; 0 and up: fingers.
    int pointerId = -1;
    Vector2 position{0, 0};
    /// Movement since the last frame.
    Vector2 delta{0, 0};
    /// Where the current press began.
    Vector2 pressPosition{0, 0};
    /// Wheel movement of this frame.
    Vector2 scrollDelta{0, 0};
    PointerButton button = PointerButton::Left;
    /// Clicks in a row of the current press, counted within 0.3 s.
    int clickCount = 0;
    /// Unscaled time of the last click.
    float clickTime = 0;
    /// Between begin drag and end drag.
    bool dragging = false;
    /// The press may still end as a click.
    bool eligibleForClick = false;
    /// Whether a drag begins only past the event system's threshold; a handler of the potential
    /// drag may clear it.
    bool useDragThreshold = true;
    /// A handler may set it to tell later handlers the event is taken.
    bool used = false;

    /// What is under the pointer now, and what was under it when the press began.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object the pointer is over (the topmost one that takes enter and exit).
    std::shared_ptr<SceneObject> pointerEnter;
    /// The object that took the press.
    std::shared_ptr<SceneObject> pointerPress;
    /// The object hit by the press, whether it took it or not.
    std::shared_ptr<SceneObject> rawPointerPress;
    /// The object that takes the drag.
    std::shared_ptr<SceneObject> pointerDrag;
    /// The object that took the last press.
    std::shared_ptr<SceneObject> lastPress;
    /// Objects under the pointer that got an enter and no exit yet.
    std::vector<std::shared_ptr<SceneObject>> hovered;

    /// The camera of the raycaster that found the object under the pointer; null for an overlay canvas.
    QV_PROPERTY Camera* EnterEventCamera() const;
    /// The same for the press.
    QV_PROPERTY Camera* PressEventCamera() const;
    /// Moved since the press began (further than nothing).
    QV_PROPERTY bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    QV_PROPERTY bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
    void Use() { used = true; }
};

}  // namespace Engine
