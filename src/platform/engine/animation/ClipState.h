#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/engine/animation/AnimationClip.h"

namespace Engine {

/// One named clip of a ClipPlayer and how it plays there. Main thread only.
class ClipState : public Object {
public:
    ClipState(std::string aName, std::shared_ptr<AnimationClip> aClip);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY std::shared_ptr<AnimationClip> Clip() const { return mClip; }
    /// Multiplies game time. Default 1.
    QV_PROPERTY float Speed() const { return mSpeed; }
    QV_PROPERTY void Speed(float aSpeed) { mSpeed = aSpeed; }
    /// Seconds played, not wrapped.
    QV_PROPERTY float Time() const { return mTime; }
    QV_PROPERTY void Time(float aSeconds) { mTime = aSeconds; }
    /// Time over the clip's length: 1 at the end of the first run through.
    QV_PROPERTY float NormalizedTime() const;
    QV_PROPERTY void NormalizedTime(float aValue);
    /// The clip's length in seconds.
    QV_PROPERTY float Length() const { return mClip ? mClip->Length() : 0; }
    /// Default the clip's.
    QV_PROPERTY ClipWrapMode WrapMode() const { return mWrapMode; }
    QV_PROPERTY void WrapMode(ClipWrapMode aMode) { mWrapMode = aMode; }
    /// Playing now.
    QV_PROPERTY bool Enabled() const { return mEnabled; }
    QV_PROPERTY void Enabled(bool aEnabled) { mEnabled = aEnabled; }

private:
    std::string mName;
    std::shared_ptr<AnimationClip> mClip;
    float mSpeed = 1;
    float mTime = 0;
    ClipWrapMode mWrapMode;
    bool mEnabled = false;
};

}  // namespace Engine
