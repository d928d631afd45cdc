#pragma once

#include <cstdint>

namespace Quorvalin::MatLib {

/// How an extended cell of the fog grid is drawn.
enum class GridFogType : int32_t {
    /// A clear grid cell: not drawn.
    NONE = 0,
    /// Fogged, with a corner nearer than the edge size to a clear vertex: drawn alone, with a soft edge.
    GRADFOG = 1,
    /// Fogged, every corner at full fog: drawn as part of a run.
    FULLFOG = 2,
};

}  // namespace Quorvalin::MatLib
