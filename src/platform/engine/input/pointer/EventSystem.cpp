/*
 * Turns the frame's touch or mouse state into pointer events for scene objects. OnFrame runs
 * Process on the current system: a raycast finds the object under a pointer, then press, enter and
 * exit, drag and release are worked out in that order, and the selected object gets its update and
 * key events last. What a pointer must remember between frames, such as its pressed, dragged and
 * hovered objects, stays in its PointerEventData in mPointers. Handlers run in the middle of these
 * steps and may destroy objects or change the selection, so Alive is tested repeatedly along the
 * way.
 */
#include "platform/engine/input/pointer/EventSystem.h"

#include <algorithm>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/BaseRaycaster.h"
#include "platform/engine/input/pointer/EventBehaviour.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// Negative ids keep the mouse buttons apart from fingers in the shared mPointers map.
constexpr int kMouseLeft = -1;
constexpr int kMouseRight = -2;
constexpr int kMouseMiddle = -3;
constexpr int kNoPointer = -100;
constexpr double kClickInterval = 0.3;

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Null counts as not alive. A held pointer keeps the memory but not the scene object: IsDestroyed
// can be true while the pointer is set.
bool Alive(const std::shared_ptr<SceneObject>& aObject) { return aObject && !aObject->IsDestroyed(); }

