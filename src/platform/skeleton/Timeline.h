#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Skeleton {

/// What one timeline of an animation keys.
enum class QV_NO_SCRIPT TimelineKind { Rotate, Translate, Scale, Color, Attachment };

/// The keys of one property of one bone or slot, in time order. Values between keys are linear;
/// before the first key the first holds, after the last the last. Rotation is added to the setup
/// rotation, translation to the setup position, and scale multiplies the setup scale.
struct QV_NO_SCRIPT Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    /// Index of the bone, or of the slot for Color and Attachment.
    int target = 0;
    std::vector<float> times;
    /// Up to four values per key (one for rotation, two for translation and scale, four for colour).
    std::vector<std::array<float, 4>> values;
    /// The attachment names of Attachment keys; empty hides the attachment.
    std::vector<std::string> names;

    /// The interpolated values at `aTime`.
    std::array<float, 4> ValueAt(float aTime) const;
    /// The index of the last key at or before `aTime`; -1 before the first.
    int KeyAt(float aTime) const;
};

}  // namespace Skeleton
