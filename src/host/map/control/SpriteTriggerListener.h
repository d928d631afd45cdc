#pragma once

#include <string>
#include <vector>

#include "base/Delegate.h"
#include "platform/engine/physics/TriggerListener2D.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Game::Instance {

/// Tells the scripts, by the other object's name, when another 2D collider enters or leaves a trigger
/// of this object (or this object's collider enters or leaves another's trigger). Main thread only.
class SpriteTriggerListener : public Engine::Component, public Engine::TriggerListener2D {
public:
    using TriggerHandler = Engine::Delegate<void(std::string)>;

    void AddTriggerEntListener(const TriggerHandler& aFunc);
    void RemoveTriggerEntListener(const TriggerHandler& aFunc);
    void AddTriggerExitListener(const TriggerHandler& aFunc);
    void RemoveTriggerExitListener(const TriggerHandler& aFunc);

    QV_NO_SCRIPT void OnTriggerEntered(Engine::Collider2D& aOther) override;
    QV_NO_SCRIPT void OnTriggerLeft(Engine::Collider2D& aOther) override;

protected:
    void OnDestroyed() override;

private:
    static void Notify(const std::vector<TriggerHandler>& aList, Engine::Collider2D& aOther);

    std::vector<TriggerHandler> mTriggerEntEvt;
    std::vector<TriggerHandler> mTriggerExitEvt;
};

}  // namespace Quorvalin::Game::Instance
