/*
 * Finds the key at a given time by binary search and blends linearly towards the next one, so
 * times must be ascending and as long as values.
 */
#include "platform/skeleton/Timeline.h"

#include <algorithm>

namespace Skeleton {

int Timeline::KeyAt(float aTime) const {
    auto it = std::upper_bound(times.begin(), times.end(), aTime);
    return static_cast<int>(it - times.begin()) - 1;
}

std::array<float, 4> Timeline::ValueAt(float aTime) const {
    if (values.empty()) return {};
    const int key = KeyAt(aTime);
    if (key < 0) return values.front();
    if (key + 1 >= static_cast<int>(values.size())) return values.back();
    const float t0 = times[key], t1 = times[key + 1];
    // With keys at 1 and 3, a time of 1.5 gives f = 0.25.
    const float f = t1 > t0 ? (aTime - t0) / (t1 - t0) : 0;
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = values[key][i] + (values[key + 1][i] - values[key][i]) * f;
    return out;
}

}  // namespace Skeleton
