#pragma once

namespace Engine {

/// The mouse button behind a pointer event; touches are Left.
enum class PointerButton {
    Left = 0,
    Right = 1,
    Middle = 2,
};

}  // namespace Engine
