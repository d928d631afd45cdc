// Map gestures pushed through SDL move the 45-degree camera: pan, fling, pinch, wheel; the UI test;
// and sprite triggers on real overlaps.
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include <cmath>

#include "base/Quaternion.h"
#include "canvas/CanvasFixture.h"
#include "host/map/control/InputControl.h"
#include "host/map/control/MapObjectMoveCtrl.h"
#include "host/map/control/MoveControl45.h"
#include "host/map/control/SpriteColliderTools.h"
#include "host/map/control/SpriteTriggerListener.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/physics/CapsuleCollider2D.h"
#include "platform/engine/physics/CircleCollider2D.h"
#include "platform/engine/physics/RigidBody2D.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Drives a MoveControl45 the way a player would: events go into SDL's queue, Settle or Frames runs
// the frames that read them, and the test then looks at the camera. Many expectations are ground
// points, since a gesture is judged by what lies under the pointer and not by where the camera
// stands.
class MapControlTest : public Engine::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // Pitched 45 degrees down and turned 45 degrees about the vertical: the map camera.
        auto object = std::make_shared<Engine::SceneObject>("map camera");
        object->GetTransform().Rotation(Engine::Quaternion::Euler(45, 45, 0));
        object->GetTransform().Position(Vector3(0, 20, 0));
        mCamera = object->Add<Engine::Camera>();
        mCamera->Orthographic(true);
        mCamera->OrthographicSize(5);
        mInput = std::make_shared<Engine::SceneObject>("map input")->Add<InputControl>();
        mSetting = std::make_shared<MoveControlSetting>();
        mControl = std::make_shared<MoveControl45>();
        // The rectangle is x, y, width and height, so it runs from -100 to 100 on both ground
        // axes. Some tests call Init again to swap the rectangle or the input.
        mControl->Init(mSetting, mInput, mCamera, Engine::Rect(-100, -100, 200, 200), 0);
    }
    // mTouchUi and the touch flag are static and would carry over into the next test. One test's
    // mTouchUi captures a local by reference, which is gone by the time this runs, so it has to be
    // cleared before another frame asks it.
    void TearDown() override {
        mControl->Dispose();
        InputControl::mTouchUi = nullptr;
        Engine::Input::TouchSupported(false);
        CanvasTest::TearDown();
    }
    Vector3 CameraAt() const { return mCamera->Owner()->GetTransform().Position(); }
    // The ground point (y = 0) seen at screen pixel (x, y).
    Vector2 GroundUnder(float aX, float aY) const {
        const Vector3 w = mCamera->ScreenToWorldPoint(Vector3(aX, aY, 0));
        const Vector3 f = mCamera->Owner()->GetTransform().Forward();
        // An orthographic camera sees every pixel along the same direction, its forward. Going
        // -w.y / f.y along it brings the height to 0: with w.y = 20 and f.y = -0.5 that is 40
        // units, and 20 - 0.5 * 40 = 0. The camera must not look level, as f.y would then be 0.
        const Vector3 g = w + f * (-w.y / f.y);
        return {g.x, g.z};
    }
    static void ExpectNear(const Vector2& aActual, const Vector2& aExpected, const char* aWhat) {
        EXPECT_NEAR(aActual.x, aExpected.x, 0.02f) << aWhat;
        EXPECT_NEAR(aActual.y, aExpected.y, 0.02f) << aWhat;
    }
    // SDL copies the event into its queue, so the wheel turns only when a later frame reads it.
    // The normal direction keeps the sign of aY as given.
    static void PushWheel(int aY) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = aY;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    }

    std::shared_ptr<Engine::Camera> mCamera;
    std::shared_ptr<InputControl> mInput;
    std::shared_ptr<MoveControlSetting> mSetting;
    std::shared_ptr<MoveControl45> mControl;
};

