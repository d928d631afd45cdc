/*
 * Each pointer override runs the base trigger first and then raises the matching event with a
 * shared pointer to the same event data, so handlers may keep that data beyond the call. Add
 * reuses an existing listener, which keeps handlers from several callers on one component.
 */
#include "host/ui/QZEventListener.h"

std::shared_ptr<QZEventListener> QZEventListener::Add(Engine::SceneObject& go) {
    if (auto listener = go.Get<QZEventListener>()) return listener;
    return go.Add<QZEventListener>();
}

// The data must already be owned by a shared_ptr, or shared_from_this throws. The overrides call
// this only when their event has handlers.
std::shared_ptr<Engine::PointerEventData> QZEventListener::Share(Engine::PointerEventData& aData) {
    return std::static_pointer_cast<Engine::PointerEventData>(aData.shared_from_this());
}

void QZEventListener::OnPointerDown(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerDown(aData);
    if (onPointDown.Count() > 0) onPointDown.Raise(Share(aData));
}

void QZEventListener::OnPointerUp(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerUp(aData);
    if (onPointUp.Count() > 0) onPointUp.Raise(Share(aData));
}

void QZEventListener::OnPointerClick(Engine::PointerEventData& aData) {
    EventTrigger::OnPointerClick(aData);
    if (onPointClick.Count() > 0) onPointClick.Raise(Share(aData));
}

void QZEventListener::OnBeginDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnBeginDrag(aData);
    if (onBeginDrag.Count() > 0) onBeginDrag.Raise(Share(aData));
}

void QZEventListener::OnDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnDrag(aData);
    if (onDrag.Count() > 0) onDrag.Raise(Share(aData));
}

void QZEventListener::OnEndDrag(Engine::PointerEventData& aData) {
    EventTrigger::OnEndDrag(aData);
    if (onEndDrag.Count() > 0) onEndDrag.Raise(Share(aData));
}
