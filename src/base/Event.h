#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "base/Delegate.h"

namespace Engine {

/// A list of handlers raised together.
///
/// Add and Remove publish a new list in place of the old one, so any thread may change the list
/// while another raises it; the lock is held only to swap or copy the pointer to the list, never
/// while a handler runs. A raise walks the list as it stood when the raise began:
/// handlers added or removed by a handler take effect from the next raise. An exception thrown by a
/// handler ends the raise and reaches the caller. Handlers whose script environment has been disposed
/// do nothing when raised, and leave the list at its next change.
template <class... A>
class Event {
public:
    using Handler = Delegate<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `aHandler`; a null handler is ignored.
    void Add(const Handler& aHandler) {
        if (!aHandler) return;
        Update([&](List& aList) { aList.push_back(aHandler); });
    }
    /// Removes the last handler equal to `aHandler`. Returns false when there was none.
    bool Remove(const Handler& aHandler) {
        bool found = false;
        Update([&](List& aList) {
            found = false;
            for (size_t i = aList.size(); i-- > 0;) {
                if (aList[i] == aHandler) {
                    aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
                    found = true;
                    break;
                }
            }
        });
        return found;
    }
    void Clear() {
        std::lock_guard guard(mLock);
        mHandlers.reset();
    }

    bool Contains(const Handler& aHandler) const {
        auto list = Snapshot();
        if (!list) return false;
        for (const auto& h : *list)
            if (h == aHandler) return true;
        return false;
    }
    size_t Count() const {
        auto list = Snapshot();
        return list ? list->size() : 0;
    }

    /// Runs every handler in the order of addition.
    void Raise(A... aArgs) const {
        auto list = Snapshot();
        if (!list) return;
        for (const auto& h : *list) h.Invoke(aArgs...);
    }

private:
    using List = std::vector<Handler>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard guard(mLock);
        return mHandlers;
    }

    template <class F>
    void Update(F&& aChange) {
        std::shared_ptr<const List> old;  // released outside the lock: a handler's captures may be large
        std::lock_guard guard(mLock);
        auto next = mHandlers ? std::make_shared<List>(*mHandlers) : std::make_shared<List>();
        aChange(*next);
        // Handlers of a disposed script environment can never run again: each change drops them, so
        // a game that subscribes at every start does not pile them up over its restarts.
        std::erase_if(*next, [](const Handler& aHandler) { return !IsLive(aHandler); });
        old = std::move(mHandlers);
        mHandlers = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    }

    static bool IsLive(const Handler& aHandler) {
        for (size_t i = 0; i < aHandler.Count(); ++i)
            if (aHandler.TargetAt(i)->Alive()) return true;
        return false;
    }

    mutable std::mutex mLock;
    std::shared_ptr<const List> mHandlers;
};

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

}  // namespace Engine
