/*
 * Mirrors the live RigidBody2D and Collider2D components into a Box2D world that is created on
 * first need. Step syncs the transforms into the native bodies and fixtures, simulates, writes
 * dynamic bodies back to their transforms, and then compares the trigger overlaps with the stored
 * ones to send reports. The queries run the same Sync first, so they see what moved since the last
 * step. The lists in State hold plain pointers, so each component has to be removed before it is
 * destroyed.
 */
#include "platform/engine/physics/PhysicsScene2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/RigidBody2D.h"
#include "platform/engine/physics/TriggerListener2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

constexpr float kPi = 3.14159265358979f;
bool sGone = false;  // the scene was torn down at exit: late removals find nothing to do

/// The place of a body in the plane: world x and y, and the turn about z in radians.
struct Pose {
    float x = 0, y = 0, angle = 0;
};

Pose PoseOf(const Transform& aTransform) {
    const Vector3 p = aTransform.Position();
    // The angle is the heading of the right axis as seen in the x-y plane: a right axis of (0, 1,
    // 0) gives pi / 2.
    const Vector3 r = aTransform.Right();
    return {p.x, p.y, std::atan2(r.y, r.x)};
}

bool SamePose(const b2Body& aBody, const Pose& aPose) {
    const b2Vec2 p = aBody.GetPosition();
    // The remainder lies between -pi and pi, so a body at 2 pi and a transform at 0 count as
    // turned alike.
    float turn = std::remainder(aBody.GetAngle() - aPose.angle, 2 * kPi);
    return std::abs(p.x - aPose.x) <= 1e-6f && std::abs(p.y - aPose.y) <= 1e-6f && std::abs(turn) <= 1e-6f;
}

bool Finite(std::initializer_list<float> aValues) {
    for (float v : aValues)
        if (!std::isfinite(v)) return false;
    return true;
}

/// Puts the body where its transform is. A place that is not finite (a transform scaled or moved
/// out of range) leaves the body where it was: the native world takes no such values.
void Place(b2Body& aBody, const Pose& aPose) {
    // Leaving an unchanged pose alone lets a resting body stay asleep. The tolerance in SamePose
    // takes up the rounding of a pose that Step wrote to the transform and PoseOf reads back.
    if (!Finite({aPose.x, aPose.y, aPose.angle}) || SamePose(aBody, aPose)) return;
    aBody.SetTransform({aPose.x, aPose.y}, aPose.angle);
    // SetTransform does not wake a sleeping body, which would then hang where it was put instead
    // of falling.
    aBody.SetAwake(true);
}

