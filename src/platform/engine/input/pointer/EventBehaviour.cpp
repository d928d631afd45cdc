/*
 * Delivers a pointer event to the components of one object, or of its nearest ancestor that takes
 * the event. ExecuteHierarchy climbs the parents through GetEventHandler, which asks CanHandle at
 * each object; Execute then runs the matching components, and Dispatch turns the event type into a
 * virtual call. The event's data travels by reference, so what one handler writes the next one
 * sees.
 */
#include "platform/engine/input/pointer/EventBehaviour.h"

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

// The empty bodies let a subclass override just the handlers whose bits it sets in HandledEvents.
void EventBehaviour::OnPointerEnter(PointerEventData&) {}
void EventBehaviour::OnPointerExit(PointerEventData&) {}
void EventBehaviour::OnPointerDown(PointerEventData&) {}
void EventBehaviour::OnPointerUp(PointerEventData&) {}
void EventBehaviour::OnPointerClick(PointerEventData&) {}
void EventBehaviour::OnInitializePotentialDrag(PointerEventData&) {}
void EventBehaviour::OnBeginDrag(PointerEventData&) {}
void EventBehaviour::OnDrag(PointerEventData&) {}
void EventBehaviour::OnEndDrag(PointerEventData&) {}
void EventBehaviour::OnDrop(PointerEventData&) {}
void EventBehaviour::OnScroll(PointerEventData&) {}
void EventBehaviour::OnUpdateSelected(PointerEventData&) {}
void EventBehaviour::OnSelect(PointerEventData&) {}
void EventBehaviour::OnDeselect(PointerEventData&) {}
void EventBehaviour::OnMove(PointerEventData&) {}
void EventBehaviour::OnSubmit(PointerEventData&) {}
void EventBehaviour::OnCancel(PointerEventData&) {}

// Does not look at HandledEvents, so the caller must have checked Handles first, as Execute does.
// A value without a case calls nothing.
void EventBehaviour::Dispatch(EventTriggerType aType, PointerEventData& aData) {
    switch (aType) {
        case EventTriggerType::PointerEnter:
            return OnPointerEnter(aData);
        case EventTriggerType::PointerExit:
            return OnPointerExit(aData);
        case EventTriggerType::PointerDown:
            return OnPointerDown(aData);
        case EventTriggerType::PointerUp:
            return OnPointerUp(aData);
        case EventTriggerType::PointerClick:
            return OnPointerClick(aData);
        case EventTriggerType::Drag:
            return OnDrag(aData);
        case EventTriggerType::Drop:
            return OnDrop(aData);
        case EventTriggerType::Scroll:
            return OnScroll(aData);
        case EventTriggerType::UpdateSelected:
            return OnUpdateSelected(aData);
        case EventTriggerType::Select:
            return OnSelect(aData);
        case EventTriggerType::Deselect:
            return OnDeselect(aData);
        case EventTriggerType::Move:
            return OnMove(aData);
        case EventTriggerType::InitializePotentialDrag:
            return OnInitializePotentialDrag(aData);
        case EventTriggerType::BeginDrag:
            return OnBeginDrag(aData);
        case EventTriggerType::EndDrag:
            return OnEndDrag(aData);
        case EventTriggerType::Submit:
            return OnSubmit(aData);
        case EventTriggerType::Cancel:
            return OnCancel(aData);
    }
}

// A disabled component does not count, so an object whose only Scroll handler is disabled lets
// Scroll go on to its parents.
bool EventBehaviour::CanHandle(const SceneObject& aObject, EventTriggerType aType) {
    for (const auto& c : aObject.GetAll<EventBehaviour>())
        if (c->IsActiveAndEnabled() && c->Handles(aType)) return true;
    return false;
}

bool EventBehaviour::Execute(SceneObject& aObject, EventTriggerType aType, PointerEventData& aData) {
    // A handler may add or remove components, so the list is taken before the first call.
    bool any = false;
    for (const auto& c : aObject.GetAll<EventBehaviour>()) {
        // Checked right before the call, so a component that an earlier handler disabled is
        // skipped.
        if (!c->IsActiveAndEnabled() || !c->Handles(aType)) continue;
        any = true;
        c->Dispatch(aType, aData);
    }
    return any;
}

// Starts at the object itself; null gives null. For a label inside a button where just the button
// takes PointerClick, the label fails CanHandle and the button is returned.
std::shared_ptr<SceneObject> EventBehaviour::GetEventHandler(SceneObject* aObject, EventTriggerType aType) {
    for (SceneObject* o = aObject; o; o = o->Parent())
        if (!o->IsDestroyed() && CanHandle(*o, aType))
            return std::static_pointer_cast<SceneObject>(o->shared_from_this());
    return nullptr;
}

std::shared_ptr<SceneObject> EventBehaviour::ExecuteHierarchy(SceneObject* aObject, EventTriggerType aType,
                                                              PointerEventData& aData) {
    // The event stops at this object even if its parents take the type too. The shared pointer
    // keeps it in memory through its handlers, so the result can be an object already destroyed.
    auto handler = GetEventHandler(aObject, aType);
    if (handler) Execute(*handler, aType, aData);
    return handler;
}

}  // namespace Engine
