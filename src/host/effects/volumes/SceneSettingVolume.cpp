/*
 * Rates how strongly a point lies in an axis-aligned box by turning each axis's overshoot into a
 * share of the fade band, and joins or leaves the manager's list as the component is enabled or
 * disabled.
 */
#include "host/effects/volumes/SceneSettingVolume.h"

#include <algorithm>
#include <cmath>

#include "host/effects/volumes/SceneSettingManager.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Public {

float SceneSettingVolume::DistancePercent(float offset, float aSize) const {
    // With aSize 10, blendingDistance 4 and offset 7 this is (7 - 5) / 4 = 0.5; the tiny floor
    // avoids dividing by 0 when there is no band.
    return std::max(0.0f, std::fabs(offset) - aSize / 2) / std::max(blendingDistance, 0.00001f);
}

bool SceneSettingVolume::Test(const Engine::Vector3& aPos, bool aY, float& aFactor) const {
    auto* transform = GetTransform();
    const Engine::Vector3 c = transform ? transform->Position() : Engine::Vector3{};
    // The worst axis decides, so overshoots don't add up at corners: 0.5 on X and 0.25 on Z give a
    // factor of 0.5.
    float f = std::max(DistancePercent(aPos.x - c.x, size.x), DistancePercent(aPos.z - c.z, size.z));
    if (aY) f = std::max(f, DistancePercent(aPos.y - c.y, size.y));
    aFactor = 1 - f;
    return aFactor > 0;
}

bool SceneSettingVolume::ContainsXZ(const Engine::Vector3& pos, float& aFactor) const {
    return Test(pos, false, aFactor);
}

bool SceneSettingVolume::Contains(const Engine::Vector3& pos, float& aFactor) const { return Test(pos, true, aFactor); }

void SceneSettingVolume::OnEnabled() { SceneSettingManager::Register(*this); }
void SceneSettingVolume::OnDisabled() { SceneSettingManager::Unregister(*this); }

}  // namespace Quorvalin::Public
