/*
 * Keeps one list of callbacks for entering and one for leaving, and calls them in the order they
 * were added with the name of the other collider's object. Destroying the component empties both
 * lists.
 */
#include "host/map/control/SpriteTriggerListener.h"

#include <algorithm>

#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Game::Instance {
namespace {

void RemoveLast(std::vector<SpriteTriggerListener::TriggerHandler>& aList,
                const SpriteTriggerListener::TriggerHandler& aFunc) {
    // Searches from the back, so a handler added twice loses its latest entry and keeps the
    // earlier one. The test comes before the decrement, so the unsigned index is not used after
    // wrapping and an empty list is skipped.
    for (size_t i = aList.size(); i-- > 0;) {
        if (aList[i] == aFunc) {
            aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

}  // namespace

void SpriteTriggerListener::AddTriggerEntListener(const TriggerHandler& aFunc) {
    // Empty handlers are kept out, so Notify can invoke each entry unchecked.
    if (aFunc) mTriggerEntEvt.push_back(aFunc);
}
void SpriteTriggerListener::RemoveTriggerEntListener(const TriggerHandler& aFunc) { RemoveLast(mTriggerEntEvt, aFunc); }
void SpriteTriggerListener::AddTriggerExitListener(const TriggerHandler& aFunc) {
    if (aFunc) mTriggerExitEvt.push_back(aFunc);
}
void SpriteTriggerListener::RemoveTriggerExitListener(const TriggerHandler& aFunc) {
    RemoveLast(mTriggerExitEvt, aFunc);
}

void SpriteTriggerListener::Notify(const std::vector<TriggerHandler>& aList, Engine::Collider2D& aOther) {
    if (aList.empty()) return;
    auto owner = aOther.Owner();
    // A collider without an owner still notifies, with an empty name.
    const std::string name = owner ? owner->Name() : std::string();
    // A copy: a callback may add or remove listeners.
    const auto handlers = aList;
    // A handler removed during this pass is still called once more; one added during it waits for
    // the next event.
    for (const auto& handler : handlers) handler.Invoke(name);
}

void SpriteTriggerListener::OnTriggerEntered(Engine::Collider2D& aOther) { Notify(mTriggerEntEvt, aOther); }
void SpriteTriggerListener::OnTriggerLeft(Engine::Collider2D& aOther) { Notify(mTriggerExitEvt, aOther); }

void SpriteTriggerListener::OnDestroyed() {
    mTriggerEntEvt.clear();
    mTriggerExitEvt.clear();
}

}  // namespace Quorvalin::Game::Instance