b2BodyType NativeType(BodyType2D aType) {
    switch (aType) {
        case BodyType2D::Dynamic:
            return b2_dynamicBody;
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

/// One convex piece in world space, for the exact overlap tests.
struct WorldPiece {
    bool circle = false;
    b2Vec2 center{0, 0};
    float radius = 0;
    int count = 0;
    b2Vec2 points[b2_maxPolygonVertices];
};

// Copies a fixture's shape into world space. Polygons are taken by their bare corners, without the
// thin skin radius that Box2D adds, so that shapes which merely come close do not count as
// overlapping.
WorldPiece PieceOf(const b2Fixture& aFixture) {
    WorldPiece piece;
    const b2Transform& xf = aFixture.GetBody()->GetTransform();
    const b2Shape* shape = aFixture.GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        piece.circle = true;
        piece.center = b2Mul(xf, circle->m_p);
        piece.radius = circle->m_radius;
    } else {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        piece.count = polygon->m_count;
        for (int i = 0; i < piece.count; ++i) piece.points[i] = b2Mul(xf, polygon->m_vertices[i]);
    }
    return piece;
}

float Cross(const b2Vec2& a, const b2Vec2& b) { return a.x * b.y - a.y * b.x; }

bool PieceHolds(const WorldPiece& aPiece, const b2Vec2& aPoint) {
    if (aPiece.circle) return (aPoint - aPiece.center).LengthSquared() < aPiece.radius * aPiece.radius;
    for (int i = 0; i < aPiece.count; ++i) {
        const b2Vec2& a = aPiece.points[i];
        const b2Vec2& b = aPiece.points[(i + 1) % aPiece.count];
        // For the edge from (0, 0) to (2, 0), the point (1, 1) gives 2 and passes, while (1, 0) on
        // the edge gives 0 and is outside.
        if (Cross(b - a, aPoint - a) <= 0) return false;  // counter-clockwise: inside is to the left
    }
    return true;
}

float DistanceToSegment(const b2Vec2& aPoint, const b2Vec2& a, const b2Vec2& b) {
    const b2Vec2 ab = b - a;
    const float length = ab.LengthSquared();
    // An edge without length is treated as its start point, which avoids a division by zero.
    float t = length > 0 ? b2Dot(aPoint - a, ab) / length : 0;
    // Keeps the nearest point on the segment: a t of 1.5 lies past the end and becomes 1, the
    // corner b.
    t = std::clamp(t, 0.0f, 1.0f);
    return (aPoint - (a + t * ab)).Length();
}

/// True when the two polygons share area; edges that only touch are apart.
bool PolygonsOverlap(const WorldPiece& a, const WorldPiece& b) {
    for (const WorldPiece* piece : {&a, &b}) {
        for (int i = 0; i < piece->count; ++i) {
            const b2Vec2 edge = piece->points[(i + 1) % piece->count] - piece->points[i];
            // Separating axis test: two convex polygons are apart exactly when their shadows on
            // the normal of some edge are apart. The axis need not be of unit length, as only the
            // order of values along it matters.
            const b2Vec2 axis(-edge.y, edge.x);
            float minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
            for (int k = 0; k < a.count; ++k) {
                const float d = b2Dot(axis, a.points[k]);
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (int k = 0; k < b.count; ++k) {
                const float d = b2Dot(axis, b.points[k]);
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            // Ranges that only meet are apart: [0, 1] and [1, 2] share no area.
            if (maxA <= minB || maxB <= minA) return false;
        }
    }
    return true;
}

bool Overlap(const WorldPiece& a, const WorldPiece& b) {
    if (a.circle && b.circle) {
        const float reach = a.radius + b.radius;
        return (a.center - b.center).LengthSquared() < reach * reach;
    }
    if (a.circle || b.circle) {
        const WorldPiece& circle = a.circle ? a : b;
        const WorldPiece& polygon = a.circle ? b : a;
        // Needed for a circle deep inside a large polygon, which reaches none of its edges. The
        // loop then finds circles that have their centre outside but reach over an edge.
        if (PieceHolds(polygon, circle.center)) return true;
        for (int i = 0; i < polygon.count; ++i)
            if (DistanceToSegment(circle.center, polygon.points[i], polygon.points[(i + 1) % polygon.count]) <
                circle.radius)
                return true;
        return false;
    }
    return PolygonsOverlap(a, b);
}

// Reads back the pointer that SyncCollider stores in the user data of each fixture it creates.
Collider2D* ColliderOf(b2Fixture& aFixture) { return reinterpret_cast<Collider2D*>(aFixture.GetUserData().pointer); }

bool InMask(const Component& aComponent, int aLayerMask) {
    auto owner = aComponent.Owner();
    // The mask is made unsigned so that -1 is simply all bits set. A component without an owner is
    // in no mask.
    return owner && ((static_cast<uint32_t>(aLayerMask) >> owner->Layer()) & 1u);
}

}  // namespace

struct PhysicsScene2D::State {
    // Once this has run, Get() must not be used; components that outlive the scene at exit are
    // caught by the sGone tests in RemoveBody and RemoveCollider.
    ~State() { sGone = true; }

    b2Vec2 gravity{0, -9.81f};
    // Null until World() is first called, so code that can run earlier has to test it.
    std::unique_ptr<b2World> world;
    std::vector<Collider2D*> colliders;
    std::vector<RigidBody2D*> bodies;
    // The pairs that overlapped at the last update, each stored once because (a, b) and (b, a)
    // sort to the same key. EndOverlaps takes out a collider's pairs before the collider leaves
    // the scene.
    std::set<std::pair<Collider2D*, Collider2D*>> overlaps;  // ordered by address
};

PhysicsScene2D::State& PhysicsScene2D::Get() {
    static State state;
    return state;
}

b2World& PhysicsScene2D::World() {
    auto& state = Get();
    if (!state.world) {
        state.world = std::make_unique<b2World>(state.gravity);
        // Hooked up together with the world, so the frame loop has no physics step to run until
        // something needs one.
        FrameLoop::SetSimulationStep(&PhysicsScene2D::Step);
    }
    return *state.world;
}

Vector2 PhysicsScene2D::Gravity() { return {Get().gravity.x, Get().gravity.y}; }

void PhysicsScene2D::Gravity(const Vector2& aGravity) {
    if (!Finite({aGravity.x, aGravity.y})) return;
    auto& state = Get();
    state.gravity.Set(aGravity.x, aGravity.y);
    // Before the world exists the value waits in the state, and World() hands it to the
    // constructor.
    if (state.world) state.world->SetGravity(state.gravity);
}

// Creates the native body from the component's stored settings. A second call for a body that
// already has one does nothing.
void PhysicsScene2D::AddBody(RigidBody2D& aBody) {
    auto owner = aBody.Owner();
    if (!owner || aBody.mBody) return;
    const Pose pose = PoseOf(owner->GetTransform());
    b2BodyDef def;
    def.type = NativeType(aBody.mType);
    // With a pose that is not finite, the body starts at the definition's origin without a turn,
    // and Place moves it there once the transform has usable values.
    if (Finite({pose.x, pose.y, pose.angle})) {
        def.position.Set(pose.x, pose.y);
        def.angle = pose.angle;
    }
    def.enabled = aBody.mSimulated;
    def.gravityScale = aBody.mGravityScale;
    if (Finite({aBody.mVelocity.x, aBody.mVelocity.y})) def.linearVelocity.Set(aBody.mVelocity.x, aBody.mVelocity.y);
    if (!std::isfinite(def.gravityScale)) def.gravityScale = 1;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&aBody);
    aBody.mBody = World().CreateBody(&def);
    Get().bodies.push_back(&aBody);
    // Colliders below move over to the new body at the next Sync, before any step or query.
}

void PhysicsScene2D::RemoveBody(RigidBody2D& aBody) {
    if (sGone || !aBody.mBody) return;
    auto& state = Get();
    const b2Vec2 v = aBody.mBody->GetLinearVelocity();
    // Saved because the native body is about to go; AddBody gives this velocity to the next one.
    aBody.mVelocity = {v.x, v.y};
    std::vector<Collider2D*> moved;
    for (Collider2D* collider : state.colliders) {
        if (collider->mHost != &aBody) continue;
        EndOverlaps(*collider);
        // Has to come before DestroyBody, which frees the fixtures on the body and would leave
        // dangling pointers in mFixtures.
        DropFixtures(*collider);
        collider->mHost = nullptr;
        moved.push_back(collider);
    }
    state.world->DestroyBody(aBody.mBody);
    // Must be null before the colliders are synced again: the search in SyncCollider passes over a
    // RigidBody2D that has no native body, and so does not pick this one again.
    aBody.mBody = nullptr;
    std::erase(state.bodies, &aBody);
    // Colliders left behind go to the next body above them, or to static bodies of their own.
    for (Collider2D* collider : moved)
        if (collider->mRegistered) SyncCollider(*collider);
}

void PhysicsScene2D::AddCollider(Collider2D& aCollider) {
    if (aCollider.mRegistered) return;
    // Ensures that the world exists, and with it the call to Step; RemoveCollider later uses the
    // world without testing it.
    World();
    aCollider.mRegistered = true;
    aCollider.mChanged = true;
    Get().colliders.push_back(&aCollider);
    SyncCollider(aCollider);
}

void PhysicsScene2D::RemoveCollider(Collider2D& aCollider) {
    if (sGone || !aCollider.mRegistered) return;
    // Ends the overlaps while mHost is still set, so that Notify can also reach the listeners on
    // the body's object. The fixtures go next, because DropFixtures finds their body through mHost
    // or mOwnBody.
    EndOverlaps(aCollider);
    DropFixtures(aCollider);
    if (aCollider.mOwnBody) Get().world->DestroyBody(aCollider.mOwnBody);
    aCollider.mOwnBody = nullptr;
    aCollider.mHost = nullptr;
    aCollider.mRegistered = false;
    std::erase(Get().colliders, &aCollider);
}

// Removes the collider's fixtures from the body it is on now, so it has to be called before mHost
// or mOwnBody changes. It also raises the changed flag, which makes the next SyncCollider build
// the shape anew.
void PhysicsScene2D::DropFixtures(Collider2D& aCollider) {
    b2Body* body = aCollider.mHost ? aCollider.mHost->mBody : aCollider.mOwnBody;
    if (body)
        for (b2Fixture* fixture : aCollider.mFixtures) body->DestroyFixture(fixture);
    aCollider.mFixtures.clear();
    aCollider.mChanged = true;
}

// Brings one collider in line with the scene in two stages: find the body it belongs to, then
// rebuild its fixtures if the shape or its placement on that body changed. When neither did, it
// returns early, which matters because it runs for the whole list before each step and query.
void PhysicsScene2D::SyncCollider(Collider2D& aCollider) {
    auto owner = aCollider.Owner();
    if (!owner) return;
    RigidBody2D* host = nullptr;
    // Starts at the collider's own object and goes up through the parents, so the nearest
    // RigidBody2D with a native body wins.
    for (SceneObject* object = owner.get(); object && !host; object = object->Parent()) {
        auto body = object->Get<RigidBody2D>();
        if (body && body->mBody) host = body.get();
    }
    // The second half covers the first sync of a collider with no body above it: mHost is already
    // null, but the static body is still to be made. Afterwards the collider has either a host or
    // a body of its own, not both.
    if (host != aCollider.mHost || (!host && !aCollider.mOwnBody)) {
        DropFixtures(aCollider);
        if (aCollider.mOwnBody && host) {
            World().DestroyBody(aCollider.mOwnBody);
            aCollider.mOwnBody = nullptr;
        }
        aCollider.mHost = host;
        if (!host) {
            b2BodyDef def;
            def.type = b2_staticBody;
            aCollider.mOwnBody = World().CreateBody(&def);
        }
    }
    const Transform& own = owner->GetTransform();
    const Transform& base = host ? host->Owner()->GetTransform() : own;
    const Pose pose = PoseOf(base);
    b2Body* body = host ? host->mBody : aCollider.mOwnBody;
    // A collider's own static body is not in the bodies list that Sync places, so it follows its
    // transform here.
    if (!host) Place(*body, pose);

    // The affine map from the collider's local plane to the body's frame.
    const float c = std::cos(pose.angle), s = std::sin(pose.angle);
    // Takes a local point to world space, then subtracts the body's position and undoes its turn.
    // With the body at pi / 2, a world offset of (0, 1) becomes (1, 0).
    auto toBody = [&](float aX, float aY) {
        const Vector3 w = own.TransformPoint({aX, aY, 0});
        const float dx = w.x - pose.x, dy = w.y - pose.y;
        return b2Vec2(c * dx + s * dy, -s * dx + c * dy);
    };
    // Three points are enough for the whole map: where the origin lands, and how far unit steps
    // along x and y lead from there. Rotation, scale and skew between collider and body are all
    // contained in them.
    const b2Vec2 o = toBody(0, 0), ex = toBody(1, 0) - o, ey = toBody(0, 1) - o;
    const float placement[6] = {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
    // Compared exactly, so scaling the collider or shifting it against its body leads to new
    // fixtures.
    if (!aCollider.mChanged && std::equal(placement, placement + 6, aCollider.mPlacement)) return;

    DropFixtures(aCollider);
    // DropFixtures has raised the changed flag, so a collider with unusable values stays without a
    // shape and is tried again at each sync.
    if (!Finite({placement[0], placement[1], placement[2], placement[3], placement[4], placement[5]})) return;
    std::copy(placement, placement + 6, aCollider.mPlacement);
    aCollider.mChanged = false;
    std::vector<Collider2D::Piece> pieces;
    aCollider.BuildPieces(pieces);
    auto map = [&](const Vector2& p) { return b2Vec2(o.x + ex.x * p.x + ey.x * p.y, o.y + ex.y * p.x + ey.y * p.y); };
    // A negative determinant means the map mirrors the shape, as an x scale of -1 does. That would
    // turn the corners clockwise, so the loop below stores them in reverse.
    const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    // A circle has to stay a circle, so it takes the larger stretch: radius 0.5 under scale (2, 1)
    // becomes 1.
    const float scale = std::max(ex.Length(), ey.Length());
    for (const auto& piece : pieces) {
        b2FixtureDef def;
        b2CircleShape circle;
        b2PolygonShape polygon;
        if (piece.circle) {
            circle.m_p = map(piece.center);
            circle.m_radius = piece.radius * scale;
            // Drops radii that are zero or NaN; a capsule or circle of size zero ends up here and
            // gets no fixture.
            if (!(circle.m_radius > 0) || !Finite({circle.m_radius, circle.m_p.x, circle.m_p.y})) continue;
            def.shape = &circle;
        } else {
            const int n = static_cast<int>(piece.points.size());
            if (n < 3 || n > b2_maxPolygonVertices) continue;
            b2Vec2 points[b2_maxPolygonVertices];
            float area = 0, shortest = INFINITY;
            for (int i = 0; i < n; ++i) points[mirrored ? n - 1 - i : i] = map(piece.points[i]);
            for (int i = 0; i < n; ++i) {
                // The sum is twice the signed area. A flattened shape gives 0 and clockwise
                // corners give less, and neither is accepted below.
                area += Cross(points[i], points[(i + 1) % n]);
                shortest = std::min(shortest, (points[(i + 1) % n] - points[i]).Length());
            }
            // The native hull welds corners closer than this and would put a stock box in place of
            // what is left; such a sliver is no shape.
            if (!std::isfinite(area) || area <= 0 || shortest <= b2_linearSlop) continue;
            polygon.Set(points, n);
            def.shape = &polygon;
        }
        def.isSensor = aCollider.mIsTrigger;
        def.density = 1;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&aCollider);
        aCollider.mFixtures.push_back(body->CreateFixture(&def));
    }
}

// Carries transform changes into the native world. Bodies that still stand where their transform
// is are left alone by Place, so the simulation runs on undisturbed.
void PhysicsScene2D::Sync() {
    auto& state = Get();
    for (RigidBody2D* body : state.bodies)
        if (auto owner = body->Owner()) Place(*body->mBody, PoseOf(owner->GetTransform()));
    for (Collider2D* collider : state.colliders) SyncCollider(*collider);
}

void PhysicsScene2D::Step() {
    auto& state = Get();
    if (!state.world) return;
    // Comes before the native step so that the simulation starts from the transforms as scripts
    // left them.
    Sync();
    state.world->Step(Time::FixedDeltaTime(), 8, 3);
    for (RigidBody2D* body : state.bodies) {
        auto owner = body->Owner();
        // For the other bodies the transform stays in charge, and the next Sync places the native
        // body by it.
        if (!owner || body->mType != BodyType2D::Dynamic || !body->mSimulated) continue;
        Transform& transform = owner->GetTransform();
        const Pose before = PoseOf(transform);
        const b2Vec2 p = body->mBody->GetPosition();
        // The shortest turn since the transform was last set: a body at 370 degrees against a
        // transform at 5 gives 5, not 365.
        const float turn = std::remainder(body->mBody->GetAngle() - before.angle, 2 * kPi);
        transform.Position({p.x, p.y, transform.Position().z});
        // The turn is added on top of the present rotation instead of replacing it, so a tilt
        // about x or y survives, just as the z position does above.
        if (turn != 0) transform.Rotation(Quaternion::AngleAxis(turn * 180 / kPi, {0, 0, 1}) * transform.Rotation());
    }
    UpdateOverlaps();
}

void PhysicsScene2D::UpdateOverlaps() {
    auto& state = Get();
    auto kind = [](const Collider2D& c) { return c.mHost ? c.mHost->mType : BodyType2D::Static; };
    auto full = [](const Collider2D& c) { return c.mHost && c.mHost->mFullKinematicContacts; };
    // Decides by body type whether a pair is reported. A kinematic body with full contacts against
    // a static one is; without full contacts it is not, and two static ones never are.
    auto reported = [&](const Collider2D& a, const Collider2D& b) {
        const BodyType2D ka = kind(a), kb = kind(b);
        if (ka == BodyType2D::Dynamic || kb == BodyType2D::Dynamic) return true;
        return (ka == BodyType2D::Kinematic && full(a)) || (kb == BodyType2D::Kinematic && full(b));
    };

    struct Query : b2QueryCallback {
        b2Fixture* fixture = nullptr;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* aOther) override {
            // Pieces on the same body are left out, which also keeps a trigger from finding
            // itself. Returning true goes on with the search.
            if (aOther->GetBody() != fixture->GetBody()) found.push_back(aOther);
            return true;
        }
    } query;

    std::set<std::pair<Collider2D*, Collider2D*>> now;
    for (Collider2D* trigger : state.colliders) {
        if (!trigger->mIsTrigger) continue;
        for (b2Fixture* fixture : trigger->mFixtures) {
            // A disabled body has no entries in the broad phase, so asking its fixture for
            // GetAABB(0) would be invalid.
            if (!fixture->GetBody()->IsEnabled()) continue;
            query.fixture = fixture;
            query.found.clear();
            // The box search only gathers candidates; Overlap makes the exact decision on the
            // shapes.
            state.world->QueryAABB(&query, fixture->GetAABB(0));
            const WorldPiece mine = PieceOf(*fixture);
            for (b2Fixture* other : query.found) {
                Collider2D* collider = ColliderOf(*other);
                auto key = std::minmax(trigger, collider);
                // Skips a pair already found through another piece or, when both are triggers,
                // from the other side.
                if (now.count(key) || !reported(*trigger, *collider)) continue;
                if (Overlap(mine, PieceOf(*other))) now.insert(key);
            }
        }
    }

    using Shared = std::pair<std::shared_ptr<Collider2D>, std::shared_ptr<Collider2D>>;
    // Shared pointers are taken before the first report, so the colliders stay alive even if a
    // listener destroys their objects.
    std::vector<Shared> entered, left;
    for (const auto& pair : now)
        if (!state.overlaps.count(pair)) entered.emplace_back(SharedFrom(pair.first), SharedFrom(pair.second));
    for (const auto& pair : state.overlaps)
        if (!now.count(pair)) left.emplace_back(SharedFrom(pair.first), SharedFrom(pair.second));
    // Stored before the reports go out, so a listener that disables a collider has EndOverlaps
    // work on the new set.
    state.overlaps = std::move(now);

    for (const auto& [a, b] : left) {
        Notify(a, b, false);
        Notify(b, a, false);
    }
    for (const auto& [a, b] : entered) {
        // A listener of an earlier report may have ended this overlap already.
        if (!state.overlaps.count(std::minmax(a.get(), b.get()))) continue;
        Notify(a, b, true);
        Notify(b, a, true);
    }
}

