/*
 * Plays a timeline on a scene object by turning its tracks and clips into a graph of behaviours
 * and evaluating that graph at a moving time. Play builds the graph if there is none, OnFrame
 * moves the time through Advance, and EvaluateAt works out which clips are current, tells their
 * behaviours and passes the covered time span to the tracks. Pause keeps graph and time; Stop
 * drops both. Behaviours and handlers may call back into the director, so several methods hold a
 * reference to it, and a new state is stored before it is announced.
 */
#include "platform/engine/timeline/PlayableDirector.h"

#include <cmath>

#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::PlayableAsset(const std::shared_ptr<TimelineAsset>& aAsset) {
    // Setting the same asset is not a change: Play with it on a paused director goes on from the
    // current time, while another asset starts from 0.
    if (aAsset == mAsset) return;
    Stop();
    mAsset = aAsset;
}

double PlayableDirector::Duration() const { return mAsset ? mAsset->Duration() : 0; }

void PlayableDirector::SetGenericBinding(Object& aKey, Object* aValue) {
    // An address can be reused once its object is gone, so dead keys are dropped here and skipped
    // in the lookup.
    std::erase_if(mBindings, [&](const Binding& b) { return b.key.expired() || b.keyAddress == &aKey; });
    if (!aValue) return;
    mBindings.push_back({SharedFrom(&aKey), &aKey, SharedFrom(aValue)});
}

std::shared_ptr<Object> PlayableDirector::GetGenericBinding(Object* aKey) const {
    for (const auto& b : mBindings)
        if (b.keyAddress == aKey && !b.key.expired()) return b.value.lock();
    return nullptr;
}

void PlayableDirector::Build() {
    TakeDown();
    auto owner = Owner();
    if (!mAsset || !owner) return;
    mGraph = std::make_shared<PlayableGraph>(owner);
    // Holding the graph keeps its address from being reused, so comparing it with mGraph shows
    // whether track or asset code took it down or rebuilt it.
    const auto graph = mGraph;
    const auto tracks = mAsset->Tracks;  // a track's code may edit the timeline
    for (const auto& track : tracks) {
        // A track muted later stays in the graph until the next build.
        if (!track || track->Muted) continue;
        TrackNode node;
        node.track = track;
        // The mixer comes first: it may prepare the clip assets that the clips' behaviours copy.
        node.mixer = track->CreateTrackMixer(*graph, *owner, static_cast<int>(track->Clips.size()));
        const auto clips = track->Clips;
        for (const auto& clip : clips) {
            if (!clip) continue;
            // Each clip node gets a behaviour, if only an empty one, so later code calls it
            // without a null check.
            auto behaviour = clip->Asset ? clip->Asset->CreatePlayable(*graph, *owner) : nullptr;
            node.clips.push_back({behaviour ? behaviour : std::make_shared<PlayableBehaviour>(), clip});
        }
        if (mGraph != graph) return;  // taken down meanwhile
        mTracks.push_back(std::move(node));
    }
}

template <class F>
void PlayableDirector::EachBehaviour(const F& aVisit) {
    const auto graph = mGraph;
    for (size_t t = 0; t < mTracks.size() && mGraph == graph; ++t) {
        if (mTracks[t].mixer) aVisit(*mTracks[t].mixer, nullptr);
        for (size_t c = 0; c < mTracks[t].clips.size() && mGraph == graph; ++c)
            aVisit(*mTracks[t].clips[c].behaviour, &mTracks[t].clips[c]);
    }
}

void PlayableDirector::PauseCurrent() {
    EachBehaviour([](PlayableBehaviour& aBehaviour, ClipNode* aClip) {
        if (aClip && !aClip->current) return;
        aBehaviour.OnBehaviourPause();
    });
}

void PlayableDirector::TakeDown() {
    if (!mGraph) return;
    // Nodes and graph leave the members before the callbacks, so a Stop from OnPlayableDestroy
    // finds nothing to take down and tells no behaviour twice.
    auto nodes = std::move(mTracks);
    mTracks.clear();
    mGraph.reset();
    for (auto& node : nodes) {
        for (auto& clip : node.clips) clip.behaviour->OnPlayableDestroy();
        if (node.mixer) node.mixer->OnPlayableDestroy();
    }
}

void PlayableDirector::EvaluateAt(double aFrom, double aTo, bool aSignals) {
    const auto self = SharedFrom(this);
    const auto graph = mGraph;
    if (!graph) return;
    const bool playing = mState == PlayState::Playing;
    const double duration = Duration();
    for (size_t t = 0; t < mTracks.size() && mGraph == graph; ++t) {
        const auto track = mTracks[t].track;
        const auto binding = GetGenericBinding(track.get());
        for (size_t c = 0; c < mTracks[t].clips.size() && mGraph == graph; ++c) {
            ClipNode& node = mTracks[t].clips[c];
            const auto behaviour = node.behaviour;
            // A clip includes its start but not its end: with clips from 0 to 2 and 2 to 4 in a 4
            // s timeline, only the second is current at 2, and it still is at 4.
            const TimelineClip& clip = *node.clip;
            // At the end of the timeline, the clips that reach it hold their last frame.
            const bool now = aTo >= clip.Start && (aTo < clip.End() || (aTo >= duration && clip.End() >= duration));
            const bool wasCurrent = node.current;
            // Set before the callbacks, so a Pause from OnBehaviourPlay finds this clip current
            // and sends it OnBehaviourPause.
            node.current = now;
            if (now && !wasCurrent && playing) behaviour->OnBehaviourPlay();
            if (!now && wasCurrent && playing) behaviour->OnBehaviourPause();
            if (now && mGraph == graph) behaviour->ProcessFrame(aTo - clip.Start, binding.get());
        }
        if (aSignals && mGraph == graph) track->Crossed(aFrom, aTo, binding.get(), playing);
    }
}

