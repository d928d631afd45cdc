/*
 * Turns elapsed time into a blend shape weight: Update advances the clock, PlayStatic picks the
 * phase and Write sets the weight on the mesh. Play only decides whether the envelope is active
 * for this round, and only Stop rewinds the clock.
 */
#include "host/presentation/animation/FacialAnimation.h"

#include <algorithm>

#include "host/core/log/Log.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::Framework {
namespace {

float Clamp100(float aWeight) { return std::clamp(aWeight, 0.0f, 100.0f); }

}  // namespace

FacialAnimation::FacialAnimation(const std::shared_ptr<Engine::SkinnedMeshRenderer>& aRenderer, int aBlendShapeIndex,
                                 float aStartTime, float aFadeinTime, float aFadeinWeight, float aPlayingTime,
                                 float aPlayingWeight, float aFadeoutTime, float aFadeoutWeight, int aShowCount,
                                 int aHideCount)
    : mRenderer(aRenderer),
      mBlendShapeIndex(aBlendShapeIndex),
      mStartTime(aStartTime),
      mFadeinLength(aFadeinTime),
      mFadeoutLength(aFadeoutTime),
      mFadeinWeight(Clamp100(aFadeinWeight)),
      mPlayingWeight(Clamp100(aPlayingWeight)),
      mFadeoutWeight(Clamp100(aFadeoutWeight)),
      mFadeinEndTime(aFadeinTime),
      mFadeoutStartTime(aFadeinTime + aPlayingTime),
      mShowCount(aShowCount),
      mHideCount(aHideCount) {
    Write(0);
}

void FacialAnimation::Write(float aWeight) {
    // The shared pointer can outlive the engine's renderer, so destruction is checked as well as
    // null.
    if (!mRenderer || mRenderer->IsDestroyed()) return;
    const auto mesh = mRenderer->SharedMesh();
    const int shapes = mesh ? mesh->BlendShapeCount() : 0;
    if (mBlendShapeIndex < 0 || mBlendShapeIndex >= shapes) {
        if (!mWarned)
            Log::Warn("facial animation: blend shape {0} is not one of the mesh's {1}", mBlendShapeIndex, shapes);
        mWarned = true;
        return;
    }
    mRenderer->SetBlendShapeWeight(mBlendShapeIndex, aWeight);
}

void FacialAnimation::Update(float aDelta) {
    if (aDelta == 0) return;
    mTime += aDelta;
    PlayStatic(mTime);
}

void FacialAnimation::PlayStatic(float aTime) {
    if (!mActive || aTime < mStartTime) return;
    // Clearing the flag makes the end weight a single write; later steps leave the shape alone
    // until Play activates the envelope again.
    if (aTime > mStartTime + (mFadeoutStartTime + mFadeoutLength)) {
        Write(mFadeoutWeight);
        mActive = false;
        return;
    }
    const float u = aTime - mStartTime;
    if (u < mFadeinEndTime) {
        // u lies between 0 and the fade-in length here, so the divisor is above zero. From weight
        // 20 to 80 over 0.5, u = 0.25 gives 20 + 0.25 * 120 = 50.
        Write(mFadeinWeight + u * ((mPlayingWeight - mFadeinWeight) / mFadeinLength));
    } else if (u > mFadeoutStartTime) {
        // From weight 80 to 0 over 0.5 with the fade-out starting at 1.5, u = 1.75 gives 80 - 0.25
        // * 80 / 0.5 = 40.
        Write(mPlayingWeight - ((u - mFadeoutStartTime) * (mPlayingWeight - mFadeoutWeight)) / mFadeoutLength);
    }
}

void FacialAnimation::Play() {
    const int n = mShowCount + mHideCount;
    // With show 2 and hide 1 the count runs 1, 2, 3, 1, so the envelope shows twice and then skips
    // one play. The zero check avoids a modulo by zero.
    const int r = n == 0 ? mLoopCount : mLoopCount % n;
    mLoopCount = r + 1;
    mActive = mShowCount >= mLoopCount;
}

void FacialAnimation::Stop() {
    Write(0);
    mTime = 0;
    mLoopCount = 0;
}

}  // namespace Quorvalin::Framework
