/*
 * Turns input gestures into camera movement. Init subscribes the handlers; the start of a pan or
 * pinch records the camera, and later events compute their result from that record rather than
 * from the previous frame, so errors do not add up. Pans, pinches, glides and LookAtPos all go
 * through MoveCamera, the one place that writes and clamps the position. A fast enough release
 * adds a tick handler that carries the camera on until its speed is used up or a new touch stops
 * it. Input and camera are held weakly, so they are locked at each use.
 */
#include "host/map/control/MoveControl45.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "host/map/terrain/Log.h"
#include "host/map/terrain/MathUtil.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::SlgTerrain {
namespace {
// Share of the gap to the newest speed sample that one move event closes. Starting from 0 with
// steady samples of 10, the speed goes 2, 3.6, 4.88, so one jerky event cannot set the glide speed
// alone.
constexpr float kSpeedFilterRate = 0.2f;

std::string Text(const Engine::Vector2& aValue) { return fmt::format("({:.2f}, {:.2f})", aValue.x, aValue.y); }

}  // namespace

MoveControl45::MoveControl45() = default;
// The handlers are bound to this object, so the input has to let go of them before it is gone.
MoveControl45::~MoveControl45() { Disable(); }

void MoveControl45::Init(const std::shared_ptr<MoveControlSetting>& aSetting,
                         const std::shared_ptr<InputControl>& aInputCtrl,
                         const std::shared_ptr<Engine::Camera>& aCamera, const Engine::Rect& aTerrainRect,
                         float aTerrainZ) {
    // The cast selects the interface overload; without it this overload would call itself
    // endlessly.
    Init(aSetting, std::static_pointer_cast<IInputControl>(aInputCtrl), aCamera, aTerrainRect, aTerrainZ);
}

void MoveControl45::Init(const std::shared_ptr<MoveControlSetting>& aSetting,
                         const std::shared_ptr<IInputControl>& aInputCtrl,
                         const std::shared_ptr<Engine::Camera>& aCamera, const Engine::Rect& aTerrainRect,
                         float aTerrainZ) {
    // The previous input is released first, so a second Init does not leave the old subscription
    // active.
    Disable();
    // The gesture handlers use mSetting without a null check, so Init has to run before them; a
    // null setting is replaced by the defaults.
    mSetting = aSetting ? aSetting : std::make_shared<MoveControlSetting>();
    mInputCtrl = aInputCtrl;
    mCamera = aCamera;
    mTerrainRect = aTerrainRect;
    mTerrainZ = aTerrainZ;
    if (aInputCtrl) Subscribe(*aInputCtrl, true);
}

void MoveControl45::Subscribe(IInputControl& aInput, bool aAdd) {
    // The delegates are built anew for adding and for removing, so removal relies on two delegates
    // with the same object and method comparing equal. A new gesture needs a line in both
    // branches.
    const auto began = OnTouchBeganHandler::Bind(this, &MoveControl45::OnTouchBegan);
    const auto moved = OnTouchMovedHandler::Bind(this, &MoveControl45::OnTouchMoved);
    const auto ended = OnTouchEndedHandler::Bind(this, &MoveControl45::OnTouchEnded);
    const auto scrolling = OnScrollingHandler::Bind(this, &MoveControl45::OnScrolling);
    const auto zoomBegan = OnZoomBeganHandler::Bind(this, &MoveControl45::OnZoomBegan);
    const auto zooming = OnZoomingHandler::Bind(this, &MoveControl45::OnZooming);
    if (aAdd) {
        aInput.AddOnTouchBegan(began);
        aInput.AddOnTouchMoved(moved);
        aInput.AddOnTouchEnded(ended);
        aInput.AddOnScrolling(scrolling);
        aInput.AddOnZoomBegan(zoomBegan);
        aInput.AddOnZooming(zooming);
    } else {
        aInput.RemoveOnTouchBegan(began);
        aInput.RemoveOnTouchMoved(moved);
        aInput.RemoveOnTouchEnded(ended);
        aInput.RemoveOnScrolling(scrolling);
        aInput.RemoveOnZoomBegan(zoomBegan);
        aInput.RemoveOnZooming(zooming);
    }
}