void PlayableDirector::Play() {
    if (!mAsset) return;
    const auto self = SharedFrom(this);
    if (!mGraph) {
        Build();
        // Lies before the timeline's start, so the first span passed to the tracks takes in time
        // 0.
        mLastTime = -1;
    }
    if (!mGraph || mState == PlayState::Playing) return;  // no graph: not on an object
    mState = PlayState::Playing;
    // Clips already current (after a pause or an Evaluate) play again.
    EachBehaviour([](PlayableBehaviour& aBehaviour, ClipNode* aClip) {
        if (!aClip || aClip->current) aBehaviour.OnBehaviourPlay();
    });
    if (mState != PlayState::Playing) return;
    EvaluateAt(mLastTime, mTime, true);
    mLastTime = mTime;
    Played.Raise();
}

void PlayableDirector::Play(const std::shared_ptr<TimelineAsset>& aAsset) {
    PlayableAsset(aAsset);
    Play();
}

void PlayableDirector::Play(const std::shared_ptr<TimelineAsset>& aAsset, DirectorWrapMode aMode) {
    ExtrapolationMode = aMode;
    Play(aAsset);
}

void PlayableDirector::Pause() {
    if (mState != PlayState::Playing) return;
    const auto self = SharedFrom(this);
    mState = PlayState::Paused;
    PauseCurrent();
    Paused.Raise();
}

void PlayableDirector::Resume() {
    if (mState == PlayState::Paused && mGraph) Play();
}

void PlayableDirector::Stop() {
    const auto self = SharedFrom(this);
    const bool wasPlaying = mState == PlayState::Playing;
    mState = PlayState::Paused;
    if (wasPlaying) PauseCurrent();
    TakeDown();
    mTime = 0;
    mLastTime = -1;
    if (wasPlaying) Stopped.Raise();
}

void PlayableDirector::Evaluate() {
    const auto self = SharedFrom(this);
    if (!mGraph) Build();
    // The span is empty and signals are off: bound objects are updated, but the tracks get no
    // crossings.
    EvaluateAt(mTime, mTime, false);
}

void PlayableDirector::RebuildGraph() {
    const auto self = SharedFrom(this);
    const PlayState state = mState;
    if (state == PlayState::Playing) PauseCurrent();
    TakeDown();
    Build();
    if (state == PlayState::Playing)
        EachBehaviour([](PlayableBehaviour& aBehaviour, ClipNode* aClip) {
            // New clip nodes are not current yet, so only the mixers are told here; EvaluateAt
            // then sends OnBehaviourPlay to the clips at the kept time.
            if (!aClip) aBehaviour.OnBehaviourPlay();
        });
    EvaluateAt(mTime, mTime, false);
}

void PlayableDirector::Advance(double aSeconds) {
    const double duration = Duration();
    double to = mTime + aSeconds;
    // Without forward movement the wrap mode is not applied, so at a time scale of 0 a director at
    // its end is only evaluated again.
    if (to < duration || aSeconds <= 0) {
        mTime = to;
        EvaluateAt(mLastTime, to, true);
        mLastTime = to;
        return;
    }
    switch (ExtrapolationMode) {
        case DirectorWrapMode::Hold:
            mTime = duration;
            EvaluateAt(mLastTime, duration, true);
            mLastTime = duration;
            return;
        case DirectorWrapMode::None:
            mTime = duration;
            EvaluateAt(mLastTime, duration, true);
            // Code run by the evaluation may have paused or stopped the director already.
            if (mState == PlayState::Playing) Stop();
            return;
        case DirectorWrapMode::Loop:
            EvaluateAt(mLastTime, duration, true);
            if (mState != PlayState::Playing || !mGraph) return;
            // With a duration of 4, a time of 3.9 and a step of 0.3, the end is evaluated at 4 and
            // play goes on at 0.2. A duration of 0 must not reach fmod, which would give NaN.
            to = duration > 0 ? std::fmod(to, duration) : 0;
            mTime = to;
            EvaluateAt(-1, to, true);
            mLastTime = to;
            return;
    }
}

void PlayableDirector::OnFirstFrame() {
    if (PlayOnAwake && mAsset && mState != PlayState::Playing) Play();
}

void PlayableDirector::OnFrame() {
    if (mState != PlayState::Playing || !mGraph) return;
    const auto self = SharedFrom(this);
    Advance(Time::DeltaTime());
}

// Pausing keeps the graph and the time, so Resume can go on from there.
void PlayableDirector::OnDisabled() { Pause(); }

void PlayableDirector::OnDestroyed() { Stop(); }

}  // namespace Engine
