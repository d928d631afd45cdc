/*
 * Evaluates a keyframe curve at a given time and builds two simple kinds of curve. Evaluate finds
 * the two keys around the time and blends their values and tangents; outside the keys it holds the
 * end values. Keys may be in any order, but unsorted ones cost a copy and a sort on each
 * evaluation.
 */
#include "platform/engine/animation/AnimationCurve.h"

#include <algorithm>

namespace Engine {

float AnimationCurve::Evaluate(float aTime) const {
    if (Keys.empty()) return 0;
    const std::vector<Keyframe>* keys = &Keys;
    std::vector<Keyframe> sorted;
    if (!std::is_sorted(Keys.begin(), Keys.end(),
                        [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; })) {
        sorted = Keys;
        // The stable sort keeps keys of equal time in their given order, which decides the value
        // on each side of a jump.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
        keys = &sorted;
    }
    if (aTime <= keys->front().Time) return keys->front().Value;
    if (aTime >= keys->back().Time) return keys->back().Value;
    // The checks above leave a time strictly between the first and last key, so the first later
    // key exists and has one before it.
    auto next =
        std::upper_bound(keys->begin(), keys->end(), aTime, [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.Time - a.Time;
    if (span <= 0) return b.Value;
    // Cubic Hermite on the unit interval.
    const float t = (aTime - a.Time) / span;
    // Tangents are slopes per second while t runs from 0 to 1, hence the factor span. Keys (0, 0)
    // and (2, 6) with slopes 3 give at 1 second: t = 0.5, 0.75 + 3 - 0.75 = 3, on the straight
    // line.
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

// Looks at every key because they may be unsorted. Starting from 0, it never returns a negative
// time.
float AnimationCurve::Duration() const {
    float last = 0;
    for (const auto& k : Keys) last = std::max(last, k.Time);
    return last;
}

AnimationCurve AnimationCurve::Linear(float aTimeStart, float aValueStart, float aTimeEnd, float aValueEnd) {
    const float span = aTimeEnd - aTimeStart;
    const float slope = span != 0 ? (aValueEnd - aValueStart) / span : 0;
    AnimationCurve curve;
    curve.Keys = {{aTimeStart, aValueStart, slope, slope}, {aTimeEnd, aValueEnd, slope, slope}};
    return curve;
}

AnimationCurve AnimationCurve::Constant(float aValue) {
    AnimationCurve curve;
    // One key is enough, since Evaluate holds its value both before and after it.
    curve.Keys = {{0, aValue, 0, 0}};
    return curve;
}

}  // namespace Engine
