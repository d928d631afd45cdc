#pragma once

#include "base/Color.h"

namespace Toolkit {

/// What a gear keeps for one page: the colour, or the animation's playing flag and frame.
struct GearValue {
    Engine::Color color{1, 1, 1, 1};
    bool playing = true;
    int frame = 0;
};

}  // namespace Toolkit
