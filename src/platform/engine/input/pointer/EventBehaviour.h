#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/input/pointer/EventTriggerType.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

class PointerEventData;

/// A component that takes events of the pointer system. A class says which events it takes in
/// HandledEvents (bit n for EventTriggerType n) and overrides their handlers; the event system sends
/// an event to the first object, from the one hit up through its parents, that has a live component
/// taking it. Main thread only.
class EventBehaviour : public Component {
public:
    /// Bit n set: takes EventTriggerType n.
    QV_NO_SCRIPT virtual uint32_t HandledEvents() const { return 0; }
    /// False for a value outside the event types.
    bool Handles(EventTriggerType aType) const {
        const int bit = static_cast<int>(aType);
        return bit >= 0 && bit < 32 && ((HandledEvents() >> bit) & 1u);
    }

    virtual void OnPointerEnter(PointerEventData& aData);
    virtual void OnPointerExit(PointerEventData& aData);
    virtual void OnPointerDown(PointerEventData& aData);
    virtual void OnPointerUp(PointerEventData& aData);
    virtual void OnPointerClick(PointerEventData& aData);
    virtual void OnInitializePotentialDrag(PointerEventData& aData);
    virtual void OnBeginDrag(PointerEventData& aData);
    virtual void OnDrag(PointerEventData& aData);
    virtual void OnEndDrag(PointerEventData& aData);
    virtual void OnDrop(PointerEventData& aData);
    virtual void OnScroll(PointerEventData& aData);
    virtual void OnUpdateSelected(PointerEventData& aData);
    virtual void OnSelect(PointerEventData& aData);
    virtual void OnDeselect(PointerEventData& aData);
    virtual void OnMove(PointerEventData& aData);
    virtual void OnSubmit(PointerEventData& aData);
    virtual void OnCancel(PointerEventData& aData);

    /// Sends `aType` to every live component of `aObject` that takes it; false when none does.
    static bool Execute(SceneObject& aObject, EventTriggerType aType, PointerEventData& aData);
    /// The first object, from `aObject` up through its parents, with a live component taking `aType`.
    static std::shared_ptr<SceneObject> GetEventHandler(SceneObject* aObject, EventTriggerType aType);
    /// Execute on GetEventHandler; the object that took it, or null.
    static std::shared_ptr<SceneObject> ExecuteHierarchy(SceneObject* aObject, EventTriggerType aType,
                                                         PointerEventData& aData);
    static bool CanHandle(const SceneObject& aObject, EventTriggerType aType);

protected:
    /// Runs one handler by type.
    void Dispatch(EventTriggerType aType, PointerEventData& aData);
};

/// The bit of one event type, for HandledEvents.
constexpr uint32_t EventBit(EventTriggerType aType) { return 1u << static_cast<int>(aType); }

}  // namespace Engine
