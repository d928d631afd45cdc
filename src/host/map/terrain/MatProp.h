#pragma once

#include <string>

#include "base/Vector4.h"

namespace Quorvalin::SlgTerrain {

/// One extra material value of a cell, by shader property name. A float is `Value.x`; a colour's
/// r, g, b, a are x, y, z, w.
struct MatProp {
    std::string Name;
    Engine::Vector4 Value;
};

}  // namespace Quorvalin::SlgTerrain
