#pragma once

#include <memory>

#include "platform/engine/render/SkinnedMeshRenderer.h"

namespace Quorvalin::Framework {

/// One envelope on one blend shape of a skinned mesh: from its start time it fades the shape's
/// weight from the fade-in weight to the playing weight, holds it, then fades to the fade-out
/// weight, where it stays once the envelope has ended. Times are in the unit of the steps given to
/// Update, counted from the start time; weights are percent, clamped to 0..100.
///
/// Of every cycle of show + hide plays, the envelope is active on the first `show` ones. An index
/// that names no blend shape of the renderer's mesh is never written (a warning says so once).
/// Main thread only.
class FacialAnimation : public Engine::Object {
public:
    /// Sets the shape's weight to 0 at once.
    FacialAnimation(const std::shared_ptr<Engine::SkinnedMeshRenderer>& aRenderer, int aBlendShapeIndex,
                    float aStartTime, float aFadeinTime, float aFadeinWeight, float aPlayingTime, float aPlayingWeight,
                    float aFadeoutTime, float aFadeoutWeight, int aShowCount, int aHideCount);

    QV_PROPERTY int BlendShapeIndex() const { return mBlendShapeIndex; }
    /// Fade-in + hold + fade-out, without the start time.
    QV_PROPERTY float Length() const { return mFadeoutStartTime + mFadeoutLength; }

    /// Moves the envelope's time on by `aDelta` and writes the weight for it; 0 does nothing.
    void Update(float aDelta);
    /// Writes the weight at `aTime`: nothing before the start, nothing while it holds, the end weight
    /// (and the envelope turns inactive) past its end. An inactive envelope writes nothing.
    void PlayStatic(float aTime);
    /// Counts one more play and decides whether the envelope shows on it. The time is kept.
    void Play();
    /// Writes weight 0 and rewinds the time and the play count.
    void Stop();

private:
    void Write(float aWeight);

    std::shared_ptr<Engine::SkinnedMeshRenderer> mRenderer;
    int mBlendShapeIndex = 0;
    float mStartTime = 0;
    float mFadeinLength = 0;
    float mFadeoutLength = 0;
    float mFadeinWeight = 0;
    float mPlayingWeight = 0;
    float mFadeoutWeight = 0;
    float mFadeinEndTime = 0;
    float mFadeoutStartTime = 0;
    int mShowCount = 0;
    int mHideCount = 0;
    float mTime = 0;
    bool mActive = true;
    int mLoopCount = 0;
    bool mWarned = false;
};

}  // namespace Quorvalin::Framework
