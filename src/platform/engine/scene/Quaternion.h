#pragma once

namespace Engine {

/// A rotation. Stands in until the shared math records arrive in base.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

}  // namespace Engine