void PhysicsScene2D::EndOverlaps(RigidBody2D& aBody) {
    for (Collider2D* collider : Get().colliders)
        if (collider->mHost == &aBody) EndOverlaps(*collider);
}

// Takes the collider's pairs out of the set first and reports afterwards, because listeners may
// change the set and that would break the iteration. Both sides are told.
void PhysicsScene2D::EndOverlaps(Collider2D& aCollider) {
    auto& state = Get();
    std::vector<std::shared_ptr<Collider2D>> partners;
    for (auto it = state.overlaps.begin(); it != state.overlaps.end();) {
        if (it->first == &aCollider || it->second == &aCollider) {
            partners.push_back(SharedFrom(it->first == &aCollider ? it->second : it->first));
            it = state.overlaps.erase(it);
        } else {
            ++it;
        }
    }
    if (partners.empty()) return;
    auto self = SharedFrom(&aCollider);
    for (const auto& other : partners) {
        Notify(self, other, false);
        Notify(other, self, false);
    }
}

// Tells one side of a pair about the other: the listeners on its object, then those on its body's
// object if that is a different one, then its event. Callers call it twice with the roles swapped.
void PhysicsScene2D::Notify(const std::shared_ptr<Collider2D>& aSelf, const std::shared_ptr<Collider2D>& aOther,
                            bool aEnter) {
    if (!aSelf || !aOther) return;
    auto owner = aSelf->Owner();
    std::vector<std::shared_ptr<SceneObject>> objects;
    if (owner) objects.push_back(owner);
    if (aSelf->mHost)
        if (auto base = aSelf->mHost->Owner(); base && base != owner) objects.push_back(base);
    for (const auto& object : objects) {
        for (const auto& component : object->GetAllComponents()) {
            auto* listener = dynamic_cast<TriggerListener2D*>(component.get());
            if (!listener || !component->IsActiveAndEnabled()) continue;
            // Caught per listener, so one that throws does not keep the others or the event from
            // being told.
            try {
                if (aEnter)
                    listener->OnTriggerEntered(*aOther);
                else
                    listener->OnTriggerLeft(*aOther);
            } catch (...) {
                EngineLog::Exception(std::current_exception(), "trigger report of " + object->Name());
            }
        }
    }
    try {
        (aEnter ? aSelf->TriggerEntered : aSelf->TriggerLeft).Raise(aOther);
    } catch (...) {
        EngineLog::Exception(std::current_exception(), "trigger event of " + aSelf->Name());
    }
}