void MoveControl45::Disable() {
    auto input = mInputCtrl.lock();
    // Clearing the pointer first makes a second Disable return at once.
    mInputCtrl.reset();
    if (!input) return;
    // The tick handler is not part of Subscribe, since it is attached only while a glide runs.
    if (mInertiaMoving) input->RemoveOnTick(OnTickHandler::Bind(this, &MoveControl45::OnInertiaTick));
    Subscribe(*input, false);
}

void MoveControl45::Dispose() {
    Disable();
    mMoveStartEvent.Clear();
    mMoveEndEvent.Clear();
}

Engine::Vector3 MoveControl45::CameraPosition() const {
    auto camera = mCamera.lock();
    auto owner = camera ? camera->Owner() : nullptr;
    // Without a camera or its owner this is the origin; MoveCamera then does nothing, so that
    // value is not written anywhere.
    return owner ? owner->GetTransform().Position() : Engine::Vector3();
}

Engine::Vector2 MoveControl45::ScreenPixelsDisplacementToWorld(const Engine::Vector2& aDisplacement) const {
    auto camera = mCamera.lock();
    if (!camera) return {};
    // A camera reporting no pixels counts as one pixel wide, which avoids dividing by zero.
    const float w = static_cast<float>(std::max(camera->PixelWidth(), 1));
    const float h = static_cast<float>(std::max(camera->PixelHeight(), 1));
    const float s = camera->OrthographicSize();
    // The orthographic size is half the visible height, so the visible width is 2 * s * aspect. At
    // 1000 pixels, s = 5 and aspect 2, a drag of 100 pixels right is 2 world units; HALF_SQRT2
    // splits it into 1.41 along x and 1.41 along z.
    const float wx = aDisplacement.x / w * (2 * s * camera->Aspect()) * HALF_SQRT2;
    // The vertical part is not reduced by HALF_SQRT2: a drag worth 1 unit on screen moves x and z
    // by 1 each, 1.41 along the ground. That matches ground foreshortened by a view tilted 45
    // degrees.
    const float wy = aDisplacement.y / h * (2 * s);
    // The signs move the camera against the finger, so the ground appears to follow it.
    return {-wx - wy, wx - wy};
}

void MoveControl45::OnTouchBegan(Engine::Vector2 startPos) {
    mCameraPosWhenTouchBegan = CameraPosition();
    mTouchStartPos = startPos;
    // mLastMove is measured from the touch start, so it has to restart with it; otherwise the
    // first speed sample would include the previous pan.
    mLastMove = Engine::Vector2();
    mSpeed = Engine::Vector2();
    // A new touch catches a running glide; without one this call does nothing.
    StopInertiaMove(mCameraPosWhenTouchBegan);
}

void MoveControl45::OnTouchMoved(Engine::Vector2 curPos) {
    // v is the whole displacement since the touch began, not the step since the last event.
    const Engine::Vector2 v = ScreenPixelsDisplacementToWorld(curPos - mTouchStartPos);
    // The sample is this event's step over the frame time: 0.5 units in 0.02 s is 25, which raises
    // a speed of 0 to 5.
    const float dt = Engine::Time::DeltaTime();
    // A frame of no time carries no speed: dividing by it would turn the speed into infinity or NaN.
    if (dt > 0) mSpeed += ((v - mLastMove) / dt - mSpeed) * kSpeedFilterRate;
    // Updated even in a frame of no time, so that its movement does not inflate the next sample.
    mLastMove = v;
    MoveCamera(Engine::Vector3(mCameraPosWhenTouchBegan.x + v.x, mCameraPosWhenTouchBegan.y,
                               mCameraPosWhenTouchBegan.z + v.y));
}

// Each call keeps 80 percent: 10 becomes 8, then 6.4. A finger that rests before lifting can thus
// fall below the glide threshold.
void MoveControl45::OnTouchStationary() { mSpeed *= 0.8f; }

void MoveControl45::OnTouchEnded(Engine::Vector2 startPos, Engine::Vector2 endPos, float moveDuration) {
    (void)startPos;
    (void)endPos;
    (void)moveDuration;
    Log::Debug(fmt::format("OnTouchEnded speed:{} ", Text(mSpeed)));
    // The release adds no sample of its own; the speed left by the move events decides.
    if (mSpeed.magnitude() > mSetting->InertiaMoveThreshold) StartInertiaMove();
}

