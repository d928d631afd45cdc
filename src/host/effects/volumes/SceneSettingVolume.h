#pragma once

#include "base/Vector3.h"
#include "host/effects/volumes/Setting.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Public {

/// A box of scene fog, centred on its object's world position (not rotated or scaled with it). It
/// counts fully inside the box and fades out linearly over blendingDistance around it. It joins the
/// blend (SceneSettingManager) while enabled. Main thread only.
class SceneSettingVolume : public Engine::Component {
public:
    /// The editor's outline colour.
    static inline Engine::Color boundColor{0.6f, 0.6f, 0.6f, 1};
    Setting setting;
    /// Width of the fade-out band around the box, 0 or more.
    float blendingDistance = 0;
    /// 0 to 1.
    float weight = 1;
    /// Edge lengths of the box.
    Engine::Vector3 size{1, 1, 1};

    /// How far past half of `size` the offset reaches, in blending distances.
    float DistancePercent(float offset, float size) const;
    /// Whether `pos` counts, by X and Z only; `aFactor` is 1 inside, falling to 0 at the band's edge.
    bool ContainsXZ(const Engine::Vector3& pos, float& aFactor) const;
    /// The same on all three axes.
    bool Contains(const Engine::Vector3& pos, float& aFactor) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool Test(const Engine::Vector3& aPos, bool aY, float& aFactor) const;
};

}  // namespace Quorvalin::Public
