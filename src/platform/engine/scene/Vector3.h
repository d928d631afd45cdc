#pragma once

namespace Engine {

/// A point or direction in space. Stands in until the shared math records arrive in base.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

}  // namespace Engine
