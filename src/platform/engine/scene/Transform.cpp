/*
 * Turns the stored local position, rotation and scale into world values and back, and edits the
 * hierarchy. World values are worked out on each call by climbing the parents, and the world
 * setters convert to local values through the parent. The links themselves live in the owning
 * SceneObject, so a transform without an owner has no parent or children, and moves go through the
 * owner's Unlink and LinkTo.
 */
#include "platform/engine/scene/Transform.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneRuntime.h"

namespace Engine {
namespace {

glm::vec3 ToGlm(const Vector3& aValue) { return {aValue.x, aValue.y, aValue.z}; }
Vector3 FromGlm(const glm::vec3& aValue) { return {aValue.x, aValue.y, aValue.z}; }
glm::quat ToGlm(const Quaternion& aValue) { return glm::quat(aValue.w, aValue.x, aValue.y, aValue.z); }
Quaternion FromGlm(const glm::quat& aValue) { return {aValue.x, aValue.y, aValue.z, aValue.w}; }

glm::quat Normalized(const Quaternion& aValue) {
    glm::quat q = ToGlm(aValue);
    float length = glm::length(q);
    // A zero or NaN length fails the test and gives the identity rotation instead of a division by
    // zero.
    return length > 1e-12f ? q / length : glm::quat(1, 0, 0, 0);
}

// Euler conversions are the math records' own, so that both agree to the last bit.
glm::quat FromEuler(const Vector3& aDegrees) { return ToGlm(Quaternion::Euler(aDegrees)); }
Vector3 ToEuler(const glm::quat& aRotation) { return FromGlm(aRotation).eulerAngles(); }

glm::mat4 LocalMatrix(const Transform& aTransform) {
    // Scale acts first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1), ToGlm(aTransform.LocalPosition()));
    m *= glm::mat4_cast(Normalized(aTransform.LocalRotation()));
    return glm::scale(m, ToGlm(aTransform.LocalScale()));
}

glm::mat4 WorldMatrix(const Transform* aTransform) {
    glm::mat4 m(1);
    // Each ancestor is multiplied on the left, so it acts after everything below it. A null
    // transform gives the identity, which suits the parent of a root.
    for (const Transform* t = aTransform; t; t = t->Parent()) m = LocalMatrix(*t) * m;
    return m;
}

glm::quat WorldRotation(const Transform* aTransform) {
    glm::quat q(1, 0, 0, 0);
    for (const Transform* t = aTransform; t; t = t->Parent()) q = Normalized(t->LocalRotation()) * q;
    return q;
}

glm::vec3 WorldScale(const Transform* aTransform) {
    glm::vec3 s(1);
    // Rotation is ignored, so the product is only approximate below a rotated object when a
    // parent's scale is uneven.
    for (const Transform* t = aTransform; t; t = t->Parent()) s *= ToGlm(t->LocalScale());
    return s;
}

float SafeDivide(float aValue, float aBy) { return std::abs(aBy) > 1e-12f ? aValue / aBy : 0.0f; }

}  // namespace

Transform::Transform() = default;

void Transform::LocalRotation(const Quaternion& aRotation) { mLocalRotation = FromGlm(Normalized(aRotation)); }

Vector3 Transform::LocalEulerAngles() const { return ToEuler(Normalized(mLocalRotation)); }

void Transform::LocalEulerAngles(const Vector3& aDegrees) { mLocalRotation = FromGlm(FromEuler(aDegrees)); }

Vector3 Transform::Position() const { return FromGlm(glm::vec3(WorldMatrix(this)[3])); }

void Transform::Position(const Vector3& aPosition) {
    const Transform* parent = Parent();
    if (!parent) {
        mLocalPosition = aPosition;
        return;
    }
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0,
    // 0).
    mLocalPosition = FromGlm(glm::vec3(glm::inverse(WorldMatrix(parent)) * glm::vec4(ToGlm(aPosition), 1)));
}

Quaternion Transform::Rotation() const { return FromGlm(WorldRotation(this)); }

void Transform::Rotation(const Quaternion& aRotation) {
    const glm::quat parent = WorldRotation(Parent());
    // World is parent times local, so the parent's turn is undone on the left: below a parent
    // turned 90 degrees about y, a wanted 120 is stored as 30.
    mLocalRotation = FromGlm(glm::normalize(glm::inverse(parent) * Normalized(aRotation)));
}

Vector3 Transform::EulerAngles() const { return ToEuler(WorldRotation(this)); }

void Transform::EulerAngles(const Vector3& aDegrees) { Rotation(FromGlm(FromEuler(aDegrees))); }

Vector3 Transform::LossyScale() const { return FromGlm(WorldScale(this)); }

Vector3 Transform::Forward() const { return FromGlm(WorldRotation(this) * glm::vec3(0, 0, 1)); }
Vector3 Transform::Up() const { return FromGlm(WorldRotation(this) * glm::vec3(0, 1, 0)); }
Vector3 Transform::Right() const { return FromGlm(WorldRotation(this) * glm::vec3(1, 0, 0)); }

Vector3 Transform::TransformPoint(const Vector3& aPoint) const {
    return FromGlm(glm::vec3(WorldMatrix(this) * glm::vec4(ToGlm(aPoint), 1)));
}

Vector3 Transform::InverseTransformPoint(const Vector3& aPoint) const {
    return FromGlm(glm::vec3(glm::inverse(WorldMatrix(this)) * glm::vec4(ToGlm(aPoint), 1)));
}

Vector3 Transform::TransformDirection(const Vector3& aDirection) const {
    return FromGlm(WorldRotation(this) * ToGlm(aDirection));
}

Vector3 Transform::InverseTransformDirection(const Vector3& aDirection) const {
    return FromGlm(glm::inverse(WorldRotation(this)) * ToGlm(aDirection));
}

void Transform::Translate(const Vector3& aOffset, bool aWorldSpace) {
    // An offset in the object's own space is turned but not scaled: (0, 0, 1) moves it one world
    // unit along Forward().
    const glm::vec3 offset = aWorldSpace ? ToGlm(aOffset) : WorldRotation(this) * ToGlm(aOffset);
    Position(FromGlm(ToGlm(Position()) + offset));
}

void Transform::Rotate(const Vector3& aDegrees, bool aWorldSpace) {
    const glm::quat turn = FromEuler(aDegrees);
    // A turn multiplied on the left acts about the world axes, on the right about the object's
    // own.
    if (aWorldSpace)
        Rotation(FromGlm(turn * WorldRotation(this)));
    else
        mLocalRotation = FromGlm(glm::normalize(Normalized(mLocalRotation) * turn));
}

Transform* Transform::Parent() const { return mOwner && mOwner->mParent ? mOwner->mParent->mTransform.get() : nullptr; }

void Transform::SetParent(Transform* aParent, bool aWorldPositionStays) {
    if (!mOwner || mOwner->mDestroying || mOwner->IsDestroyed()) return;
    SceneObject& self = *mOwner;
    if (aParent) {
        if (aParent == this || aParent->IsChildOf(*this) || !aParent->mOwner || aParent->mOwner->mDestroying ||
            aParent->mOwner->IsDestroyed()) {
            EngineLog::Warning("SetParent: " + self.ToString() + " cannot move under " + aParent->ToString());
            return;
        }
    }
    // An unplaced object goes on even when both parents are null, because it still has to join a
    // scene.
    if (self.mPlaced && Parent() == aParent) return;

    SceneRuntime::Busy busy;
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const glm::vec3 scale = WorldScale(this);

    // EnsurePlaced is not used here: it would make the object a root of the active scene and could
    // turn its components live before the move.
    if (!self.mPlaced) {
        self.mPlaced = true;
        SceneRuntime::Get().RemovePending(&self);
    }
    // Read before Unlink, which clears it: a child that becomes a root stays in its old scene,
    // such as the kept one.
    Scene* scene = self.GetScene();
    auto held = self.Unlink();
    if (aParent) {
        aParent->mOwner->EnsurePlaced();
        self.LinkTo(aParent->mOwner, nullptr);
    } else {
        self.LinkTo(nullptr, scene ? scene : SceneManager::ActiveScene());
    }
    // The pose was read under the old parent and is now expressed under the new one: world scale 6
    // below a parent scale of 2 becomes 3. Otherwise the local values stay and the object may
    // jump.
    if (aWorldPositionStays) {
        Position(position);
        Rotation(rotation);
        const glm::vec3 parentScale = WorldScale(aParent);
        mLocalScale = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                       SafeDivide(scale.z, parentScale.z)};
    }
    // Comes last so that components told of a change see the final parent and pose.
    self.UpdateActive();
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform*>(t);
}

