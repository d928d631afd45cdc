/*
 * Checks which pairs of 2D colliders report trigger overlaps, when they report them and to whom.
 * The helpers build objects with bodies and boxes, a journal component logs what the engine tells
 * it, and Frames advances the engine so that new overlaps are noticed. Entering is checked after a
 * frame has run, while disabling or destroying is expected to report leaving inside the call
 * itself. Other tests probe shapes with point queries, feed in values that are not finite, and let
 * a crate fall onto the ground.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/physics/CapsuleCollider2D.h"
#include "platform/engine/physics/CircleCollider2D.h"
#include "platform/engine/physics/PhysicsScene2D.h"
#include "platform/engine/physics/PolygonCollider2D.h"
#include "platform/engine/physics/RigidBody2D.h"
#include "platform/engine/physics/TriggerListener2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using TriggerTest = EngineTest;

/// Writes "enter:other" and "leave:other" for each report it receives.
class Journal2D : public Component, public TriggerListener2D {
public:
    // Entries stay in the order of the reports and pile up until a test clears them, so later
    // checks list the earlier entries too.
    std::vector<std::string> log;
    void OnTriggerEntered(Collider2D& aOther) override { log.push_back("enter:" + aOther.Name()); }
    void OnTriggerLeft(Collider2D& aOther) override { log.push_back("leave:" + aOther.Name()); }
};

std::shared_ptr<SceneObject> Sprite(const std::string& aName, float aX, float aY) {
    auto object = std::make_shared<SceneObject>(aName);
    object->GetTransform().Position({aX, aY, 0});
    return object;
}

// Gravity is switched off so that dynamic bodies stay where a test puts them. A test that wants
// falling sets the scale again on the returned body.
std::shared_ptr<RigidBody2D> Body(SceneObject& aObject, BodyType2D aType, bool aFull = false) {
    auto body = aObject.Add<RigidBody2D>();
    body->BodyType(aType);
    body->FullKinematicContacts(aFull);
    body->GravityScale(0);
    return body;
}

std::shared_ptr<BoxCollider2D> Box(SceneObject& aObject, bool aTrigger, Vector2 aSize = {1, 1}) {
    auto box = aObject.Add<BoxCollider2D>();
    box->Size(aSize);
    box->IsTrigger(aTrigger);
    return box;
}

TEST_F(TriggerTest, KinematicBodiesReportEnterAndLeaveOnRealOverlapOnly) {
    auto a = Sprite("a", 0, 0), b = Sprite("b", 3, 0);
    // Two kinematic bodies report to each other when at least one has full contacts, so the flag
    // on a is enough for both journals.
    Body(*a, BodyType2D::Kinematic, true);
    Body(*b, BodyType2D::Kinematic);
    Box(*a, true);
    Box(*b, false);
    auto ja = a->Add<Journal2D>(), jb = b->Add<Journal2D>();
    std::vector<std::string> events;
    // The event on the collider is a second route beside the listener interface, and both must
    // tell of the same entry.
    a->Get<Collider2D>()->TriggerEntered.Add(Delegate<void(std::shared_ptr<Collider2D>)>(
        [&](std::shared_ptr<Collider2D> c) { events.push_back(c->Name()); }));

    Frames(2);
    EXPECT_TRUE(ja->log.empty());
    // The box of a ends at x = 0.5 and the box of b now begins there.
    b->GetTransform().Position({1, 0, 0});  // edges touch: no shared area
    Frames(2);
    EXPECT_TRUE(ja->log.empty());
    // The box of b now covers x 0.4 to 1.4, which gives an overlap 0.1 wide.
    b->GetTransform().Position({0.9f, 0.2f, 0});
    Frames(3);  // reported once, however long it lasts
    EXPECT_THAT(ja->log, ElementsAre("enter:b"));
    // The collider of b is no trigger, yet its object is told as well: both sides of a pair get
    // the report.
    EXPECT_THAT(jb->log, ElementsAre("enter:a"));
    EXPECT_THAT(events, ElementsAre("b"));
    b->GetTransform().Position({5, 0, 0});
    Frames(1);
    EXPECT_THAT(ja->log, ElementsAre("enter:b", "leave:b"));
    EXPECT_THAT(jb->log, ElementsAre("enter:a", "leave:a"));
}

TEST_F(TriggerTest, WhichPairsOfBodiesReport) {
    // None means that the object gets no body at all, and KinematicFull is a kinematic body with
    // full contacts. In the table a dynamic body on either side is enough, two kinematic ones need
    // full contacts on one side, and a full kinematic trigger also meets static or bodiless
    // colliders.
    enum Kind { None, Dynamic, Kinematic, KinematicFull, Static };
    struct Case {
        Kind trigger, other;
        bool reported;
    } cases[] = {
        {Dynamic, None, true},
        {None, Dynamic, true},
        {Kinematic, Dynamic, true},
        {Kinematic, Kinematic, false},
        {KinematicFull, Kinematic, true},
        {Kinematic, KinematicFull, true},
        {KinematicFull, None, true},
        {KinematicFull, Static, true},
        {Kinematic, None, false},
        {Static, None, false},
        {None, None, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        // The centres are 0.5 apart, so the unit boxes overlap in every row and the kinds of body
        // alone decide the result.
        auto trigger = Sprite("trigger", 0, 0), other = Sprite("other", 0.5f, 0);
        // A kind of None matches none of the conditions below and leaves the object without a
        // body.
        for (auto [object, kind] : {std::pair{trigger, c.trigger}, std::pair{other, c.other}}) {
            if (kind == Dynamic) Body(*object, BodyType2D::Dynamic);
            if (kind == Kinematic || kind == KinematicFull) Body(*object, BodyType2D::Kinematic, kind == KinematicFull);
            if (kind == Static) Body(*object, BodyType2D::Static);
        }
        Box(*trigger, true);
        Box(*other, false);
        auto journal = trigger->Add<Journal2D>();
        Frames(1);
        EXPECT_EQ(journal->log.size(), c.reported ? 1u : 0u);
        // Both objects go before the next row, whose trigger would otherwise overlap them at the
        // same spot.
        trigger->DestroyImmediate();
        other->DestroyImmediate();
    }
}

TEST_F(TriggerTest, ShapesFollowScaleRotationAndOffset) {
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> build;
        // Both points are offsets from the shape's position, chosen close to the outline so that a
        // small error in size or angle flips a result. In the concave row, (1.5, 1.5) lies in the
        // notch of the L, inside its bounding box but outside the shape.
        Vector2 inside, outside;
    } cases[] = {
        {"box scaled",
         [](SceneObject& o) {
             Box(o, false, {2, 1});
             // The width becomes 2 * 2 = 4, so the edge lies at x = 2, between the two points.
             o.GetTransform().LocalScale({2, 1, 1});
         },
         {1.9f, 0},
         {2.1f, 0}},
        {"box turned 45",
         [](SceneObject& o) {
             Box(o, false);
             // The corner now points along x and reaches 0.707, so 0.69 is inside. The point
             // (0.49, 0.49) is 0.69 from the centre, straight across a side that is 0.5 away.
             o.GetTransform().EulerAngles({0, 0, 45});
         },
         {0.69f, 0},
         {0.49f, 0.49f}},
        {"box offset", [](SceneObject& o) { Box(o, false)->Offset({3, 0}); }, {3.4f, 0}, {0.4f, 0}},
        {"box edge is outside", [](SceneObject& o) { Box(o, false); }, {0.49f, 0.49f}, {0.5f, 0}},
        {"circle by larger scale",
         [](SceneObject& o) {
             o.Add<CircleCollider2D>();
             // The larger factor scales the radius in both directions: 0.5 * 4 = 2. The point
             // (1.45, 1.45) is 2.05 away and so outside, though a square of that half width would
             // hold it.
             o.GetTransform().LocalScale({1, 4, 1});
         },
         {1.9f, 0},
         {1.45f, 1.45f}},
        {"capsule round end",
         [](SceneObject& o) { o.Add<CapsuleCollider2D>()->Size({1, 3}); },
         {0, 1.45f},
         {0.45f, 1.45f}},
        {"capsule horizontal",
         [](SceneObject& o) {
             auto c = o.Add<CapsuleCollider2D>();
             c->Size({3, 1});
             // The round ends now lie along x, so the shape reaches 1.5 sideways and 0.5 upwards.
             c->Direction(CapsuleDirection2D::Horizontal);
         },
         {1.45f, 0},
         {0, 0.6f}},
        {"concave polygon",
         [](SceneObject& o) { o.Add<PolygonCollider2D>()->Points({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}); },
         {1.5f, 0.5f},
         {1.5f, 1.5f}},
        {"polygon mirrored",
         [](SceneObject& o) {
             o.Add<PolygonCollider2D>();
             // A negative factor mirrors the outline and must not turn it inside out. World x =
             // -0.9 matches local x = 0.45.
             o.GetTransform().LocalScale({-2, 1, 1});
         },
         {-0.9f, 0},
         {0, 0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Standing away from the origin makes a query that forgets the object's position fail.
        auto object = Sprite("shape", 10, 0);
        c.build(*object);
        auto collider = object->Get<Collider2D>();
        // The query on the scene and the one on the collider must agree about both points.
        EXPECT_EQ(PhysicsScene2D::OverlapPoint({10 + c.inside.x, c.inside.y}), collider);
        EXPECT_EQ(PhysicsScene2D::OverlapPoint({10 + c.outside.x, c.outside.y}), nullptr);
        EXPECT_TRUE(collider->OverlapPoint({10 + c.inside.x, c.inside.y}));
        EXPECT_FALSE(collider->OverlapPoint({10 + c.outside.x, c.outside.y}));
        object->DestroyImmediate();
    }
}

TEST_F(TriggerTest, CirclesMeetBoxesByDistanceNotByBoundingBox) {
    // The ball's bounding square begins at 0.36 and so cuts into the box, which ends at 0.5. A
    // test of bounding boxes would report an overlap here.
    auto box = Sprite("box", 0, 0), ball = Sprite("ball", 0.86f, 0.86f);
    Body(*box, BodyType2D::Kinematic, true);
    Box(*box, true);
    ball->Add<CircleCollider2D>();  // radius 0.5, its centre 0.51 from the box's corner
    auto journal = box->Add<Journal2D>();
    Frames(1);
    EXPECT_TRUE(journal->log.empty());
    ball->GetTransform().Position({0.8f, 0.8f, 0});  // 0.42 from the corner
    Frames(1);
    EXPECT_THAT(journal->log, ElementsAre("enter:ball"));
}

TEST_F(TriggerTest, DisablingOrDestroyingEndsOverlapsAtOnce) {
    auto zone = Sprite("zone", 0, 0);
    Body(*zone, BodyType2D::Kinematic, true);
    auto trigger = Box(*zone, true, {4, 4});
    auto journal = zone->Add<Journal2D>();
    auto first = Sprite("first", 0, 0), second = Sprite("second", 1, 0);
    Box(*first, false);
    Box(*second, false);
    Frames(1);
    // Both entries fall in the same frame and their order is not part of the check.
    EXPECT_THAT(journal->log, UnorderedElementsAre("enter:first", "enter:second"));

    journal->log.clear();
    // No frame runs between this call and the check, so leaving has to be reported before the call
    // returns. The destruction below is held to the same rule.
    first->Get<Collider2D>()->Enabled(false);
    EXPECT_THAT(journal->log, ElementsAre("leave:first"));
    second->DestroyImmediate();
    EXPECT_THAT(journal->log, ElementsAre("leave:first", "leave:second"));
    // Unlike leaving, entering again is looked for after a frame has run.
    first->Get<Collider2D>()->Enabled(true);
    Frames(1);
    EXPECT_EQ(journal->log.back(), "enter:first");
    // Taking the body out of the simulation ends its overlaps like disabling a collider does, and
    // the frame that follows must not bring them back.
    zone->Get<RigidBody2D>()->Simulated(false);
    EXPECT_EQ(journal->log.back(), "leave:first");
    Frames(1);
    EXPECT_EQ(journal->log.back(), "leave:first");
}

TEST_F(TriggerTest, CollidersOfChildObjectsMoveWithTheBodyAndReportToIt) {
    auto ship = Sprite("ship", 0, 0);
    // The journal sits on the ship while the trigger sits on the child, so reports have to reach
    // the object that owns the body.
    auto journal = ship->Add<Journal2D>();
    auto sensor = std::make_shared<SceneObject>("sensor");
    sensor->GetTransform().SetParent(&ship->GetTransform(), false);
    sensor->GetTransform().LocalPosition({2, 0, 0});
    auto trigger = Box(*sensor, true);
    EXPECT_EQ(trigger->AttachedBody(), nullptr);
    // A body that arrives late must take over colliders already present on child objects.
    auto body = Body(*ship, BodyType2D::Kinematic, true);  // added after the collider
    EXPECT_EQ(trigger->AttachedBody(), body.get());
    // The rock covers x 6.5 to 7.5, while the sensor starts at x 1.5 to 2.5 and is clear of it.
    auto rock = Sprite("rock", 7, 0);
    Box(*rock, false);
    Frames(1);
    EXPECT_TRUE(journal->log.empty());
    ship->GetTransform().Position({5, 0, 0});  // the child's box now covers x 6.5..7.5
    Frames(1);
    EXPECT_THAT(journal->log, ElementsAre("enter:rock"));
    body->Enabled(false);  // the sensor falls back to a static body of its own: static meets static
    EXPECT_EQ(trigger->AttachedBody(), nullptr);
    EXPECT_THAT(journal->log, ElementsAre("enter:rock", "leave:rock"));
    Frames(1);
    EXPECT_THAT(journal->log, ElementsAre("enter:rock", "leave:rock"));
}

TEST_F(TriggerTest, AListenerMayDestroyWhatItIsToldAbout) {
    struct Eater : Component, TriggerListener2D {
        int entered = 0, left = 0;
        void OnTriggerEntered(Collider2D& aOther) override {
            ++entered;
            // Destroying ends the overlap while its entry is still being reported, so
            // OnTriggerLeft can run inside this call. The engine's walk over the pending reports
            // has to survive the removal.
            aOther.Owner()->DestroyImmediate();
        }
        void OnTriggerLeft(Collider2D&) override { ++left; }
    };
    auto mouth = Sprite("mouth", 0, 0);
    Body(*mouth, BodyType2D::Kinematic, true);
    Box(*mouth, true, {3, 3});
    auto eater = mouth->Add<Eater>();
    // No handle to a crumb is kept here, so the expected counts rely on the scene keeping the
    // objects alive. The mouth covers x -1.5 to 1.5 and holds all three.
    for (float x : {-0.5f, 0.f, 0.5f}) Box(*Sprite("crumb", x, 0), false);
    Frames(2);
    EXPECT_EQ(eater->entered, 3);
    EXPECT_EQ(eater->left, 3);
}

TEST_F(TriggerTest, ValuesOutOfRangeLeaveNoShapeAndNoHarm) {
    auto zone = Sprite("zone", 0, 0);
    Body(*zone, BodyType2D::Kinematic, true);
    Box(*zone, true, {4, 4});
    auto journal = zone->Add<Journal2D>();
    auto odd = Sprite("odd", 0, 0);
    auto body = Body(*odd, BodyType2D::Dynamic);
    auto box = Box(*odd, false);
    body->Velocity({NAN, 1});
    body->GravityScale(INFINITY);
    PhysicsScene2D::Gravity({NAN, 0});
    // The vector is refused as a whole: the valid y of 1 is not taken either. The gravity set
    // above likewise keeps its former value.
    EXPECT_EQ(body->Velocity(), Vector2(0, 0));
    EXPECT_EQ(PhysicsScene2D::Gravity(), Vector2(0, -9.81f));
    odd->GetTransform().LocalScale({INFINITY, 1, 1});
    Frames(2);
    EXPECT_TRUE(journal->log.empty());  // no shape to overlap with
    odd->GetTransform().LocalScale({1, 1, 1});
    // The scale is finite again, so the missing overlap in the next frames comes from the position
    // alone.
    odd->GetTransform().Position({NAN, 0, 0});
    Frames(2);
    EXPECT_TRUE(journal->log.empty());
    odd->GetTransform().Position({0.5f, 0, 0});
    Frames(1);
    // Once scale and position are finite the shape comes back, so the bad values did no lasting
    // damage.
    EXPECT_THAT(journal->log, ElementsAre("enter:odd"));
    // A size that is not finite removes a shape that was overlapping, and the listener is told
    // that it left.
    box->Size({NAN, 1});
    Frames(1);
    EXPECT_THAT(journal->log, ElementsAre("enter:odd", "leave:odd"));
}

TEST_F(TriggerTest, DynamicBodiesFallAndLandOnStaticColliders) {
    auto ground = Sprite("ground", 0, 0);
    // The ground has no body and still holds the crate up, so a collider alone acts as static.
    Box(*ground, false, {10, 1});
    auto crate = Sprite("crate", 0, 3);
    // Body switches gravity off, so it has to be turned on again for the fall.
    Body(*crate, BodyType2D::Dynamic)->GravityScale(1);
    Box(*crate, false);
    Frames(100);
    const Vector3 p = crate->GetTransform().Position();
    EXPECT_NEAR(p.x, 0, 1e-3);
    // The crate's half height of 0.5 above the top puts its centre at 1. The wider tolerance
    // leaves room for the small gap or overlap of a resting contact.
    EXPECT_NEAR(p.y, 1, 0.03);  // resting on the ground's top at 0.5
}

}  // namespace
}  // namespace Engine
