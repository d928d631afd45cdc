/*
 * Resets a bone's local pose and composes it with its parent's world transform.
 */
#include "platform/skeleton/Bone.h"

#include <cmath>
#include <numbers>

namespace Skeleton {

void Bone::SetToSetupPose() {
    x = mData.x;
    y = mData.y;
    rotation = mData.rotation;
    scaleX = mData.scaleX;
    scaleY = mData.scaleY;
}

// The parent's world transform must already be current, since it is read and not recomputed. A
// child at x = 2 under a parent at (3, 0) rotated 90 degrees lands at (3, 2).
void Bone::UpdateWorld(const Bone* aParent, float aPa, float aPb, float aPc, float aPd, float aPx, float aPy) {
    if (aParent) {
        aPa = aParent->a, aPb = aParent->b, aPc = aParent->c, aPd = aParent->d;
        aPx = aParent->worldX, aPy = aParent->worldY;
    }
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float la = std::cos(radians) * scaleX, lb = -std::sin(radians) * scaleY;
    const float lc = std::sin(radians) * scaleX, ld = std::cos(radians) * scaleY;
    a = aPa * la + aPb * lc;
    b = aPa * lb + aPb * ld;
    c = aPc * la + aPd * lc;
    d = aPc * lb + aPd * ld;
    worldX = aPa * x + aPb * y + aPx;
    worldY = aPc * x + aPd * y + aPy;
}

}  // namespace Skeleton
