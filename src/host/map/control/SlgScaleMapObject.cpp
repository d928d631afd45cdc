/*
 * Recomputes the scale once a frame, in the normal or the late step as useLateUpdate selects.
 */
#include "host/map/control/SlgScaleMapObject.h"

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

void SlgScaleMapObject::OnFrame() {
    if (!useLateUpdate) UpdateScale();
}

void SlgScaleMapObject::OnLateFrame() {
    if (useLateUpdate) UpdateScale();
}

void SlgScaleMapObject::UpdateScale() {
    auto owner = Owner();
    // A minScale of 0 would divide by zero in the threshold below.
    if (!camera || !owner || minScale == 0) return;
    const float s = camera->OrthographicSize();
    if (s > baseCameSize / minScale) {
        // With the defaults the threshold is 20: size 30 gives 1.5, and just above 20 the scale is
        // about 1, so it does not jump.
        const float k = s / baseCameSize * minScale;
        objectScale = Engine::Vector3(k, k, k);
        owner->GetTransform().LocalScale(objectScale);
    } else if (ResetsBelowThreshold()) {
        objectScale = Engine::Vector3(1, 1, 1);
        owner->GetTransform().LocalScale(objectScale);
    }
}

}  // namespace Quorvalin::SlgTerrain
