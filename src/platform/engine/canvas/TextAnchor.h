#pragma once

namespace Engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// What text does at the edge of its rectangle.
enum class HorizontalWrapMode {
    Wrap = 0,      ///< lines break to fit the width
    Overflow = 1,  ///< lines run on past it
};

enum class VerticalWrapMode {
    Truncate = 0,  ///< lines that do not fit the height are not drawn
    Overflow = 1,  ///< every line is drawn
};

}  // namespace Engine
