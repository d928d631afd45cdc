#pragma once

#include <memory>
#include <vector>

#include "platform/toolkit/widget/GImage.h"

namespace Toolkit {

class MovieClipFrame;

/// A frame animation from a package's movie-clip item: each frame shows for the interval (plus
/// its own extra delay) divided by TimeScale.
class GMovieClip : public GImage {
public:
    std::string ClassName() const override { return "GMovieClip"; }

    QV_PROPERTY bool Playing() const { return mPlaying; }
    QV_PROPERTY void Playing(bool aPlaying) { mPlaying = aPlaying; }
    /// The frame shown; values out of range are clamped.
    QV_PROPERTY int Frame() const { return mFrame; }
    QV_PROPERTY void Frame(int aFrame);
    QV_PROPERTY int FrameCount() const { return static_cast<int>(mFrames.size()); }
    /// Seconds per frame. A value of 0 or less steps one frame per update.
    QV_PROPERTY float Interval() const { return mInterval; }
    QV_PROPERTY void Interval(float aSeconds) { mInterval = aSeconds; }
    /// Speed factor; 0 or less holds the clip.
    QV_PROPERTY float TimeScale() const { return mTimeScale; }
    QV_PROPERTY void TimeScale(float aScale) { mTimeScale = aScale; }

    QV_NO_SCRIPT void SetFrames(const std::vector<std::shared_ptr<MovieClipFrame>>& aFrames, float aInterval);

    QV_NO_SCRIPT bool GetGearAnimation(bool& aPlaying, int& aFrame) const override;
    QV_NO_SCRIPT void SetGearAnimation(bool aPlaying, int aFrame) override;
    QV_NO_SCRIPT void Update(UpdateContext& aContext) override;
    /// Advances the clip by `aSeconds` of game time.
    void Advance(float aSeconds);

private:
    void ShowFrame();

    std::vector<std::shared_ptr<MovieClipFrame>> mFrames;
    float mInterval = 0.1f;
    float mTimeScale = 1;
    float mElapsed = 0;
    int mFrame = 0;
    bool mPlaying = true;
};

}  // namespace Toolkit
