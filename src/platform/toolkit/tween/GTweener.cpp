/*
 * Advances one tween by elapsed time and writes the interpolated value to its target. Step turns
 * time into a ratio, Apply eases it into the current value, and the SetProps overloads pick the
 * setter that suits the target's type. Init must come before the first step, while the chained
 * setters return the tween itself. Once the done flag is set, Step and Kill do nothing more.
 */
#include "platform/toolkit/tween/GTweener.h"

#include <algorithm>

#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/tween/TweenPropTypeUtilsHelper.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {

std::shared_ptr<GTweener> GTweener::SetTarget(const std::shared_ptr<Engine::Object>& aTarget, TweenPropType aProp) {
    mTarget = aTarget;
    // Remembered apart from the pointer, so that Step can tell a tween that never had a target
    // from one whose target has gone.
    mHasTarget = aTarget != nullptr;
    mProp = aProp;
    return std::static_pointer_cast<GTweener>(shared_from_this());
}

std::shared_ptr<GTweener> GTweener::SetDelay(float aSeconds) {
    mDelay = std::max(0.0f, aSeconds);
    return std::static_pointer_cast<GTweener>(shared_from_this());
}

std::shared_ptr<GTweener> GTweener::SetEase(const std::string& aEase) {
    // Any name other than "quadOut" gives linear motion.
    mEaseOut = aEase == "quadOut";
    return std::static_pointer_cast<GTweener>(shared_from_this());
}

std::shared_ptr<GTweener> GTweener::OnUpdate(const Callback& aCallback) {
    mOnUpdate = aCallback;
    return std::static_pointer_cast<GTweener>(shared_from_this());
}

std::shared_ptr<GTweener> GTweener::OnComplete(const Callback& aCallback) {
    mOnComplete = aCallback;
    return std::static_pointer_cast<GTweener>(shared_from_this());
}

void GTweener::Init(const TweenValue& aStart, const TweenValue& aEnd, float aDuration, int aComponents) {
    mStart = aStart;
    mEnd = aEnd;
    mValue = aStart;
    mDuration = std::max(0.0f, aDuration);
    mComponents = aComponents;
}

void GTweener::Kill(bool aComplete) {
    if (mDone) return;
    if (aComplete) {
        Apply(1);
        // Set before the callback, so a nested Kill from inside it returns at once and completion
        // can't run twice.
        mDone = true;
        auto self = std::static_pointer_cast<GTweener>(shared_from_this());
        if (mOnComplete) mOnComplete(self);
    }
    mDone = true;
    mKilled = true;
}

bool GTweener::Step(float aSeconds) {
    if (mDone) return false;
    // A tween whose target is gone or destroyed ends quietly, with neither update nor completion
    // callback.
    if (mHasTarget) {
        const auto target = mTarget.lock();
        if (!target || target->IsDestroyed()) {
            mDone = true;
            return false;
        }
    }
    mElapsed += std::max(0.0f, aSeconds);
    // Stays negative during the delay, when nothing is written and no callback runs. With delay
    // 0.5 and duration 2, an elapsed time of 1.5 gives t = 1 and ratio 0.5.
    const float t = mElapsed - mDelay;
    if (t < 0) return true;
    // A zero duration jumps to the end on the first step past the delay and avoids dividing by
    // zero.
    const float ratio = mDuration > 0 ? std::min(1.0f, t / mDuration) : 1.0f;
    Apply(ratio);
    // Holds a reference so the tween outlives its callbacks even if one of them empties the
    // running list.
    auto self = std::static_pointer_cast<GTweener>(shared_from_this());
    if (mOnUpdate) mOnUpdate(self);
    // The update callback may have killed the tween; it then leaves the list without a second
    // ending, even at ratio 1.
    if (ratio < 1 || mDone) return !mDone;
    mDone = true;
    if (mOnComplete) mOnComplete(self);
    return false;
}

void GTweener::Apply(float aRatio) {
    // Quadratic ease-out: ratio 0.5 gives 1 - 0.5 * 0.5 = 0.75, so a tween from 10 to 20 stands at
    // 17.5. Both curves meet the end values at ratio 1.
    const float r = mEaseOut ? 1 - (1 - aRatio) * (1 - aRatio) : aRatio;
    mValue.x = mStart.x + (mEnd.x - mStart.x) * r;
    mValue.y = mStart.y + (mEnd.y - mStart.y) * r;
    mValue.z = mStart.z + (mEnd.z - mStart.z) * r;
    mValue.w = mStart.w + (mEnd.w - mStart.w) * r;
    if (mHasTarget && mProp != TweenPropType::None)
        if (auto target = mTarget.lock()) SetProps(target, mProp, mValue);
}