void MoveControl45::StartInertiaMove() {
    if (mInertiaMoving) {
        Log::Warn("already started inerria move");
        return;
    }
    const float speed = mSpeed.magnitude();
    mSpeedMargin = speed;
    // Speed and direction are kept apart so that the glide brakes along a straight line and its
    // end is a simple test on mSpeedMargin. A speed near zero gets no direction, which avoids
    // dividing by it.
    mSpeedDir = speed > 1e-5f ? mSpeed / speed : Engine::Vector2();
    mInertiaMoving = true;
    // A copy, because each tick raises the deceleration and the shared setting must keep its
    // starting value.
    mNegAcc = mSetting->NegAcc;
    if (auto input = mInputCtrl.lock()) input->AddOnTick(OnTickHandler::Bind(this, &MoveControl45::OnInertiaTick));
    mMoveStartEvent.Raise(CameraPosition());
}

// Moves with the speed from before this tick's braking, then updates speed and deceleration in
// that order. With speed 10, deceleration 4, Acc2 2 and ticks of 0.5 s, the first tick moves 5
// units and leaves 8 and 5; the second moves 4 and leaves 5.5 and 6. If NegAcc and Acc2 are both 0
// the speed does not fall, and the glide runs until a touch stops it.
void MoveControl45::OnInertiaTick() {
    const float dt = Engine::Time::DeltaTime();
    const Engine::Vector3 position = CameraPosition();
    const float x = position.x + mSpeedMargin * dt * mSpeedDir.x;
    const float z = position.z + mSpeedMargin * dt * mSpeedDir.y;
    mSpeedMargin -= mNegAcc * dt;
    mNegAcc += mSetting->Acc2 * dt;
    const Engine::Vector3 next(x, position.y, z);
    MoveCamera(next);
    if (mSpeedMargin <= 0) StopInertiaMove(next);
}

void MoveControl45::StopInertiaMove(const Engine::Vector3& aPosition) {
    // Callers need not check for a glide first, and the end event is raised only for one that was
    // started.
    if (!mInertiaMoving) return;
    // The flag is cleared before the event, so a listener that asks InertiaMoving already gets
    // false.
    mInertiaMoving = false;
    if (auto input = mInputCtrl.lock()) input->RemoveOnTick(OnTickHandler::Bind(this, &MoveControl45::OnInertiaTick));
    mMoveEndEvent.Raise(aPosition);
}

void MoveControl45::OnScrolling(float delt) {
    auto camera = mCamera.lock();
    if (!camera) return;
    // MinCameraSize must not exceed MaxCameraSize: std::clamp requires it, here and in OnZooming.
    camera->OrthographicSize(std::clamp(camera->OrthographicSize() + mSetting->ScrollSpeed * delt,
                                        mSetting->MinCameraSize, mSetting->MaxCameraSize));
}

void MoveControl45::OnZoomBegan(Engine::Vector2 p1, Engine::Vector2 p2) {
    mTouchP1 = p1;
    mTouchP2 = p2;
    // Pan and pinch share this field, so the gesture that began last sets the base for both.
    mCameraPosWhenTouchBegan = CameraPosition();
    auto camera = mCamera.lock();
    mCameraSizeWhenTouchBegan = camera ? camera->OrthographicSize() : 0;
    Log::Debug(fmt::format("Zoom began {} {}", Text(p1), Text(p2)));
}

