#pragma once

#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section AudioConfig: sound. It has no keys.
class AudioConfig : public Engine::Object {};

}  // namespace Quorvalin::Game