TEST_F(MapControlTest, AMouseDragKeepsTheGroundPointUnderThePointer) {
    Settle();
    // Taken before the press, because the drag moves the camera and with it the ground point of
    // every pixel.
    const Vector2 grabbed = GroundUnder(80, 60);
    PushMouseMove(80, 60);
    PushMouseButton(true, 80, 60);
    Settle();
    for (int step = 1; step <= 5; ++step) {
        // Five steps of (6, -4) pixels lead from (80, 60) to (110, 40), the pixel checked below.
        PushMouseMove(80 + 6.0f * step, 60 - 4.0f * step);
        Settle();
    }
    ExpectNear(GroundUnder(110, 40), grabbed, "the point grabbed is under the pointer");
    EXPECT_NE(CameraAt().x, 0);
    EXPECT_EQ(CameraAt().y, 20) << "the height stays";
    PushMouseButton(false, 110, 40);
    Settle();
}

TEST_F(MapControlTest, AFrameOfNoTimeLeavesTheSpeedFinite) {
    PushMouseButton(true, 80, 60);
    Settle();
    PushMouseMove(90, 60);
    // A frame of zero length: plain distance over time would give an infinite speed for the 10
    // pixels moved, or NaN for no distance. Either would stick in the camera position once added
    // to it, so speed and position are both checked.
    Frames(1, 0);
    PushMouseMove(100, 60);
    Frames(1, 0);
    EXPECT_TRUE(std::isfinite(mControl->Speed().x) && std::isfinite(mControl->Speed().y));
    EXPECT_TRUE(std::isfinite(CameraAt().x) && std::isfinite(CameraAt().z));
}

TEST_F(MapControlTest, AFlingGlidesOnInsideTheRectangleUntilTheNextTouch) {
    // The smaller rectangle, -30 to 30, gives the long glide below an edge to run into.
    mControl->Init(mSetting, mInput, mCamera, Engine::Rect(-30, -30, 60, 60), 0);
    std::vector<Vector3> starts, ends;
    mControl->mMoveStartEvent.Add(MoveControl45::OnMoveStartEvent([&](Vector3 p) { starts.push_back(p); }));
    mControl->mMoveEndEvent.Add(MoveControl45::OnMoveEndEvent([&](Vector3 p) { ends.push_back(p); }));
    PushMouseButton(true, 80, 60);
    Settle();
    for (int step = 1; step <= 4; ++step) {
        PushMouseMove(80 - 5.0f * step, 60);
        Settle();
    }
    PushMouseButton(false, 60, 60);
    Settle();
    ASSERT_TRUE(mControl->InertiaMoving()) << "released at " << mControl->Speed().magnitude();
    ASSERT_EQ(starts.size(), 1u);
    const Vector3 released = CameraAt();
    Frames(3);
    EXPECT_NE(CameraAt().x, released.x) << "it glides on";
    // The rectangle limits where the camera may look but does not end the glide: InertiaMoving
    // stays true until a touch or a deceleration stops it.
    Frames(200);
    EXPECT_TRUE(mControl->InertiaMoving()) << "no deceleration by default";
    const Vector2 look = GroundUnder(80, 60);
    EXPECT_LE(std::abs(look.x), 30.01f);
    EXPECT_LE(std::abs(look.y), 30.01f) << "the look-at point stays in the rectangle";
    PushMouseButton(true, 80, 60);
    Settle();
    EXPECT_FALSE(mControl->InertiaMoving());
    EXPECT_EQ(ends.size(), 1u);
    PushMouseButton(false, 80, 60);
    Settle();
    EXPECT_FALSE(mControl->InertiaMoving()) << "a release at no speed does not glide";
}

TEST_F(MapControlTest, DecelerationEndsTheGlide) {
    // The setting is shared with the control, so a value changed after Init still counts.
    mSetting->NegAcc = 50;
    PushMouseButton(true, 80, 60);
    Settle();
    PushMouseMove(60, 60);
    Settle();
    PushMouseButton(false, 60, 60);
    Settle();
    ASSERT_TRUE(mControl->InertiaMoving());
    Frames(60);
    EXPECT_FALSE(mControl->InertiaMoving());
}

