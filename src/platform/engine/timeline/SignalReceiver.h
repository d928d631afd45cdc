#pragma once

#include <string>

#include "base/Event.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// Receives the signals of the signal tracks bound to its object. A subclass reacts by overriding
/// OnSignal; the base raises Received with the signal's name. Main thread only.
class SignalReceiver : public Component {
public:
    /// The signal's name, on each signal that reaches the base.
    Event<std::string> Received;

    virtual void OnSignal(const std::string& aSignal);
};

}  // namespace Engine
