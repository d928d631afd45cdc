#pragma once

#include <memory>
#include <vector>

#include "base/Delegate.h"
#include "platform/engine/input/pointer/EventBehaviour.h"
#include "platform/engine/input/pointer/PointerEventData.h"

namespace Engine {

/// Calls listeners for any of the pointer system's events on its object. It takes every event type,
/// so a trigger on an object keeps the events from reaching the parents' handlers. Listeners of one
/// type run in the order they were added. Main thread only.
class EventTrigger : public EventBehaviour {
public:
    using Callback = Delegate<void(std::shared_ptr<PointerEventData>)>;

    /// Adds `aCallback` for events of `aType`; a null callback is ignored.
    void AddListener(EventTriggerType aType, const Callback& aCallback);
    /// Removes the last listener equal to `aCallback` for `aType`; false when there was none.
    bool RemoveListener(EventTriggerType aType, const Callback& aCallback);
    void RemoveAllListeners();
    /// Listeners of `aType`.
    int ListenerCount(EventTriggerType aType) const;

    QV_NO_SCRIPT uint32_t HandledEvents() const override { return ~0u; }
    void OnPointerEnter(PointerEventData& aData) override;
    void OnPointerExit(PointerEventData& aData) override;
    void OnPointerDown(PointerEventData& aData) override;
    void OnPointerUp(PointerEventData& aData) override;
    void OnPointerClick(PointerEventData& aData) override;
    void OnInitializePotentialDrag(PointerEventData& aData) override;
    void OnBeginDrag(PointerEventData& aData) override;
    void OnDrag(PointerEventData& aData) override;
    void OnEndDrag(PointerEventData& aData) override;
    void OnDrop(PointerEventData& aData) override;
    void OnScroll(PointerEventData& aData) override;
    void OnUpdateSelected(PointerEventData& aData) override;
    void OnSelect(PointerEventData& aData) override;
    void OnDeselect(PointerEventData& aData) override;
    void OnMove(PointerEventData& aData) override;
    void OnSubmit(PointerEventData& aData) override;
    void OnCancel(PointerEventData& aData) override;

protected:
    void OnDestroyed() override { RemoveAllListeners(); }

private:
    struct Entry {
        EventTriggerType type;
        Callback callback;
    };
    /// Runs the listeners of `aType` as they stood when the event came.
    void Run(EventTriggerType aType, PointerEventData& aData);

    std::vector<Entry> mEntries;
};

}  // namespace Engine