TEST_F(MapControlTest, APinchScalesTheViewAroundTheFingerThatStaysStill) {
    Engine::Input::TouchSupported(true);
    auto object = std::make_shared<Engine::SceneObject>("touch input");
    auto touch = object->Add<InputControl>();
    mControl->Init(mSetting, touch, mCamera, Engine::Rect(-100, -100, 200, 200), 0);
    // Switches off the fixture's own input, so that only the new one handles the fingers.
    mInput->isEnabled = false;
    PushFinger(SDL_FINGERDOWN, 1, 40, 60);
    PushFinger(SDL_FINGERDOWN, 2, 80, 60);
    Settle();
    const Vector2 anchored = GroundUnder(40, 60);
    PushFinger(SDL_FINGERMOTION, 2, 120, 60);
    Settle();
    // The size follows the starting distance over the present one: 5 * 40 / 80 = 2.5.
    EXPECT_NEAR(mCamera->OrthographicSize(), 2.5f, 1e-4f) << "fingers twice as far apart: half the size";
    ExpectNear(GroundUnder(40, 60), anchored, "the still finger keeps its ground point");
    // A frame where neither finger is off its place at the zoom's start changes nothing.
    PushFinger(SDL_FINGERMOTION, 2, 80, 60);
    Settle();
    // The fingers are 40 pixels apart again, yet the size stays at 2.5 and does not return to 5.
    EXPECT_NEAR(mCamera->OrthographicSize(), 2.5f, 1e-4f);
    // Fingers closer than a pixel use distance 1, clamped to the smallest size.
    PushFinger(SDL_FINGERMOTION, 2, 40, 60);
    Settle();
    // Both fingers are on one pixel, so the distance counts as 1 and the ratio asks for 5 * 40 / 1
    // = 200. Exact equality is fair here because a clamped size is the limit itself.
    EXPECT_EQ(mCamera->OrthographicSize(), mSetting->MaxCameraSize);
}

// One notch adds 1 * 2 / 10 to the size, so 5 becomes 5.2. A hundred notches back ask for 5.2 - 20
// = -14.8, which the lower limit catches.
TEST_F(MapControlTest, TheWheelZoomsByATenthOfScrollSpeedAndClamps) {
    mSetting->ScrollSpeed = 2;
    PushWheel(1);
    Settle();
    EXPECT_NEAR(mCamera->OrthographicSize(), 5.2f, 1e-5f);
    PushWheel(-100);
    Settle();
    EXPECT_EQ(mCamera->OrthographicSize(), mSetting->MinCameraSize);
}

TEST_F(MapControlTest, AGestureThatBeginsOnTheUiRaisesNothing) {
    bool onUi = true;
    InputControl::mTouchUi = [&onUi] { return onUi; };
    int began = 0, moved = 0, ended = 0;
    mInput->OnTouchBegan.Add([&](Vector2) { ++began; });
    mInput->OnTouchMoved.Add([&](Vector2) { ++moved; });
    mInput->OnTouchEnded.Add([&](Vector2, Vector2, float) { ++ended; });
    PushMouseButton(true, 80, 60);
    Settle();
    // The pointer leaves the UI with the button still down. The answer given at the press must
    // hold for the whole gesture; asking afresh on each frame would let this move and the release
    // through.
    onUi = false;
    PushMouseMove(100, 60);
    Settle();
    PushMouseButton(false, 100, 60);
    Settle();
    EXPECT_EQ(began + moved + ended, 0);
    EXPECT_EQ(CameraAt(), Vector3(0, 20, 0));
    PushMouseButton(true, 80, 60);
    Settle();
    EXPECT_EQ(began, 1) << "off the UI it counts";
    EXPECT_EQ(moved, 1) << "moved is raised on the frame the button went down too";
}

TEST_F(MapControlTest, LookAtPutsThePointUnderTheViewCentre) {
    mControl->LookAtPos(12, -7);
    ExpectNear(GroundUnder(kWidth / 2.0f, kHeight / 2.0f), Vector2(12, -7), "centred");
    // 500 lies past the rectangle's right edge, so the view centre stops at 100.
    mControl->LookAtPos(500, 0);
    EXPECT_NEAR(GroundUnder(kWidth / 2.0f, kHeight / 2.0f).x, 100, 0.02f) << "clamped to the rectangle";
}

