#include "platform/engine/scene/StepList.h"

#include "platform/engine/scene/Component.h"

namespace Engine {

void StepList::Add(Component& aComponent) {
    auto& slot = aComponent.mSlots[static_cast<size_t>(mStep)];
    if (slot >= 0) return;
    slot = static_cast<int32_t>(mItems.size());
    mItems.push_back(&aComponent);
}

void StepList::Remove(Component& aComponent) {
    auto& slot = aComponent.mSlots[static_cast<size_t>(mStep)];
    if (slot < 0) return;
    mItems[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    ++mCleared;
    // A list that is seldom walked (the pause and quit notices) would otherwise keep a slot for
    // every component that ever joined it. Compacting once half the slots are clear keeps leaving O(1)
    // over time.
    if (mCleared >= kCompactAfter && mCleared * 2 >= mItems.size()) Compact();
}

bool StepList::Contains(const Component& aComponent) const {
    return aComponent.mSlots[static_cast<size_t>(mStep)] >= 0;
}

void StepList::Clear() {
    for (Component* c : mItems)
        if (c) c->mSlots[static_cast<size_t>(mStep)] = -1;
    mItems.clear();
    mCleared = 0;
}

void StepList::Compact() {
    if (mWalking > 0 || mCleared == 0) return;
    size_t out = 0;
    for (Component* c : mItems) {
        if (!c) continue;
        c->mSlots[static_cast<size_t>(mStep)] = static_cast<int32_t>(out);
        mItems[out++] = c;
    }
    mItems.resize(out);
    mCleared = 0;
}

}  // namespace Engine