int Transform::ChildCount() const { return mOwner ? static_cast<int>(mOwner->mChildren.size()) : 0; }

Transform* Transform::GetChild(int aIndex) const {
    if (!mOwner || aIndex < 0 || aIndex >= ChildCount()) return nullptr;
    return mOwner->mChildren[static_cast<size_t>(aIndex)]->mTransform.get();
}

Transform* Transform::Find(const std::string& aPath) const {
    const Transform* at = this;
    size_t start = 0;
    bool stepped = false;
    while (start <= aPath.size()) {
        size_t end = aPath.find('/', start);
        if (end == std::string::npos) end = aPath.size();
        if (end > start) {
            const std::string name = aPath.substr(start, end - start);
            const Transform* next = nullptr;
            // The first child of that name is taken, inactive or hidden ones too, with no return
            // to a later namesake if the rest of the path fails below it.
            for (int i = 0; i < at->ChildCount() && !next; ++i)
                if (at->GetChild(i)->mOwner->Name() == name) next = at->GetChild(i);
            if (!next) return nullptr;
            at = next;
            stepped = true;
        }
        start = end + 1;
    }
    return stepped ? const_cast<Transform*>(at) : nullptr;
}

bool Transform::IsChildOf(const Transform& aParent) const {
    for (const Transform* t = Parent(); t; t = t->Parent())
        if (t == &aParent) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!mOwner || (!mOwner->mParent && !mOwner->mScene)) return 0;
    const auto& list = mOwner->mParent ? mOwner->mParent->mChildren : mOwner->mScene->mRoots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == mOwner) return static_cast<int>(i);
    return 0;
}

void Transform::SiblingIndex(int aIndex) {
    if (!mOwner || (!mOwner->mParent && !mOwner->mScene)) return;
    SceneObject* parent = mOwner->mParent;
    Scene* scene = mOwner->mScene;
    auto held = mOwner->Unlink();
    // The index counts the list without this object: in a, b, c, moving a to 1 gives b, a, c.
    // Negative values are raised to 0, since LinkTo would append them.
    mOwner->LinkTo(parent, scene, std::max(0, aIndex));
}

void Transform::DetachChildren() {
    if (!mOwner) return;
    // SetParent erases each child from mChildren, so a copy is walked.
    auto children = mOwner->mChildren;
    for (auto& child : children) child->mTransform->SetParent(nullptr, true);
}

}  // namespace Engine
