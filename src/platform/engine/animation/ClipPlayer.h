#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/ClipState.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// Plays named clips on its object's hierarchy, one at a time.
///
/// Each frame the playing state's time advances by the frame's game time times its speed, and the
/// clip poses the objects. A state that plays Once stops at its end on its last pose; Loop,
/// PingPong and ClampForever go on until stopped. Main thread only.
class ClipPlayer : public Component {
public:
    /// The clip played automatically, and by Play with no name. Setting it adds it as a state
    /// named after the clip.
    QV_PROPERTY std::shared_ptr<AnimationClip> Clip() const { return mClip; }
    QV_PROPERTY void Clip(const std::shared_ptr<AnimationClip>& aClip);
    /// Plays Clip in the first frame. Default true.
    QV_PROPERTY bool PlayAutomatically() const { return mPlayAutomatically; }
    QV_PROPERTY void PlayAutomatically(bool aPlay) { mPlayAutomatically = aPlay; }

    /// Adds `aClip` as the state `aName`, replacing a state of that name. Null clips are refused.
    void AddClip(const std::shared_ptr<AnimationClip>& aClip, const std::string& aName);
    void RemoveClip(const std::string& aName);
    /// The state of that name; null when none.
    std::shared_ptr<ClipState> GetState(const std::string& aName) const;
    QV_PROPERTY std::vector<std::shared_ptr<ClipState>> States() const { return mStates; }
    QV_PROPERTY int ClipCount() const { return static_cast<int>(mStates.size()); }

    /// Stops every other state and plays `aName` (empty: Clip) from where its time stands; a state
    /// that had run to its end starts over. False when there is no such state.
    bool Play(const std::string& aName = "");
    /// Stops every state and rewinds it.
    void Stop();
    /// Stops the one state and rewinds it.
    void Stop(const std::string& aName);
    bool IsPlaying(const std::string& aName) const;
    QV_PROPERTY bool IsPlayingAny() const;
    /// Poses the hierarchy from the playing state now, without advancing time.
    void Sample();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    std::shared_ptr<AnimationClip> mClip;
    bool mPlayAutomatically = true;
    std::vector<std::shared_ptr<ClipState>> mStates;
};

}  // namespace Engine
