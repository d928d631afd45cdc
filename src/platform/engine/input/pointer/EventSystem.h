#pragma once

#include <map>
#include <memory>
#include <vector>

#include "base/Vector2.h"
#include "platform/engine/input/pointer/RaycastResult.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

class PointerEventData;

/// The pointer system: each frame it reads the mouse or the touches, asks every live raycaster what
/// lies under each pointer, and sends enter, exit, down, up, click, drag, drop and scroll to the
/// objects hit (EventBehaviour), submit and cancel (Return, Escape) and update-selected to the
/// selected object.
///
/// A click is a press and release on the same handler, without a drag in between; a drag begins
/// once the pointer has moved PixelDragThreshold pixels from the press. Touches are processed when
/// there are any, the mouse otherwise. The last live event system is the current one. Main thread only.
class EventSystem : public Component {
public:
    /// The current event system, or null.
    static EventSystem* Current();

    /// Default 10.
    QV_PROPERTY int PixelDragThreshold() const { return mDragThreshold; }
    QV_PROPERTY void PixelDragThreshold(int aPixels) { mDragThreshold = aPixels; }
    /// Whether submit and cancel keys reach the selected object. Default true.
    QV_PROPERTY bool SendNavigationEvents() const { return mSendNavigation; }
    QV_PROPERTY void SendNavigationEvents(bool aValue) { mSendNavigation = aValue; }

    /// The selected object (a pressed control keeps it); null when none.
    QV_PROPERTY std::shared_ptr<SceneObject> CurrentSelectedGameObject() const;
    /// Sends deselect to the old selection and select to the new one; null selects nothing.
    void SetSelectedGameObject(const std::shared_ptr<SceneObject>& aObject);
    /// True while a selection change is sending its events.
    QV_PROPERTY bool AlreadySelecting() const { return mSelecting; }

    /// Whether pointer `aPointerId` is over an object that a raycaster found; -1 asks for the mouse,
    /// or for any finger while fingers are down.
    bool IsPointerOverGameObject(int aPointerId = -1) const;
    /// Everything under `aData`'s position, the winner first.
    std::vector<RaycastResult> RaycastAll(PointerEventData& aData);
    /// What the system knows of pointer `aPointerId`; null before it was seen.
    std::shared_ptr<PointerEventData> GetPointerData(int aPointerId) const;

    /// Reads input and sends this frame's events; the frame step calls it.
    void Process();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    PointerEventData& PointerData(int aId);
    void Raycast(PointerEventData& aData);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessPress(PointerEventData& aData, bool aPressed, bool aReleased);
    void ProcessDrag(PointerEventData& aData);
    void HandleEnterExit(PointerEventData& aData, const std::shared_ptr<SceneObject>& aNewEnter);
    void ProcessNavigation();
    PointerEventData& BaseData();

    std::map<int, std::shared_ptr<PointerEventData>> mPointers;
    std::shared_ptr<PointerEventData> mBase;
    std::weak_ptr<SceneObject> mSelected;
    std::vector<RaycastResult> mHits;
    Vector2 mLastMouse{0, 0};
    bool mMouseSeen = false;
    int mDragThreshold = 10;
    bool mSendNavigation = true;
    bool mSelecting = false;
};

}  // namespace Engine