bool PhysicsScene2D::Contains(const Collider2D& aCollider, const Vector2& aPoint) {
    if (!aCollider.mRegistered) return false;
    // Has to come before the loop, as it may destroy and replace the fixtures in mFixtures.
    Sync();
    for (b2Fixture* fixture : aCollider.mFixtures)
        if (fixture->GetBody()->IsEnabled() && PieceHolds(PieceOf(*fixture), {aPoint.x, aPoint.y})) return true;
    return false;
}

std::shared_ptr<Collider2D> PhysicsScene2D::OverlapPoint(const Vector2& aPoint, int aLayerMask) {
    // Without a world no collider has been added yet. Where several colliders hold the point, the
    // one enabled first is returned.
    if (!Get().world) return nullptr;
    Sync();
    for (Collider2D* collider : Get().colliders) {
        if (!InMask(*collider, aLayerMask)) continue;
        for (b2Fixture* fixture : collider->mFixtures)
            if (fixture->GetBody()->IsEnabled() && PieceHolds(PieceOf(*fixture), {aPoint.x, aPoint.y}))
                return SharedFrom(collider);
    }
    return nullptr;
}

// Treats each collider as flat in the plane at its object's world z, cuts the ray with that plane
// and tests the x and y found there against the fixtures. The smallest t wins.
RayHit2D PhysicsScene2D::GetRayIntersection(const Ray& aRay, float aDistance, int aLayerMask) {
    RayHit2D hit;
    // A ray that runs along the planes crosses none of them, and the division for t would blow up.
    if (!Get().world || std::abs(aRay.direction.z) < 1e-8f) return hit;
    Sync();
    float best = INFINITY;
    for (Collider2D* collider : Get().colliders) {
        auto owner = collider->Owner();
        if (!owner || !InMask(*collider, aLayerMask)) continue;
        // From z = -10 with a z direction of 1, an object at z = 0 is met at t = 10; a negative t
        // lies behind the origin.
        const float t = (owner->GetTransform().Position().z - aRay.origin.z) / aRay.direction.z;
        // Rejecting equal values keeps the collider enabled first when two lie at the same depth.
        if (t < 0 || t > aDistance || t >= best) continue;
        const Vector3 p = aRay.GetPoint(t);
        for (b2Fixture* fixture : collider->mFixtures) {
            if (!fixture->GetBody()->IsEnabled() || !PieceHolds(PieceOf(*fixture), {p.x, p.y})) continue;
            best = t;
            hit.point = {p.x, p.y};
            hit.distance = t;
            hit.collider = SharedFrom(collider);
            // The pieces of one collider share the same t, so one that holds the point is enough.
            break;
        }
    }
    return hit;
}

}  // namespace Engine
