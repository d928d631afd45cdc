#pragma once

#include <string>

namespace Skeleton {

/// A user event keyed in an animation, as it fires: its name, the animation time it is keyed at
/// (seconds) and its values.
struct SkeletonEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

}  // namespace Skeleton
