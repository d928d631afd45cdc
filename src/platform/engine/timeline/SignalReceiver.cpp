#include "platform/engine/timeline/SignalReceiver.h"

namespace Engine {

void SignalReceiver::OnSignal(const std::string& aSignal) { Received.Raise(aSignal); }

}  // namespace Engine