// A camera looking straight down from y = 20 at 8 pixels a world unit: screen right is +x, up is +z.
class MapObjectMoveTest : public Engine::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        auto eye = std::make_shared<Engine::SceneObject>("map camera");
        eye->GetTransform().Rotation(Engine::Quaternion::Euler(90, 0, 0));
        eye->GetTransform().Position(Vector3(0, 20, 0));
        mCamera = eye->Add<Engine::Camera>();
        mCamera->Orthographic(true);
        // The size is half the view's height: kHeight / 16 units up and down make kHeight / 8 in
        // all, which gives 8 pixels a unit.
        mCamera->OrthographicSize(kHeight / 16.0f);
        mBuilding = std::make_shared<Engine::SceneObject>("barracks");
        // Two by two on the ground, so with the object at the origin a press between -1 and 1 in x
        // and z hits it.
        mBuilding->Add<Engine::BoxCollider>()->Size(Vector3(2, 1, 2));
        auto move = mBuilding->Add<MapObjectMoveCtrl>();
        move->mainCamera = mCamera;
        move->mapBoundMin = Vector3(-50, 0, -50);
        move->mapBoundMax = Vector3(50, 0, 50);
        Settle();
    }
    // The screen pixel over a ground point.
    static Vector2 Screen(float aX, float aZ) { return {kWidth / 2.0f + aX * 8, kHeight / 2.0f + aZ * 8}; }
    // The pointer is placed on aFrom before the button goes down, since the press decides whether
    // the object is grabbed.
    void Drag(Vector2 aFrom, Vector2 aTo) {
        PushMouseMove(aFrom.x, aFrom.y);
        PushMouseButton(true, aFrom.x, aFrom.y);
        Settle();
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing keeps this in float; step / 4 on its own would be 0 for
            // steps 1 to 3.
            PushMouseMove(aFrom.x + (aTo.x - aFrom.x) * step / 4, aFrom.y + (aTo.y - aFrom.y) * step / 4);
            Settle();
        }
        PushMouseButton(false, aTo.x, aTo.y);
        Settle();
    }
    Vector3 At() const { return mBuilding->GetTransform().Position(); }

    std::shared_ptr<Engine::Camera> mCamera;
    std::shared_ptr<Engine::SceneObject> mBuilding;
};

TEST_F(MapObjectMoveTest, APressOnTheObjectDragsItOntoTheGridAndAPressBesideItDoesNot) {
    Drag(Screen(0.3f, 0.2f), Screen(6.2f, -3.4f));
    // (6.2, -3.4) rounds to (6, -3), and one grid less gives (5, -4). The offset between the press
    // and the object's centre plays no part.
    EXPECT_EQ(At(), Vector3(5, 0, -4)) << "snapped one grid below the nearest lines of (6.2, -3.4)";
    PushMouseMove(Screen(-5, 5).x, Screen(-5, 5).y);
    Settle();
    EXPECT_EQ(At(), Vector3(5, 0, -4)) << "released, it stays";
    // The object now covers x from 4 to 6 and z from -5 to -3, so a press at the origin meets bare
    // ground.
    Drag(Screen(0, 0), Screen(-7, 2));
    EXPECT_EQ(At(), Vector3(5, 0, -4)) << "the press missed it: it was no longer there";
    Drag(Screen(5, -4), Screen(-2.6f, 1.8f));
    // -2.6 rounds to -3 and 1.8 to 2; one less on each axis gives (-4, 1).
    EXPECT_EQ(At(), Vector3(-4, 0, 1));
    EXPECT_EQ(mCamera->Owner()->GetTransform().Position(), Vector3(0, 20, 0)) << "inside the safe area";
}

class SpriteTriggerTest : public Engine::EngineTest {
protected:
    // Counts through the shared base class, so a box, a capsule and a circle on the same object
    // would each add 1.
    static size_t Colliders(const Engine::SceneObject& aObject) {
        size_t count = 0;
        for (const auto& c : aObject.GetAllComponents())
            count += std::dynamic_pointer_cast<Engine::Collider2D>(c) != nullptr;
        return count;
    }
};

