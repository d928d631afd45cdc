#pragma once

#include <memory>

#include "base/Vector2.h"
#include "host/ui/sprites/SpriteAssetBase.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::SpriteAsset {

/// Turns a sprite object in a 3D view to face a camera about the vertical axis, and feeds the
/// sprite's Direction with the object's heading as seen from that camera. Main thread.
class SpriteBillboard : public Engine::Component {
public:
    /// The heading of the object in the ground plane (x, z).
    void SetDirection(const Engine::Vector2& aForward) { mForward = aForward; }
    /// The camera to face; null stops the turning.
    QV_PROPERTY std::shared_ptr<Engine::Camera> LookAtCamera() const { return mLookAtCamera; }
    QV_PROPERTY void LookAtCamera(const std::shared_ptr<Engine::Camera>& aCamera) { mLookAtCamera = aCamera; }

    /// The ground plane's reference axis. Default (0, 1).
    Engine::Vector2 AxisZ{0, 1};

    /// The angle from `a` to `b` in degrees, positive counter-clockwise; 0 for a zero vector.
    static float SignedAngle(const Engine::Vector2& a, const Engine::Vector2& b);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    std::shared_ptr<Engine::Camera> mLookAtCamera;
    std::shared_ptr<SpriteAssetBase> mSpriteAsset;
    Engine::Vector2 mForward;
};

}  // namespace Quorvalin::Framework::SpriteAsset
