#pragma once

#include <string>

namespace Skeleton {

/// The setup pose of one bone. Lengths in world units, angles in degrees counter-clockwise.
struct BoneData {
    std::string name;
    /// Index of the parent bone in the skeleton's bone list; -1 for the root.
    int parent = -1;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
};

}  // namespace Skeleton
