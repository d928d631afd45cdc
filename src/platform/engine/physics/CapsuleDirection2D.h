#pragma once

namespace Engine {

/// The long axis of a CapsuleCollider2D.
enum class CapsuleDirection2D {
    Vertical,
    Horizontal,
};

}  // namespace Engine
