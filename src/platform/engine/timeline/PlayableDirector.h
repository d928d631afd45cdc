#pragma once

#include <memory>
#include <vector>

#include "base/Event.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/timeline/DirectorWrapMode.h"
#include "platform/engine/timeline/PlayState.h"
#include "platform/engine/timeline/PlayableGraph.h"
#include "platform/engine/timeline/TimelineAsset.h"

namespace Engine {

/// Plays a TimelineAsset on its object, with the objects bound to the timeline's tracks.
///
/// Play builds the graph when there is none: for each track in output order, the track's mixer,
/// then one behaviour per clip; bindings made after the build reach the mixers at the next build
/// (RebuildGraph). While playing, each frame moves the time on by the game time; every evaluation
/// makes the clips whose stretch holds the time current (OnBehaviourPlay when it starts while
/// playing, OnBehaviourPause when it ends), lets current clips process the frame, then lets each
/// track see the stretch of time passed (signals). Pause pauses every current clip and the mixers;
/// Stop does the same, takes the graph down and puts the time back to 0. Main thread only.
class PlayableDirector : public Component {
public:
    ~PlayableDirector() override;

    /// Setting one stops the director and takes down its graph.
    QV_PROPERTY std::shared_ptr<TimelineAsset> PlayableAsset() const { return mAsset; }
    QV_PROPERTY void PlayableAsset(const std::shared_ptr<TimelineAsset>& aAsset);
    /// Plays when the director first becomes live. Default true.
    bool PlayOnAwake = true;
    /// Default Hold.
    DirectorWrapMode ExtrapolationMode = DirectorWrapMode::Hold;
    /// Seconds from the timeline's start; setting it evaluates at the next frame or Evaluate.
    QV_PROPERTY double Time() const { return mTime; }
    QV_PROPERTY void Time(double aSeconds) { mTime = aSeconds; }
    /// The timeline's duration; 0 without one.
    QV_PROPERTY double Duration() const;
    QV_PROPERTY PlayState State() const { return mState; }

    /// Raised after Play, Pause and Stop took effect.
    Event<> Played;
    Event<> Paused;
    Event<> Stopped;

    /// Plays from the current time, building the graph when there is none; nothing without a timeline
    /// or off a scene object.
    void Play();
    /// Plays `aAsset` from the start (with the wrap mode given).
    void Play(const std::shared_ptr<TimelineAsset>& aAsset);
    void Play(const std::shared_ptr<TimelineAsset>& aAsset, DirectorWrapMode aMode);
    void Pause();
    /// Plays on after a Pause; nothing when not paused with a graph.
    void Resume();
    void Stop();
    /// Evaluates the graph at the current time now, building it first when there is none. Signals
    /// are not raised.
    void Evaluate();
    /// Takes the graph down and builds it again, keeping the time and state.
    void RebuildGraph();

    /// Binds `aValue` (null: unbinds) to the output whose track is `aKey`.
    void SetGenericBinding(Object& aKey, Object* aValue);
    /// The object bound to the track `aKey`; null when none is (or it was freed).
    std::shared_ptr<Object> GetGenericBinding(Object* aKey) const;
    /// Forgets every binding.
    void ClearGenericBindings() { mBindings.clear(); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    struct ClipNode {
        std::shared_ptr<PlayableBehaviour> behaviour;
        std::shared_ptr<TimelineClip> clip;
        bool current = false;
    };
    struct TrackNode {
        std::shared_ptr<TrackAsset> track;
        std::shared_ptr<PlayableBehaviour> mixer;
        std::vector<ClipNode> clips;
    };
    struct Binding {
        std::weak_ptr<Object> key;
        const Object* keyAddress = nullptr;
        std::weak_ptr<Object> value;
    };
    void Build();
    void TakeDown();
    void EvaluateAt(double aFrom, double aTo, bool aSignals);
    void PauseCurrent();
    void Advance(double aSeconds);
    template <class F>
    void EachBehaviour(const F& aVisit);

    std::shared_ptr<TimelineAsset> mAsset;
    std::shared_ptr<PlayableGraph> mGraph;
    std::vector<TrackNode> mTracks;
    std::vector<Binding> mBindings;
    double mTime = 0;
    double mLastTime = -1;  // below 0: nothing evaluated since Play
    PlayState mState = PlayState::Paused;
};

}  // namespace Engine