void GTweener::SetProps(const std::shared_ptr<Engine::Object>& aTarget, TweenPropType aProp, const TweenValue& aValue) {
    if (!aTarget) return;
    if (auto* transform = dynamic_cast<Engine::Transform*>(aTarget.get())) {
        if (!transform->IsDestroyed()) {
            SetProps(*transform, aProp, aValue);
            return;
        }
    }
    // A setter registered for the target's type wins over the built-in widget mapping below.
    if (auto setter = TweenPropTypeUtilsHelper::GetPropSetter(aTarget->GetType())) {
        setter(aTarget, aProp, aValue);
        return;
    }
    if (auto* object = dynamic_cast<GObject*>(aTarget.get())) SetProps(*object, aProp, aValue);
}

void GTweener::SetProps(Engine::Transform& aTarget, TweenPropType aProp, const TweenValue& aValue) {
    // Read afresh on each call, so a tween of one axis keeps what others wrote to the remaining
    // axes meanwhile.
    Engine::Vector3 position = aTarget.Position();
    Engine::Vector3 scale = aTarget.LocalScale();
    switch (aProp) {
        case TweenPropType::X:
            position.x = aValue.x;
            aTarget.Position(position);
            break;
        case TweenPropType::Y:
            // Single-value properties travel in x whatever axis they drive: a Y value of 5 turns
            // (1, 2, 3) into (1, 5, 3).
            position.y = aValue.x;
            aTarget.Position(position);
            break;
        case TweenPropType::Z:
            position.z = aValue.x;
            aTarget.Position(position);
            break;
        case TweenPropType::XY:
            aTarget.Position(Engine::Vector3(aValue.x, aValue.y, position.z));
            break;
        case TweenPropType::Position:
            aTarget.Position(Engine::Vector3(aValue.x, aValue.y, aValue.z));
            break;
        case TweenPropType::LocalPosition:
            aTarget.LocalPosition(Engine::Vector3(aValue.x, aValue.y, aValue.z));
            break;
        case TweenPropType::LocalScale:
            aTarget.LocalScale(Engine::Vector3(aValue.x, aValue.y, aValue.z));
            break;
        case TweenPropType::ScaleX:
            scale.x = aValue.x;
            aTarget.LocalScale(scale);
            break;
        case TweenPropType::ScaleY:
            scale.y = aValue.x;
            aTarget.LocalScale(scale);
            break;
        case TweenPropType::Scale:
            // Keeps the current z scale, whereas LocalScale replaces all three axes.
            aTarget.LocalScale(Engine::Vector3(aValue.x, aValue.y, scale.z));
            break;
        default:
            break;
    }
}

void GTweener::SetProps(GObject& aTarget, TweenPropType aProp, const TweenValue& aValue) {
    // A disposed widget may still be referenced, so the pointer being alive isn't enough to write
    // to it.
    if (aTarget.IsDisposed()) return;
    switch (aProp) {
        case TweenPropType::X:
            aTarget.X(aValue.x);
            break;
        case TweenPropType::Y:
            aTarget.Y(aValue.x);
            break;
        case TweenPropType::XY:
        // Widgets are placed in two dimensions here, so Position acts as XY and its z is dropped.
        case TweenPropType::Position:
            aTarget.SetXY(aValue.x, aValue.y);
            break;
        case TweenPropType::Width:
            aTarget.Width(aValue.x);
            break;
        case TweenPropType::Height:
            aTarget.Height(aValue.x);
            break;
        case TweenPropType::Size:
            aTarget.SetSize(aValue.x, aValue.y);
            break;
        case TweenPropType::ScaleX:
            // Takes the other axis from the widget, which lets separate ScaleX and ScaleY tweens
            // run together.
            aTarget.Scale(Engine::Vector2(aValue.x, aTarget.Scale().y));
            break;
        case TweenPropType::ScaleY:
            aTarget.Scale(Engine::Vector2(aTarget.Scale().x, aValue.x));
            break;
        case TweenPropType::Scale:
            aTarget.Scale(Engine::Vector2(aValue.x, aValue.y));
            break;
        case TweenPropType::Rotation:
            aTarget.Rotation(aValue.x);
            break;
        case TweenPropType::Alpha:
            aTarget.Alpha(aValue.x);
            break;
        // Properties without a case here, such as Z or LocalPosition, leave the widget unchanged.
        default:
            break;
    }
}

}  // namespace Toolkit
