#pragma once

#include <string>
#include <vector>

#include "platform/engine/animation/AnimatorCondition.h"

namespace Engine {

/// A way out of a state: taken in the first update in which every condition holds and, with
/// HasExitTime, the state has played ExitTime of its length. Copied by value.
struct AnimatorTransition {
    /// Name of the state it leads to.
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    /// Default false.
    bool HasExitTime = false;
    /// In runs of the state's clip: 1 is its end. Default 1.
    float ExitTime = 1;
};

}  // namespace Engine
