#pragma once

namespace Toolkit {

/// What the stage's per-frame walk passes down the display tree.
struct UpdateContext {
    /// The product of the alphas of every object above the one being updated.
    float alpha = 1;
    /// Game time of this frame, in seconds.
    float deltaTime = 0;
};

}  // namespace Toolkit
