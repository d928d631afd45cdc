#pragma once

#include <string>

namespace Engine {

/// Holds while the bool parameter has the value. Copied by value.
struct AnimatorCondition {
    std::string Parameter;
    bool Value = true;
};

}  // namespace Engine