TEST_F(SpriteTriggerTest, TriggersReportTheOtherObjectByNameOnRealOverlaps) {
    using Game::Instance::SpriteColliderTools;
    using Game::Instance::SpriteTriggerListener;
    auto a = std::make_shared<Engine::SceneObject>("tower");
    auto b = std::make_shared<Engine::SceneObject>("scout");
    b->GetTransform().Position(Vector3(5, 0, 0));
    SpriteColliderTools::AddCollider2D(a.get(), true, 1);
    SpriteColliderTools::AddCollider2D(a.get(), true, 1);
    SpriteColliderTools::SetColliderSize(a.get(), Vector2(2, 2));
    SpriteColliderTools::AddRigibody2D(a.get());
    SpriteColliderTools::AddCollider2D(b.get(), false, 5);
    SpriteColliderTools::SetColliderSize(b.get(), Vector2(1, 2));
    SpriteColliderTools::AddRigibody2D(b.get());
    EXPECT_EQ(Colliders(*a), 1u) << "the same code twice: one";
    EXPECT_TRUE(a->Get<Engine::BoxCollider2D>()->IsTrigger());
    EXPECT_EQ(b->Get<Engine::CapsuleCollider2D>()->Size(), Vector2(1, 2)) << "codes 3 and 5 are capsules";
    // Gravity does not act on a kinematic body, so the object stays where the test puts it.
    EXPECT_EQ(a->Get<Engine::RigidBody2D>()->BodyType(), Engine::BodyType2D::Kinematic);

    auto listener = a->Add<SpriteTriggerListener>();
    std::vector<std::string> log;
    // Kept in a variable because the removal further down has to pass the same handler.
    const SpriteTriggerListener::TriggerHandler enter = [&](std::string n) { log.push_back("enter:" + n); };
    listener->AddTriggerEntListener(enter);
    listener->AddTriggerExitListener([&](std::string n) { log.push_back("exit:" + n); });
    Frames(2);
    EXPECT_TRUE(log.empty());
    // The tower covers x from -1 to 1 and the scout, 1 wide, now covers 0.7 to 1.7, so they
    // overlap by 0.3.
    b->GetTransform().Position(Vector3(1.2f, 0, 0));
    Frames(2);
    EXPECT_THAT(log, testing::ElementsAre("enter:scout"));
    b->GetTransform().Position(Vector3(9, 0, 0));
    Frames(2);
    EXPECT_THAT(log, testing::ElementsAre("enter:scout", "exit:scout"));
    listener->RemoveTriggerEntListener(enter);
    // The overlap starts although no enter listener is left to hear it, and the last exit below
    // depends on it.
    b->GetTransform().Position(Vector3(0, 0, 0));
    Frames(2);
    EXPECT_EQ(log.size(), 2u) << "a removed listener hears nothing";
    // No frame runs between this and the check: destroying the scout must itself report the exit,
    // through the exit listener that is still registered.
    b->DestroyImmediate();
    EXPECT_THAT(log, testing::ElementsAre("enter:scout", "exit:scout", "exit:scout")) << "a destroyed one leaves";
    a->DestroyImmediate();

    auto c = std::make_shared<Engine::SceneObject>("ring");
    SpriteColliderTools::AddCollider2D(c.get(), false, 4);
    SpriteColliderTools::AddCollider2D(c.get(), false, 9);
    SpriteColliderTools::SetColliderSize(c.get(), Vector2(7, 7));
    EXPECT_EQ(Colliders(*c), 1u) << "code 9 adds nothing";
    EXPECT_TRUE(c->Get<Engine::CircleCollider2D>());
    SpriteColliderTools::AddCollider2D(nullptr, true, 1);
    SpriteColliderTools::AddRigibody2D(nullptr);
    const auto warnings = Logged(Engine::LogType::Warning);
    // Ends the test unless there are exactly two, as the lines below index both. The count also
    // shows that a null object gives one warning per call.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].text.find("AddCollider2D Err! Object is null"), std::string::npos);
    EXPECT_NE(warnings[1].text.find("AddRigibody2D Err! Object is null"), std::string::npos);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
