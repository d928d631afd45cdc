/*
 * Finds a physics component on an object, or adds it, and then configures it, so repeated calls
 * reuse what is there. The public methods first turn away a null or destroyed object with a
 * warning. The size and offset setters add nothing themselves, so AddCollider2D has to come first,
 * and they pass over polygon and circle colliders.
 */
#include "host/map/control/SpriteColliderTools.h"

#include "host/core/log/Log.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/physics/CapsuleCollider2D.h"
#include "platform/engine/physics/CircleCollider2D.h"
#include "platform/engine/physics/PolygonCollider2D.h"
#include "platform/engine/physics/RigidBody2D.h"

namespace Quorvalin::Game::Instance {
namespace {

using Framework::Log;

// Returning the base type lets AddCollider2D set the trigger flag in one place for all kinds.
template <class T>
std::shared_ptr<Engine::Collider2D> TakeOrAdd(Engine::SceneObject& aObject) {
    if (auto held = aObject.Get<T>()) return held;
    return aObject.Add<T>();
}

}  // namespace

// A second call with the same code only updates the trigger flag. A code for another kind adds
// that collider beside the earlier one, which is not removed.
void SpriteColliderTools::AddCollider2D(Engine::SceneObject* aObject, bool aIsTrigger, int aColliderType) {
    if (!aObject || aObject->IsDestroyed()) {
        Log::Warn("AddCollider2D Err! Object is null");
        return;
    }
    std::shared_ptr<Engine::Collider2D> collider;
    switch (aColliderType) {
        case 1:
            collider = TakeOrAdd<Engine::BoxCollider2D>(*aObject);
            break;
        case 2:
            collider = TakeOrAdd<Engine::PolygonCollider2D>(*aObject);
            break;
        case 3:
        case 5:
            collider = TakeOrAdd<Engine::CapsuleCollider2D>(*aObject);
            break;
        case 4:
            collider = TakeOrAdd<Engine::CircleCollider2D>(*aObject);
            break;
        default:
            // Has to return here, since no collider was chosen and the line after the switch
            // dereferences it.
            return;
    }
    collider->IsTrigger(aIsTrigger);
}

void SpriteColliderTools::SetColliderSize(Engine::SceneObject* aObject, const Engine::Vector2& aSize) {
    if (!aObject || aObject->IsDestroyed()) {
        Log::Warn("AddCollider2D Err! Object is null");
        return;
    }
    // If the object has both kinds, only the box changes; if it has neither, the call does nothing
    // and logs nothing.
    if (auto box = aObject->Get<Engine::BoxCollider2D>()) {
        box->Size(aSize);
    } else if (auto capsule = aObject->Get<Engine::CapsuleCollider2D>()) {
        capsule->Size(aSize);
    }
}

void SpriteColliderTools::SetColliderOffset(Engine::SceneObject* aObject, const Engine::Vector2& aOffset) {
    if (!aObject || aObject->IsDestroyed()) {
        Log::Warn("AddCollider2D Err! Object is null");
        return;
    }
    // The same order as in SetColliderSize, so size and offset reach the same collider.
    if (auto box = aObject->Get<Engine::BoxCollider2D>()) {
        box->Offset(aOffset);
    } else if (auto capsule = aObject->Get<Engine::CapsuleCollider2D>()) {
        capsule->Offset(aOffset);
    }
}

void SpriteColliderTools::AddRigibody2D(Engine::SceneObject* aObject) {
    if (!aObject || aObject->IsDestroyed()) {
        Log::Warn("AddRigibody2D Err! Object is null");
        return;
    }
    auto body = aObject->Get<Engine::RigidBody2D>();
    if (!body) body = aObject->Add<Engine::RigidBody2D>();
    // Applied to a body that was already there as well, so its earlier type is overwritten.
    body->BodyType(Engine::BodyType2D::Kinematic);
    body->Simulated(true);
    body->FullKinematicContacts(true);
}

}  // namespace Quorvalin::Game::Instance
