#pragma once

#include <string>

namespace Engine {

/// What an Animator's layer plays now. Copied by value; every field is empty or zero for no state.
struct AnimatorStateInfo {
    std::string Name;
    /// Seconds of one run through the state's clip at its own speed.
    float Length = 0;
    /// Runs through the clip so far: 0.5 is halfway through the first.
    float NormalizedTime = 0;
    /// The state's speed times the animator's.
    float Speed = 0;
    bool Loop = false;

    bool IsName(const std::string& aName) const { return Name == aName; }
};

}  // namespace Engine
