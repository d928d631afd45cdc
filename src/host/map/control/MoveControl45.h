#pragma once

#include <memory>

#include "base/Delegate.h"
#include "base/Event.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "host/map/control/IInputControl.h"
#include "host/map/control/InputControl.h"
#include "host/map/control/MoveControlSetting.h"
#include "platform/engine/render/Camera.h"

namespace Quorvalin::SlgTerrain {

/// Moves the orthographic map camera, which looks down at the ground turned 45 degrees about the
/// vertical axis: pans with the finger (the point under it stays under it), zooms by pinch, right
/// button or wheel, glides on after a fling, and keeps the camera's look-at point inside the terrain
/// rectangle. Driven by the gestures of the bound input. Main thread only.
class MoveControl45 : public Engine::Object {
public:
    static constexpr float HALF_SQRT2 = 0.70710677f;

    /// Handlers of the glide events, given the camera position.
    using OnMoveStartEvent = Engine::Delegate<void(Engine::Vector3)>;
    using OnMoveEndEvent = Engine::Delegate<void(Engine::Vector3)>;

    MoveControl45();
    ~MoveControl45() override;

    /// Binds the input and the camera; `aTerrainRect` (world x, z) is where the look-at point on the
    /// ground y = `aTerrainZ` may go.
    void Init(const std::shared_ptr<MoveControlSetting>& aSetting, const std::shared_ptr<InputControl>& aInputCtrl,
              const std::shared_ptr<Engine::Camera>& aCamera, const Engine::Rect& aTerrainRect, float aTerrainZ);
    QV_NO_SCRIPT void Init(const std::shared_ptr<MoveControlSetting>& aSetting,
                           const std::shared_ptr<IInputControl>& aInputCtrl,
                           const std::shared_ptr<Engine::Camera>& aCamera, const Engine::Rect& aTerrainRect,
                           float aTerrainZ);
    /// Lets go of the input; `Init` may bind again.
    void Disable();
    /// Disable, then empties both move events.
    void Dispose();

    void OnTouchBegan(Engine::Vector2 startPos);
    void OnTouchMoved(Engine::Vector2 curPos);
    /// Slows the pan speed while the finger rests.
    void OnTouchStationary();
    void OnTouchEnded(Engine::Vector2 startPos, Engine::Vector2 endPos, float moveDuration);
    void OnScrolling(float delt);
    void OnZoomBegan(Engine::Vector2 p1, Engine::Vector2 p2);
    void OnZooming(Engine::Vector2 p1, Engine::Vector2 p2);
    /// Moves the camera so that its forward ray meets the ground at (aX, aZ), within the rectangle.
    void LookAtPos(float aX, float aZ);

    /// A glide started or ended, with the camera position.
    Engine::Event<Engine::Vector3> mMoveStartEvent;
    Engine::Event<Engine::Vector3> mMoveEndEvent;

    /// The filtered pan velocity, world x and z units a second.
    QV_PROPERTY Engine::Vector2 Speed() const { return mSpeed; }
    QV_PROPERTY bool InertiaMoving() const { return mInertiaMoving; }

private:
    Engine::Vector2 ScreenPixelsDisplacementToWorld(const Engine::Vector2& aDisplacement) const;
    Engine::Vector3 GroundPoint() const;
    void MoveCamera(const Engine::Vector3& aPosition);
    void StartInertiaMove();
    void StopInertiaMove(const Engine::Vector3& aPosition);
    void OnInertiaTick();
    void Subscribe(IInputControl& aInput, bool aAdd);
    Engine::Vector3 CameraPosition() const;

    std::weak_ptr<IInputControl> mInputCtrl;
    std::shared_ptr<MoveControlSetting> mSetting;
    std::weak_ptr<Engine::Camera> mCamera;
    Engine::Vector3 mCameraPosWhenTouchBegan;
    float mCameraSizeWhenTouchBegan = 0;
    Engine::Vector2 mTouchStartPos;
    Engine::Vector2 mLastMove;
    Engine::Vector2 mSpeed;
    Engine::Vector2 mSpeedDir;
    float mSpeedMargin = 0;
    float mNegAcc = 0;
    bool mInertiaMoving = false;
    float mTerrainZ = 0;
    Engine::Rect mTerrainRect;
    Engine::Rect mCameraMoveRect;
    Engine::Vector2 mTouchP1;
    Engine::Vector2 mTouchP2;
};

}  // namespace Quorvalin::SlgTerrain
