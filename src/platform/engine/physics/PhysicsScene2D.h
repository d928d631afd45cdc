#pragma once

#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "base/Vector2.h"
#include "platform/engine/physics/RayHit2D.h"
#include "platform/engine/render/Ray.h"

class b2World;
class b2Body;

namespace Engine {

class Collider2D;
class RigidBody2D;

/// The one 2D physics scene: the world of every live RigidBody2D and Collider2D, stepped at each
/// fixed physics step after the components' own step, and the queries against it. Main thread only.
class PhysicsScene2D {
public:
    /// World units per second squared. Default (0, -9.81). Values that are not finite are refused.
    QV_PROPERTY static Vector2 Gravity();
    QV_PROPERTY static void Gravity(const Vector2& aGravity);

    /// The first live collider whose shape holds the world point, among objects whose layer is in
    /// `aLayerMask`; null when none.
    static std::shared_ptr<Collider2D> OverlapPoint(const Vector2& aPoint, int aLayerMask = -1);
    /// The nearest collider that the ray meets where it crosses the plane z = the collider object's
    /// world z, within `aDistance` along the ray, among objects whose layer is in `aLayerMask`.
    static RayHit2D GetRayIntersection(const Ray& aRay, float aDistance = std::numeric_limits<float>::infinity(),
                                       int aLayerMask = -1);

    /// Places bodies and shapes from their transforms, simulates one fixed step of Time's fixed
    /// delta, writes dynamic bodies back and reports overlap changes.
    QV_NO_SCRIPT static void Step();

private:
    friend class Collider2D;
    friend class RigidBody2D;

    struct State;
    static State& Get();
    static b2World& World();
    /// Brings every body and shape in line with the scene objects.
    static void Sync();
    static void SyncCollider(Collider2D& aCollider);
    static void DropFixtures(Collider2D& aCollider);
    static void AddCollider(Collider2D& aCollider);
    static void RemoveCollider(Collider2D& aCollider);
    static void AddBody(RigidBody2D& aBody);
    static void RemoveBody(RigidBody2D& aBody);
    static void UpdateOverlaps();
    /// True when the collider's shape holds the world point, after Sync.
    static bool Contains(const Collider2D& aCollider, const Vector2& aPoint);
    static void EndOverlaps(Collider2D& aCollider);
    static void EndOverlaps(RigidBody2D& aBody);
    static void Notify(const std::shared_ptr<Collider2D>& aSelf, const std::shared_ptr<Collider2D>& aOther,
                       bool aEnter);
};

}  // namespace Engine
