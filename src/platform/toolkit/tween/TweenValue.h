#pragma once

namespace Toolkit {

/// The value of a tween: up to four components.
struct TweenValue {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

}  // namespace Toolkit
