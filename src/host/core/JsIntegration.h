#pragma once

#include <string>

#include "base/Delegate.h"

/// Callback types that scripts fill, named by their shape.
namespace Quorvalin::Framework::JsIntegration {

using ActionVoid = Engine::Delegate<void()>;
using ActionBool = Engine::Delegate<void(bool)>;
using ActionFloat = Engine::Delegate<void(float)>;
using ActionString = Engine::Delegate<void(std::string)>;
using FuncBool = Engine::Delegate<bool()>;

}  // namespace Quorvalin::Framework::JsIntegration
