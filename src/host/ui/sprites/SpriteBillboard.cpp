/*
 * Turns an object about the vertical axis to face a camera and tells its sprite component how the
 * object heads relative to that camera. OnCreated fetches the sprite component once; OnFrame
 * combines it with the current positions of object and camera. The angles are taken in the ground
 * plane, where a Vector2 holds world x and z.
 */
#include "host/ui/sprites/SpriteBillboard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Quaternion.h"
#include "host/core/log/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SpriteAsset {

float SpriteBillboard::SignedAngle(const Engine::Vector2& a, const Engine::Vector2& b) {
    const double lengths = std::sqrt((static_cast<double>(a.x) * a.x + static_cast<double>(a.y) * a.y) *
                                     (static_cast<double>(b.x) * b.x + static_cast<double>(b.y) * b.y));
    if (lengths < 1e-15) return 0;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then give
    // NaN.
    const double cosine =
        std::clamp((static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / lengths, -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180 / std::numbers::pi;
    return static_cast<float>(a.x * b.y - a.y * b.x >= 0 ? degrees : -degrees);
}

void SpriteBillboard::OnCreated() {
    auto owner = Owner();
    mSpriteAsset = owner ? owner->Get<SpriteAssetBase>() : nullptr;
    if (!mSpriteAsset) Log::Warn("Can't find SpriteRenderRenderer in Object {0}!", Name());
}

void SpriteBillboard::OnFrame() {
    if (!mSpriteAsset || !mLookAtCamera || mLookAtCamera->IsDestroyed()) return;
    auto* transform = GetTransform();
    auto* cameraTransform = mLookAtCamera->GetTransform();
    if (!transform || !cameraTransform) return;
    const Engine::Vector3 object = transform->Position(), camera = cameraTransform->Position();
    const Engine::Vector2 c(camera.x - object.x, camera.z - object.z);
    // A camera straight above or below gives no direction to face, so the last rotation stays.
    if (c.x != 0 || c.y != 0) transform->Rotation(Engine::Quaternion::LookRotation(Engine::Vector3(c.x, 0, c.y)));
    // Both angles start at AxisZ, so their difference is the heading relative to the camera. With
    // AxisZ (0, 1), forward (1, 0) and c (0, 1) give -90 degrees and Direction (1, 0); heading
    // straight at the camera gives (0, -1).
    const float theta = (SignedAngle(AxisZ, mForward) - SignedAngle(AxisZ, c)) * std::numbers::pi_v<float> / 180;
    mSpriteAsset->Direction(Engine::Vector2(-std::sin(theta), -std::cos(theta)));
}

}  // namespace Quorvalin::Framework::SpriteAsset