// Higher first; for equal cameras and priorities the later-drawn graphic, then the nearer hit.
bool Before(const RaycastResult& a, const RaycastResult& b) {
    auto ma = a.module.lock(), mb = b.module.lock();
    if (ma != mb) {
        Camera* ca = ma ? ma->EventCamera() : nullptr;
        Camera* cb = mb ? mb->EventCamera() : nullptr;
        // An overlay canvas has no event camera, so this test is passed over for it and
        // SortOrderPriority decides: a sorting order of 0 beats the lowest int that other
        // raycasters give by default.
        if (ca && cb && ca->Depth() != cb->Depth()) return ca->Depth() > cb->Depth();
        const int sa = ma ? ma->SortOrderPriority() : 0, sb = mb ? mb->SortOrderPriority() : 0;
        if (sa != sb) return sa > sb;
        const int ra = ma ? ma->RenderOrderPriority() : 0, rb = mb ? mb->RenderOrderPriority() : 0;
        if (ra != rb) return ra > rb;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is compared just between hits of one raycaster; between different ones the distance
    // decides next.
    if (a.depth != b.depth && ma == mb) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

std::shared_ptr<SceneObject> Self(SceneObject* aObject) {
    return aObject ? std::static_pointer_cast<SceneObject>(aObject->shared_from_this()) : nullptr;
}

}  // namespace

// The system enabled last is current; when it is disabled, the one before it takes over.
EventSystem* EventSystem::Current() { return Live().empty() ? nullptr : Live().back(); }

void EventSystem::OnEnabled() {
    Live().push_back(this);
    Input::Install();
}

void EventSystem::OnDisabled() {
    std::erase(Live(), this);
    // Pointers leave whatever they were over.
    for (auto& [id, data] : mPointers) HandleEnterExit(*data, nullptr);
    mPointers.clear();
}

void EventSystem::OnFrame() {
    // Other live systems stay idle, otherwise one click would be sent twice.
    if (Current() == this) Process();
}

std::shared_ptr<SceneObject> EventSystem::CurrentSelectedGameObject() const {
    auto selected = mSelected.lock();
    return Alive(selected) ? selected : nullptr;
}

// Fresh data for each call, so nothing a handler wrote for one event reaches the next. The
// reference holds until the next call replaces mBase.
PointerEventData& EventSystem::BaseData() {
    mBase = std::make_shared<PointerEventData>();
    mBase->pointerId = kNoPointer;
    return *mBase;
}

void EventSystem::SetSelectedGameObject(const std::shared_ptr<SceneObject>& aObject) {
    // A call from inside a Deselect or Select handler is ignored, which stops handlers from
    // selecting back and forth without end.
    if (mSelecting) return;
    auto old = CurrentSelectedGameObject();
    if (old == aObject) return;
    mSelecting = true;
    // The data outlives the handlers even when one of them selects again.
    auto data = std::make_shared<PointerEventData>();
    data->pointerId = kNoPointer;
    if (old) EventBehaviour::Execute(*old, EventTriggerType::Deselect, *data);
    // Set between the two events: Deselect handlers still read the old selection, Select handlers
    // the new one.
    mSelected = aObject;
    if (Alive(aObject)) EventBehaviour::Execute(*aObject, EventTriggerType::Select, *data);
    mSelecting = false;
}

bool EventSystem::IsPointerOverGameObject(int aPointerId) const {
    auto over = [this](int aId) {
        auto it = mPointers.find(aId);
        return it != mPointers.end() && Alive(it->second->pointerEnter);
    };
    if (aPointerId != kMouseLeft) return over(aPointerId);
    if (Input::TouchCount() > 0) {
        for (const auto& t : Input::Touches())
            if (over(t.fingerId)) return true;
        return false;
    }
    return over(kMouseLeft);
}

std::shared_ptr<PointerEventData> EventSystem::GetPointerData(int aPointerId) const {
    auto it = mPointers.find(aPointerId);
    return it == mPointers.end() ? nullptr : it->second;
}

PointerEventData& EventSystem::PointerData(int aId) {
    auto& slot = mPointers[aId];
    if (!slot) {
        slot = std::make_shared<PointerEventData>();
        slot->pointerId = aId;
    }
    return *slot;
}

std::vector<RaycastResult> EventSystem::RaycastAll(PointerEventData& aData) {
    std::vector<RaycastResult> results;
    // A raycaster may be disabled by what another finds; the live list is copied first.
    const std::vector<BaseRaycaster*> raycasters = BaseRaycaster::AllLive();
    for (BaseRaycaster* r : raycasters)
        if (r->IsActiveAndEnabled()) r->Raycast(aData, results);
    std::stable_sort(results.begin(), results.end(), Before);
    return results;
}

void EventSystem::Raycast(PointerEventData& aData) {
    mHits = RaycastAll(aData);
    aData.pointerCurrentRaycast = RaycastResult{};
    for (const auto& hit : mHits)
        if (hit.gameObject) {
            aData.pointerCurrentRaycast = hit;
            break;
        }
}

void EventSystem::Process() {
    if (Input::TouchCount() > 0)
        ProcessTouches();
    else
        ProcessMouse();
    // Runs after the pointers, so an object selected by a press in this frame gets this frame's
    // keys.
    ProcessNavigation();
}

void EventSystem::ProcessTouches() {
    // Makes the first mouse frame after touches start with no movement: from (100, 100) before to
    // (400, 300) after, delta is (0, 0) and not (300, 200).
    mMouseSeen = false;
    for (const Touch& touch : Input::Touches()) {
        PointerEventData& data = PointerData(touch.fingerId);
        auto keep = mPointers[touch.fingerId];  // the data outlives its erasure below
        const bool pressed = touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        data.delta = pressed ? Vector2(0, 0) : touch.deltaPosition;
        data.position = touch.position;
        data.button = PointerButton::Left;
        data.scrollDelta = Vector2(0, 0);
        Raycast(data);
        ProcessPress(data, pressed, false);
        HandleEnterExit(data, data.pointerCurrentRaycast.gameObject);
        // The last movement counts before a release of the same frame.
        ProcessDrag(data);
        if (released) {
            ProcessPress(data, false, true);
            HandleEnterExit(data, nullptr);
            mPointers.erase(touch.fingerId);
        }
    }
}

void EventSystem::ProcessMouse() {
    if (!Input::MousePresent()) return;
    const Vector3 p = Input::MousePosition();
    const Vector2 position(p.x, p.y);
    const Vector2 delta = mMouseSeen ? position - mLastMouse : Vector2(0, 0);
    mLastMouse = position;
    mMouseSeen = true;
    PointerEventData& left = PointerData(kMouseLeft);
    left.position = position;
    left.delta = delta;
    left.button = PointerButton::Left;
    left.scrollDelta = Input::MouseScrollDelta();
    Raycast(left);
    const std::pair<int, PointerButton> others[] = {{kMouseRight, PointerButton::Right},
                                                    {kMouseMiddle, PointerButton::Middle}};
    // Press, drag and release go in this order, so a button that went down and up within one frame
    // can still give a click.
    ProcessPress(left, Input::GetMouseButtonDown(0), false);
    HandleEnterExit(left, left.pointerCurrentRaycast.gameObject);
    ProcessDrag(left);
    ProcessPress(left, false, Input::GetMouseButtonUp(0));
    if (left.IsScrolling() && left.pointerCurrentRaycast.gameObject)
        EventBehaviour::ExecuteHierarchy(left.pointerCurrentRaycast.gameObject.get(), EventTriggerType::Scroll, left);
    // Button number for Input; it must follow the order of others, right 1 and middle 2.
    int index = 1;
    for (const auto& [id, button] : others) {
        PointerEventData& data = PointerData(id);
        data.position = position;
        data.delta = delta;
        data.button = button;
        data.scrollDelta = Vector2(0, 0);
        // The buttons share one position, so the left pointer's raycast serves all three.
        // HandleEnterExit runs here for the left alone, so enter and exit are sent once.
        data.pointerCurrentRaycast = left.pointerCurrentRaycast;
        data.pointerEnter = left.pointerEnter;
        ProcessPress(data, Input::GetMouseButtonDown(index), false);
        ProcessDrag(data);
        ProcessPress(data, false, Input::GetMouseButtonUp(index));
        ++index;
    }
}

void EventSystem::ProcessPress(PointerEventData& aData, bool aPressed, bool aReleased) {
    auto current = aData.pointerCurrentRaycast.gameObject;
    if (aPressed) {
        aData.eligibleForClick = true;
        aData.delta = Vector2(0, 0);
        aData.dragging = false;
        // Reset before InitializePotentialDrag, whose handler can clear it to let the drag begin
        // at the first movement.
        aData.useDragThreshold = true;
        aData.pressPosition = aData.position;
        aData.pointerPressRaycast = aData.pointerCurrentRaycast;
        // A press off the selection deselects it.
        if (EventBehaviour::GetEventHandler(current.get(), EventTriggerType::Select) != CurrentSelectedGameObject())
            SetSelectedGameObject(nullptr);
        auto pressed = EventBehaviour::ExecuteHierarchy(current.get(), EventTriggerType::PointerDown, aData);
        // With no PointerDown handler up the chain, the click handler becomes the pressed object,
        // so that the release can click it.
        if (!pressed) pressed = EventBehaviour::GetEventHandler(current.get(), EventTriggerType::PointerClick);
        // Mouse presses on one object at 10.0, 10.2 and 10.6, released in between, give click
        // counts 1, 2 and 1: the gap of 0.2 is under kClickInterval, 0.4 is not.
        const float now = static_cast<float>(Time::UnscaledTime());
        if (pressed && pressed == aData.lastPress && now - aData.clickTime < kClickInterval)
            ++aData.clickCount;
        else
            aData.clickCount = 1;
        aData.clickTime = now;
        aData.pointerPress = pressed;
        aData.rawPointerPress = current;
        // Fixed at the press, so the drag stays with this object after the pointer leaves it.
        aData.pointerDrag = EventBehaviour::GetEventHandler(current.get(), EventTriggerType::Drag);
        if (aData.pointerDrag)
            EventBehaviour::Execute(*aData.pointerDrag, EventTriggerType::InitializePotentialDrag, aData);
    }
    if (aReleased) {
        auto press = aData.pointerPress;
        if (Alive(press)) EventBehaviour::Execute(*press, EventTriggerType::PointerUp, aData);
        // A click needs the release to be over the same handler as the press. Failing that, a
        // running drag is dropped on what lies under the pointer.
        auto clickHandler = EventBehaviour::GetEventHandler(current.get(), EventTriggerType::PointerClick);
        if (Alive(press) && press == clickHandler && aData.eligibleForClick)
            EventBehaviour::Execute(*press, EventTriggerType::PointerClick, aData);
        else if (Alive(aData.pointerDrag) && aData.dragging)
            EventBehaviour::ExecuteHierarchy(current.get(), EventTriggerType::Drop, aData);
        aData.eligibleForClick = false;
        if (press) aData.lastPress = press;
        aData.pointerPress = nullptr;
        aData.rawPointerPress = nullptr;
        // EndDrag comes after Drop, so a drop handler still finds pointerDrag and dragging set.
        if (Alive(aData.pointerDrag) && aData.dragging)
            EventBehaviour::Execute(*aData.pointerDrag, EventTriggerType::EndDrag, aData);
        aData.dragging = false;
        aData.pointerDrag = nullptr;
    }
}

void EventSystem::ProcessDrag(PointerEventData& aData) {
    if (!aData.IsPointerMoving() || !Alive(aData.pointerDrag)) return;
    if (!aData.dragging) {
        const Vector2 d = aData.pressPosition - aData.position;
        const float threshold = static_cast<float>(mDragThreshold);
        // Both sides are squared, which saves a root. With a threshold of 10, a move of (6, 7)
        // gives 85 < 100 and waits; (6, 8) gives 100 and starts the drag.
        if (aData.useDragThreshold && d.x * d.x + d.y * d.y < threshold * threshold) return;
        EventBehaviour::Execute(*aData.pointerDrag, EventTriggerType::BeginDrag, aData);
        aData.dragging = true;
    }
    // A drag ends the press of another object: it will not be clicked.
    if (Alive(aData.pointerPress) && aData.pointerPress != aData.pointerDrag) {
        EventBehaviour::Execute(*aData.pointerPress, EventTriggerType::PointerUp, aData);
        aData.eligibleForClick = false;
        aData.pointerPress = nullptr;
        aData.rawPointerPress = nullptr;
    }
    // Tested again, since the BeginDrag or PointerUp handlers above may have destroyed the object.
    if (Alive(aData.pointerDrag)) EventBehaviour::Execute(*aData.pointerDrag, EventTriggerType::Drag, aData);
}

// Sends exit and enter along parent chains, not just to the object hit. Going from button A to
// button B in one panel, the panel is common: A exits, B enters, the panel gets nothing, and
// hovered goes from (A, panel) to (panel, B).
void EventSystem::HandleEnterExit(PointerEventData& aData, const std::shared_ptr<SceneObject>& aNewEnter) {
    if (!aNewEnter || !aData.pointerEnter) {
        auto hovered = aData.hovered;
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (Alive(*it)) EventBehaviour::Execute(**it, EventTriggerType::PointerExit, aData);
        aData.hovered.clear();
        if (!aNewEnter) {
            aData.pointerEnter = nullptr;
            return;
        }
    }
    if (aData.pointerEnter == aNewEnter) return;
    // The nearest object that both the old and the new chain share stays entered.
    SceneObject* common = nullptr;
    for (SceneObject* a = aData.pointerEnter.get(); a && !common; a = a->Parent())
        for (SceneObject* b = aNewEnter.get(); b; b = b->Parent())
            if (a == b) {
                common = a;
                break;
            }
    for (SceneObject* o = aData.pointerEnter.get(); o && o != common; o = o->Parent()) {
        auto self = Self(o);
        if (!o->IsDestroyed()) EventBehaviour::Execute(*o, EventTriggerType::PointerExit, aData);
        std::erase(aData.hovered, self);
    }
    aData.pointerEnter = aNewEnter;
    for (SceneObject* o = aNewEnter.get(); o && o != common; o = o->Parent()) {
        EventBehaviour::Execute(*o, EventTriggerType::PointerEnter, aData);
        aData.hovered.push_back(Self(o));
    }
}

void EventSystem::ProcessNavigation() {
    auto selected = CurrentSelectedGameObject();
    if (!selected) return;
    // Sent even when mSendNavigation is off, which holds back just Submit and Cancel.
    EventBehaviour::Execute(*selected, EventTriggerType::UpdateSelected, BaseData());
    if (!mSendNavigation) return;
    // Read again, as an UpdateSelected handler may have changed or destroyed the selection.
    selected = CurrentSelectedGameObject();
    if (!selected) return;
    // Return wins when it and Escape go down in the same frame.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
        EventBehaviour::Execute(*selected, EventTriggerType::Submit, BaseData());
    else if (Input::GetKeyDown(KeyCode::Escape))
        EventBehaviour::Execute(*selected, EventTriggerType::Cancel, BaseData());
}

}  // namespace Engine
