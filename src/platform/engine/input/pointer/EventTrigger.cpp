/*
 * Turns each pointer-system event into calls of stored delegates. The event overrides do nothing
 * but hand their own event type to Run, which picks the matching entries from one list and invokes
 * them with the event's data. Adding, removing and counting work on that same list, so its order
 * is the call order within a type.
 */
#include "platform/engine/input/pointer/EventTrigger.h"

#include <algorithm>

#include "platform/engine/input/pointer/PointerEventData.h"

namespace Engine {

void EventTrigger::AddListener(EventTriggerType aType, const Callback& aCallback) {
    if (aCallback) mEntries.push_back({aType, aCallback});
}

bool EventTrigger::RemoveListener(EventTriggerType aType, const Callback& aCallback) {
    // The search runs backwards: if the same callback was added twice for one type, the later
    // entry goes and the earlier keeps its place. The index is compared before it is decremented,
    // so an empty list skips the loop.
    for (size_t i = mEntries.size(); i-- > 0;)
        if (mEntries[i].type == aType && mEntries[i].callback == aCallback) {
            mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void EventTrigger::RemoveAllListeners() { mEntries.clear(); }

int EventTrigger::ListenerCount(EventTriggerType aType) const {
    return static_cast<int>(
        std::count_if(mEntries.begin(), mEntries.end(), [aType](const Entry& e) { return e.type == aType; }));
}

void EventTrigger::Run(EventTriggerType aType, PointerEventData& aData) {
    if (mEntries.empty()) return;
    // Copied before any call, because a listener may add or remove listeners and so invalidate
    // iterators into mEntries. One removed by an earlier listener still runs this time; one added
    // waits for the next event.
    std::vector<Callback> callbacks;
    for (const auto& e : mEntries)
        if (e.type == aType) callbacks.push_back(e.callback);
    if (callbacks.empty()) return;
    // Delegates take a shared pointer, so aData must already be owned by one.
    auto data = std::static_pointer_cast<PointerEventData>(aData.shared_from_this());
    for (const auto& c : callbacks) c.Invoke(data);
}

void EventTrigger::OnPointerEnter(PointerEventData& aData) { Run(EventTriggerType::PointerEnter, aData); }
void EventTrigger::OnPointerExit(PointerEventData& aData) { Run(EventTriggerType::PointerExit, aData); }
void EventTrigger::OnPointerDown(PointerEventData& aData) { Run(EventTriggerType::PointerDown, aData); }
void EventTrigger::OnPointerUp(PointerEventData& aData) { Run(EventTriggerType::PointerUp, aData); }
void EventTrigger::OnPointerClick(PointerEventData& aData) { Run(EventTriggerType::PointerClick, aData); }
void EventTrigger::OnInitializePotentialDrag(PointerEventData& aData) {
    Run(EventTriggerType::InitializePotentialDrag, aData);
}
void EventTrigger::OnBeginDrag(PointerEventData& aData) { Run(EventTriggerType::BeginDrag, aData); }
void EventTrigger::OnDrag(PointerEventData& aData) { Run(EventTriggerType::Drag, aData); }
void EventTrigger::OnEndDrag(PointerEventData& aData) { Run(EventTriggerType::EndDrag, aData); }
void EventTrigger::OnDrop(PointerEventData& aData) { Run(EventTriggerType::Drop, aData); }
void EventTrigger::OnScroll(PointerEventData& aData) { Run(EventTriggerType::Scroll, aData); }
void EventTrigger::OnUpdateSelected(PointerEventData& aData) { Run(EventTriggerType::UpdateSelected, aData); }
void EventTrigger::OnSelect(PointerEventData& aData) { Run(EventTriggerType::Select, aData); }
void EventTrigger::OnDeselect(PointerEventData& aData) { Run(EventTriggerType::Deselect, aData); }
void EventTrigger::OnMove(PointerEventData& aData) { Run(EventTriggerType::Move, aData); }
void EventTrigger::OnSubmit(PointerEventData& aData) { Run(EventTriggerType::Submit, aData); }
void EventTrigger::OnCancel(PointerEventData& aData) { Run(EventTriggerType::Cancel, aData); }

}  // namespace Engine