void MoveControl45::OnZooming(Engine::Vector2 p1, Engine::Vector2 p2) {
    auto camera = mCamera.lock();
    if (!camera) return;
    const float t1 = (p1 - mTouchP1).magnitude();
    const float t = t1 + (p2 - mTouchP2).magnitude();
    // When neither finger has moved there is nothing to zoom, and the weight t1 / t below would be
    // 0 / 0.
    if (t <= std::numeric_limits<float>::denorm_min()) return;
    const float startSize = mCameraSizeWhenTouchBegan;
    // The size follows the inverse ratio of the finger distances: from 200 to 400 pixels apart, a
    // start size of 10 becomes 5, zooming in. Counting the distance as at least 1 pixel covers
    // fingers that meet.
    const float size = std::clamp((mTouchP1 - mTouchP2).magnitude() / std::max((p1 - p2).magnitude(), 1.0f) * startSize,
                                  mSetting->MinCameraSize, mSetting->MaxCameraSize);
    camera->OrthographicSize(size);
    const float w = t1 / t;
    // The anchor leans toward the finger that moved less. If only the first finger moves, w is 1
    // and the anchor is the second finger's starting point, which stays in place on screen.
    const Engine::Vector2 anchor = mTouchP1 * (1 - w) + mTouchP2 * w;
    // Measured from the screen centre, -0.5 to 0.5, since a zoom about the centre needs no shift.
    const float u = anchor.x / static_cast<float>(std::max(camera->PixelWidth(), 1)) - 0.5f;
    const float v = anchor.y / static_cast<float>(std::max(camera->PixelHeight(), 1)) - 0.5f;
    // The same conversion as for a pan, applied to the change in visible size. With u = 0.25,
    // aspect 2 and a size going from 10 to 5, the camera shifts 5 units toward the anchor. The
    // clamped size is used, so at a zoom limit the camera does not drift on.
    const float ax = u * ((size - startSize) * 2 * camera->Aspect()) * HALF_SQRT2;
    const float ay = v * ((size - startSize) * 2);
    MoveCamera(Engine::Vector3(mCameraPosWhenTouchBegan.x + (-ax - ay), mCameraPosWhenTouchBegan.y,
                               mCameraPosWhenTouchBegan.z + (ax - ay)));
}

Engine::Vector3 MoveControl45::GroundPoint() const {
    auto camera = mCamera.lock();
    auto owner = camera ? camera->Owner() : nullptr;
    if (!owner) return {};
    const auto& t = owner->GetTransform();
    const Engine::Vector3 start = t.Position();
    const Engine::Vector3 direction = t.Forward();
    // A camera looking along the ground never meets it: its own position stands in for the point.
    if (direction.y == 0) return Engine::Vector3(start.x, mTerrainZ, start.z);
    return MathUtil::IntersectRayWithXZPlane(start, direction, mTerrainZ);
}

void MoveControl45::MoveCamera(const Engine::Vector3& aPosition) {
    auto camera = mCamera.lock();
    auto owner = camera ? camera->Owner() : nullptr;
    if (!owner) return;
    // The terrain's matrix cache is refreshed before the move, while the camera is still at its
    // old position.
    if (auto terrain = TerrainMgr::instance) terrain->Render()->UpdateMatrixCache();
    const Engine::Vector3 position = owner->GetTransform().Position();
    const Engine::Vector3 g = GroundPoint();
    // The terrain rectangle limits the look-at point, so it is shifted by the offset from that
    // point to the camera. If the camera stands at z = -10 and looks at z = 0, terrain from 0 to
    // 100 allows the camera -10 to 90. The offset depends on height and rotation and is worked out
    // again for each move.
    mCameraMoveRect = Engine::Rect(mTerrainRect.x + (position.x - g.x), mTerrainRect.y + (position.z - g.z),
                                   mTerrainRect.width, mTerrainRect.height);
    // NaN fails both comparisons of a clamp; it never reaches the camera.
    const float x = std::isnan(aPosition.x) ? position.x : aPosition.x;
    const float z = std::isnan(aPosition.z) ? position.z : aPosition.z;
    // The height stays as it is; aPosition.y is ignored.
    owner->GetTransform().Position(
        Engine::Vector3(std::clamp(x, mCameraMoveRect.x, mCameraMoveRect.x + mCameraMoveRect.width), position.y,
                        std::clamp(z, mCameraMoveRect.y, mCameraMoveRect.y + mCameraMoveRect.height)));
}

void MoveControl45::LookAtPos(float aX, float aZ) {
    const Engine::Vector3 position = CameraPosition();
    const Engine::Vector3 g = GroundPoint();
    // Moving without turning keeps the offset between camera and look-at point: a camera at x = 3
    // looking at 8 has to go to 15 to look at 20.
    MoveCamera(Engine::Vector3(position.x - g.x + aX, position.y, position.z - g.z + aZ));
}

}  // namespace Quorvalin::SlgTerrain
