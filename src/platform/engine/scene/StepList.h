#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Markers.h"
#include "platform/engine/scene/ComponentStep.h"

namespace Engine {

class Component;

/// The live components that take one step, in the order they joined.
///
/// A walk visits the members present when it began; members that join during the walk wait for
/// the next one (unless the walk is growing), and members that leave are skipped. Leaving costs
/// O(1) over time: the slot is cleared, and the list is compacted when no walk is running, at the
/// next walk or once half of its slots are clear.
class QV_NO_SCRIPT StepList {
public:
    explicit StepList(ComponentStep aStep) : mStep(aStep) {}
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;

    void Add(Component& aComponent);
    void Remove(Component& aComponent);
    bool Contains(const Component& aComponent) const;
    /// Members, not counting cleared slots.
    size_t Count() const { return mItems.size() - mCleared; }

    /// Calls `aVisit(Component&)` for each member. With `aGrowing`, members that join during the
    /// walk are visited by it too.
    template <class F>
    void Walk(F&& aVisit, bool aGrowing = false) {
        Compact();
        ++mWalking;
        const size_t end = mItems.size();
        for (size_t i = 0; i < (aGrowing ? mItems.size() : end); ++i) {
            if (Component* c = mItems[i]) aVisit(*c);
        }
        --mWalking;
        Compact();
    }

    /// Empties the list without telling its members; their slots are reset.
    void Clear();

private:
    void Compact();

    static constexpr size_t kCompactAfter = 64;

    ComponentStep mStep;
    std::vector<Component*> mItems;
    size_t mCleared = 0;
    int mWalking = 0;
};

}  // namespace Engine
