#pragma once

#include "host/effects/scene/AvatarExtended.h"

namespace Quorvalin::Public {

/// The avatar component under the name that scenes of the public component set use.
class AvatarExtendedPublic : public Framework::SceneEx::AvatarExtended {};

}  // namespace Quorvalin::Public
