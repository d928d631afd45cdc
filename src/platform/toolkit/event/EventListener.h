#pragma once

#include <memory>
#include <string>

#include "base/Delegate.h"
#include "base/Event.h"
#include "base/Object.h"
#include "platform/toolkit/event/EventContext.h"

namespace Toolkit {

using EventCallback = Engine::Delegate<void(std::shared_ptr<EventContext>)>;

/// One event of a toolkit object, with its listeners. Listeners may be added and removed from
/// inside a call.
class EventListener : public Engine::Object {
public:
    explicit EventListener(std::string aType = "") : mType(std::move(aType)) {}

    QV_PROPERTY std::string Type() const { return mType; }
    void Add(const EventCallback& aCallback) { mHandlers.Add(aCallback); }
    void Remove(const EventCallback& aCallback) { mHandlers.Remove(aCallback); }
    void Clear() { mHandlers.Clear(); }
    QV_PROPERTY bool IsEmpty() const { return mHandlers.Count() == 0; }
    QV_PROPERTY int Count() const { return static_cast<int>(mHandlers.Count()); }
    /// Calls every listener in the order added with `aContext`.
    void Call(const std::shared_ptr<EventContext>& aContext) const { mHandlers.Raise(aContext); }

private:
    std::string mType;
    Engine::Event<std::shared_ptr<EventContext>> mHandlers;
};

}  // namespace Toolkit
