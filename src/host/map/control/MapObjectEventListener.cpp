/*
 * Runs the base event trigger's handling of each pointer event first, then raises the matching
 * callback event with a shared pointer to the same event data. MapObjectDragCtrl builds on this by
 * overriding OnDrag and calling it before its own step.
 */
#include "host/map/control/MapObjectEventListener.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<MapObjectEventListener> MapObjectEventListener::Add(Engine::SceneObject& go) {
    // Reusing the held listener keeps the callbacks already added to it.
    if (auto held = go.Get<MapObjectEventListener>()) return held;
    return go.Add<MapObjectEventListener>();
}

std::shared_ptr<Engine::PointerEventData> MapObjectEventListener::Shared(Engine::PointerEventData& aData) {
    // Works only on event data already owned by a shared pointer; the result shares that
    // ownership, so a callback may keep it.
    return std::static_pointer_cast<Engine::PointerEventData>(aData.shared_from_this());
}

void MapObjectEventListener::OnPointerClick(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerClick(aData);
    // With no callbacks the shared pointer is not made at all.
    if (onPointClick.Count() != 0) onPointClick.Raise(Shared(aData));
}

void MapObjectEventListener::OnBeginDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnBeginDrag(aData);
    if (onBeginDrag.Count() != 0) onBeginDrag.Raise(Shared(aData));
}

void MapObjectEventListener::OnDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnDrag(aData);
    if (onDrag.Count() != 0) onDrag.Raise(Shared(aData));
}

void MapObjectEventListener::OnEndDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnEndDrag(aData);
    if (onEndDrag.Count() != 0) onEndDrag.Raise(Shared(aData));
}

void MapObjectEventListener::OnPointerDown(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerDown(aData);
    if (onPointDown.Count() != 0) onPointDown.Raise(Shared(aData));
}

void MapObjectEventListener::OnPointerUp(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerUp(aData);
    if (onPointUp.Count() != 0) onPointUp.Raise(Shared(aData));
}

}  // namespace Quorvalin::SlgTerrain
