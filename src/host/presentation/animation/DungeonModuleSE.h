#pragma once

#include "platform/engine/scene/Component.h"

/// A component kept for the scripts and scenes that name it; it takes no steps and does nothing.
class DungeonModuleSE : public Engine::Component {};
