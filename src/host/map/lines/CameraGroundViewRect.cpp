/*
 * Casts the corners of an orthographic view along the camera's forward axis onto a level plane and
 * returns the box around the hits.
 */
#include "host/map/lines/CameraGroundViewRect.h"

#include <algorithm>

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

CameraGroundViewRect::CameraGroundViewRect(const std::shared_ptr<Engine::Camera>& aCamera, float aPlaneY)
    : mCamera(aCamera), mPlaneY(aPlaneY) {}

void CameraGroundViewRect::GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) {
    aMin = aMax = Engine::Vector2(0, 0);
    auto camera = mCamera.lock();
    auto owner = camera ? camera->Owner() : nullptr;
    if (!owner) return;
    const auto& t = owner->GetTransform();
    const Engine::Vector3 p = t.Position();
    const Engine::Vector3 r = t.Right();
    const Engine::Vector3 u = t.Up();
    const Engine::Vector3 f = t.Forward();
    const float h = camera->OrthographicSize() + aExtendDist;
    // With size 5, aspect 2 and margin 1, h is 6 and w is 13.
    const float w = h * camera->Aspect() + aExtendDist;
    bool first = true;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            Engine::Vector3 c = p + r * (sx * w) + u * (sy * h);
            // From height 10 with f.y at -0.5 and the plane at 0, k is 20. A level view direction
            // never meets the plane, so the corner stays put.
            const float k = f.y != 0 ? (mPlaneY - c.y) / f.y : 0;
            c = c + f * k;
            // Seeding from the first corner keeps the initial origin out of the box.
            if (first) {
                aMin = aMax = Engine::Vector2(c.x, c.z);
                first = false;
            } else {
                aMin = Engine::Vector2(std::min(aMin.x, c.x), std::min(aMin.y, c.z));
                aMax = Engine::Vector2(std::max(aMax.x, c.x), std::max(aMax.y, c.z));
            }
        }
    }
}

}  // namespace Quorvalin::SlgTerrain
