#pragma once

#include "base/Vector2.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Game::Instance {

/// Gives sprite objects 2D colliders and a kinematic body, so that their overlaps are reported.
class SpriteColliderTools {
public:
    /// Takes or adds the collider of the coded kind and sets its trigger flag: 1 box, 2 polygon,
    /// 3 and 5 capsule, 4 circle; another code adds nothing.
    static void AddCollider2D(Engine::SceneObject* aObject, bool aIsTrigger, int aColliderType);
    /// The size of the object's box collider, else of its capsule collider.
    static void SetColliderSize(Engine::SceneObject* aObject, const Engine::Vector2& aSize);
    /// The offset of the object's box collider, else of its capsule collider.
    static void SetColliderOffset(Engine::SceneObject* aObject, const Engine::Vector2& aOffset);
    /// Takes or adds a 2D body: kinematic, simulated, with contacts against kinematic and static bodies.
    static void AddRigibody2D(Engine::SceneObject* aObject);
};

}  // namespace Quorvalin::Game::Instance
