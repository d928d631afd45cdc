/*
 * Comparisons for the math tests that tolerate rounding and print both sides when they fail.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "base/Quaternion.h"
#include "base/Vector3.h"
#include "base/Vector4.h"

namespace Engine {

inline testing::AssertionResult Near(const Vector3& aActual, const Vector3& aExpected, float aTolerance = 1e-5f) {
    // The length of the difference is limited, so errors on several axes count together.
    if ((aActual - aExpected).magnitude() <= aTolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << aActual.ToString("F6") << " is not " << aExpected.ToString("F6");
}

inline testing::AssertionResult Near(const Vector4& aActual, const Vector4& aExpected, float aTolerance = 1e-5f) {
    if ((aActual - aExpected).magnitude() <= aTolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << aActual.ToString("F6") << " is not " << aExpected.ToString("F6");
}

/// The same rotation: q and -q turn every vector alike.
inline testing::AssertionResult SameRotation(const Quaternion& aActual, const Quaternion& aExpected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and fabs
    // makes both signs count. This limit lets rotations up to about half a degree apart pass.
    if (std::fabs(Quaternion::Dot(aActual, aExpected)) > 1 - 1e-5f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << aActual.ToString() << " is not " << aExpected.ToString();
}

}  // namespace Engine
