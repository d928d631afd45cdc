#pragma once

#include "host/effects/scene/EffectExtended.h"

namespace Quorvalin::Public {

/// The effect component under the name that scenes of the public component set use.
class EffectExtendedPublic : public Framework::SceneEx::EffectExtended {};

}  // namespace Quorvalin::Public
