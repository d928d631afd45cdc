#pragma once

#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::UI {

/// A marker of templates.
class UIBindEvent : public Engine::Component {};

}  // namespace Quorvalin::Framework::UI
