#pragma once

#include <string>

#include "base/Markers.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Framework {

/// Where this folder's utilities report.
class QV_NO_SCRIPT CoreLog{public : static void Info(const std::string& aMessage){Engine::EngineLog::Info(aMessage);
}  // namespace Quorvalin::Framework
static void Warn(const std::string& aMessage) { Engine::EngineLog::Warning(aMessage); }
static void Fatal(const std::string& aMessage) { Engine::EngineLog::Error(aMessage); }
}
;

}  // namespace Quorvalin::Framework
