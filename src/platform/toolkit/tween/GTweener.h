#pragma once

#include <memory>

#include "base/Delegate.h"
#include "base/Object.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/tween/TweenPropType.h"
#include "platform/toolkit/tween/TweenValue.h"

namespace Toolkit {

class GObject;

/// One running tween: from a start to an end value over a duration of game time, linear or
/// easing out, driving a property of its target and calling back on each update and at the end.
class GTweener : public Engine::Object {
public:
    using Callback = Engine::Delegate<void(std::shared_ptr<GTweener>)>;

    std::shared_ptr<GTweener> SetTarget(const std::shared_ptr<Engine::Object>& aTarget, TweenPropType aProp);
    std::shared_ptr<GTweener> SetDelay(float aSeconds);
    /// "linear" (default) or "quadOut".
    std::shared_ptr<GTweener> SetEase(const std::string& aEase);
    std::shared_ptr<GTweener> OnUpdate(const Callback& aCallback);
    std::shared_ptr<GTweener> OnComplete(const Callback& aCallback);
    /// Stops the tween; with `aComplete`, at its end value and calling its completion.
    void Kill(bool aComplete = false);

    QV_PROPERTY TweenValue Value() const { return mValue; }
    QV_PROPERTY bool Completed() const { return mDone; }
    QV_PROPERTY std::shared_ptr<Engine::Object> Target() const { return mTarget.lock(); }

    /// Applies `aValue` of `aProp` to `aTarget`: a live transform, then a setter registered for the
    /// target's exact type, then the toolkit's own handling of a widget.
    static void SetProps(const std::shared_ptr<Engine::Object>& aTarget, TweenPropType aProp, const TweenValue& aValue);
    static void SetProps(Engine::Transform& aTarget, TweenPropType aProp, const TweenValue& aValue);
    static void SetProps(GObject& aTarget, TweenPropType aProp, const TweenValue& aValue);

    QV_NO_SCRIPT void Init(const TweenValue& aStart, const TweenValue& aEnd, float aDuration, int aComponents);
    /// Steps by `aSeconds`; false once finished.
    QV_NO_SCRIPT bool Step(float aSeconds);

private:
    void Apply(float aRatio);

    std::weak_ptr<Engine::Object> mTarget;
    TweenPropType mProp = TweenPropType::None;
    TweenValue mStart, mEnd, mValue;
    float mDuration = 0;
    float mDelay = 0;
    float mElapsed = 0;
    int mComponents = 1;
    bool mEaseOut = false;
    bool mHasTarget = false;
    bool mDone = false;
    bool mKilled = false;
    Callback mOnUpdate, mOnComplete;
};

}  // namespace Toolkit
