/*
 * Intersects a local-space ray with the box by clipping it against the three pairs of faces,
 * keeping the latest entry and the earliest exit.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

namespace Engine {

bool BoxCollider::IntersectLocal(const Vector3& aOrigin, const Vector3& aDirection, float& aT, Vector3& aNormal) const {
    const float o[3] = {aOrigin.x - mCenter.x, aOrigin.y - mCenter.y, aOrigin.z - mCenter.z};
    const float d[3] = {aDirection.x, aDirection.y, aDirection.z};
    const float h[3] = {std::abs(mSize.x) / 2, std::abs(mSize.y) / 2, std::abs(mSize.z) / 2};
    float enter = -INFINITY, leave = INFINITY;
    int enterAxis = -1, leaveAxis = -1;
    float enterSign = 0, leaveSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces never crosses them, so it misses or the axis sets no
        // limit; this also avoids dividing by zero.
        if (d[axis] == 0) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float near = (-h[axis] - o[axis]) / d[axis], far = (h[axis] - o[axis]) / d[axis];
        float nearSign = -1, farSign = 1;
        if (near > far) {
            std::swap(near, far);
            std::swap(nearSign, farSign);
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = nearSign;
        }
        if (far < leave) {
            leave = far;
            leaveAxis = axis;
            leaveSign = farSign;
        }
    }
    // A zero direction leaves enterAxis at -1 and counts as a miss.
    if (enter > leave || leave < 0 || enterAxis < 0) return false;
    // From inside, the exit face is reported with its outward normal. For a unit box at the origin
    // and direction +z, starting at z = -2 gives 1.5 and normal -z; starting at the centre gives
    // 0.5 and +z.
    const bool inside = enter < 0;
    aT = inside ? leave : enter;
    const int axis = inside ? leaveAxis : enterAxis;
    const float sign = inside ? leaveSign : enterSign;
    aNormal = {axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    return true;
}

}  // namespace Engine
