/*
 * Plays a list of frames by adding up scaled game time and swapping the texture that the GImage
 * base shows. Update() advances the clip before the base update, so a new frame is on the image in
 * the same step. Setting the frames or choosing a frame restarts the elapsed time.
 */
#include "platform/toolkit/widget/GMovieClip.h"

#include <algorithm>

#include "platform/engine/canvas/Image.h"
#include "platform/toolkit/package/MovieClipFrame.h"
#include "platform/toolkit/package/NTexture.h"

namespace Toolkit {

void GMovieClip::SetFrames(const std::vector<std::shared_ptr<MovieClipFrame>>& aFrames, float aInterval) {
    mFrames = aFrames;
    mInterval = aInterval;
    mFrame = 0;
    mElapsed = 0;
    ShowFrame();
}

void GMovieClip::Frame(int aFrame) {
    mFrame = mFrames.empty() ? 0 : std::clamp(aFrame, 0, FrameCount() - 1);
    mElapsed = 0;
    ShowFrame();
}

void GMovieClip::ShowFrame() {
    // mFrame must be a valid index here: SetFrames resets it, Frame() clamps it and Advance()
    // wraps it.
    mTexture = mFrames.empty() ? nullptr : mFrames[static_cast<size_t>(mFrame)]->texture;
    Show(*mImage, mTexture.get());
}

bool GMovieClip::GetGearAnimation(bool& aPlaying, int& aFrame) const {
    aPlaying = mPlaying;
    aFrame = mFrame;
    return true;
}

void GMovieClip::SetGearAnimation(bool aPlaying, int aFrame) {
    mPlaying = aPlaying;
    // Frame() clamps, so a gear may hold an index beyond the current clip.
    Frame(aFrame);
}

void GMovieClip::Advance(float aSeconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    if (!mPlaying || mFrames.empty() || mTimeScale <= 0 || !(aSeconds > 0)) return;
    const int count = FrameCount();
    if (mInterval <= 0) {
        mFrame = (mFrame + 1) % count;
        ShowFrame();
        return;
    }
    const int before = mFrame;
    // With interval 0.1, scale 1 and no extra delays, a step of 0.25 from frame 0 of 4 moves to
    // frame 2 and leaves about 0.05.
    mElapsed += aSeconds * mTimeScale;
    // At most one lap per update, whatever the delta: a long frame skips ahead, never loops on.
    for (int steps = 0; steps < count; ++steps) {
        const float length = mInterval + std::max(0.0f, mFrames[static_cast<size_t>(mFrame)]->addDelay);
        if (mElapsed < length) break;
        mElapsed -= length;
        mFrame = (mFrame + 1) % count;
    }
    if (mElapsed > mInterval) mElapsed = 0;
    // A full lap can end on the frame it started from, and then the image needs no change.
    if (mFrame != before) ShowFrame();
}

void GMovieClip::Update(UpdateContext& aContext) {
    Advance(aContext.deltaTime);
    GImage::Update(aContext);
}

}  // namespace Toolkit
