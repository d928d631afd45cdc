#include "platform/skeleton/AnimationState.h"

#include <cmath>

#include "base/Error.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TrackEntry.h"

namespace Skeleton {
namespace {

// A long frame can pass many loops of a short animation; its events are sent for this many at most.
constexpr int kMaxLoopsPerStep = 4;

}  // namespace

AnimationState::AnimationState(std::shared_ptr<SkeletonData> aData) : mData(std::move(aData)) {
    mNotices.reserve(16);
    mFired.reserve(16);
}

std::shared_ptr<AnimationState> AnimationState::Create(const std::shared_ptr<SkeletonData>& aData) {
    if (!aData) throw Engine::Error("an animation state needs skeleton data");
    return std::make_shared<AnimationState>(aData);
}

void AnimationState::SetMix(const std::string& aFrom, const std::string& aTo, float aSeconds) {
    mMixes[{aFrom, aTo}] = aSeconds;
}

float AnimationState::GetMix(const std::string& aFrom, const std::string& aTo) const {
    auto it = mMixes.find({aFrom, aTo});
    return it == mMixes.end() ? mDefaultMix : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int aTrackIndex, const std::shared_ptr<Animation>& aAnimation,
                                                         bool aLoop) {
    if (!aAnimation) throw Engine::Error("SetAnimation needs an animation");
    if (aTrackIndex < 0) throw Engine::Error("track index " + std::to_string(aTrackIndex) + " is negative");
    if (aTrackIndex >= static_cast<int>(mTracks.size())) mTracks.resize(aTrackIndex + 1);
    auto entry = std::make_shared<TrackEntry>(aAnimation, aTrackIndex, aLoop);
    if (auto current = mTracks[aTrackIndex]) {
        entry->mMixDuration = GetMix(current->Animation()->Name(), aAnimation->Name());
        current->mMixingFrom.reset();
        if (entry->mMixDuration > 0) entry->mMixingFrom = current;
        Queue(NoticeKind::End, current);
    }
    mTracks[aTrackIndex] = entry;
    Queue(NoticeKind::Start, entry);
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimationByName(int aTrackIndex, const std::string& aName, bool aLoop) {
    auto animation = mData->FindAnimation(aName);
    if (!animation) throw Engine::Error("skeleton " + mData->Name() + " has no animation " + aName);
    return SetAnimation(aTrackIndex, animation, aLoop);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int aTrackIndex) const {
    if (aTrackIndex < 0 || aTrackIndex >= static_cast<int>(mTracks.size())) return nullptr;
    return mTracks[aTrackIndex];
}

void AnimationState::ClearTrack(int aTrackIndex) {
    if (aTrackIndex < 0 || aTrackIndex >= static_cast<int>(mTracks.size()) || !mTracks[aTrackIndex]) return;
    auto entry = std::move(mTracks[aTrackIndex]);
    mTracks[aTrackIndex].reset();
    entry->mMixingFrom.reset();
    Queue(NoticeKind::End, entry);
    Drain();
}

void AnimationState::ClearTracks() {
    for (auto& entry : mTracks) {
        if (!entry) continue;
        entry->mMixingFrom.reset();
        Queue(NoticeKind::End, entry);
        entry.reset();
    }
    Drain();
}

void AnimationState::Update(float aDeltaTime) {
    const float delta = aDeltaTime * mTimeScale;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        // Copied: a handler may replace the track's entry while its notices are sent.
        auto entry = mTracks[i];
        if (!entry) continue;
        if (auto from = entry->mMixingFrom) {
            entry->mMixTime += delta;
            from->mTrackTime += delta * from->mTimeScale;
            if (entry->mMixTime >= entry->mMixDuration) entry->mMixingFrom.reset();
        }
        Advance(entry, delta * entry->mTimeScale);
    }
    Drain();
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& aEntry, float aDelta) {
    const float last = aEntry->mTrackTime;
    const float now = last + aDelta;
    aEntry->mTrackTime = now;
    const bool jumped = aEntry->mJumped;
    aEntry->mJumped = false;
    if (aDelta <= 0 || jumped) return;
    const Animation& animation = *aEntry->mAnimation;
    const float end = animation.Duration();
    mFired.clear();
    if (!aEntry->mLoop || end <= 0) {
        animation.CollectEvents(std::min(last, end), std::min(now, end), mFired);
        for (auto& event : mFired) mNotices.push_back({NoticeKind::Event, aEntry, event});
        if (!aEntry->mCompleted && now >= end) {
            aEntry->mCompleted = true;
            Queue(NoticeKind::Complete, aEntry);
        }
        return;
    }
    const double firstLoop = std::floor(last / end), lastLoop = std::floor(now / end);
    const int loops = static_cast<int>(std::min<double>(lastLoop - firstLoop, kMaxLoopsPerStep));
    float from = static_cast<float>(last - firstLoop * end);
    for (int i = 0; i < loops; ++i) {
        mFired.clear();
        animation.CollectEvents(from, end, mFired);
        for (auto& event : mFired) mNotices.push_back({NoticeKind::Event, aEntry, event});
        Queue(NoticeKind::Complete, aEntry);
        from = 0;
    }
    mFired.clear();
    animation.CollectEvents(from, static_cast<float>(now - lastLoop * end), mFired);
    for (auto& event : mFired) mNotices.push_back({NoticeKind::Event, aEntry, event});
}

void AnimationState::Apply(Skeleton& aSkeleton) const {
    for (const auto& entry : mTracks) {
        if (!entry) continue;
        float alpha = 1;
        if (const auto& from = entry->mMixingFrom; from && entry->mMixDuration > 0) {
            from->mAnimation->Apply(aSkeleton, from->AnimationTime(), 1);
            alpha = std::min(1.0f, entry->mMixTime / entry->mMixDuration);
        }
        entry->mAnimation->Apply(aSkeleton, entry->AnimationTime(), alpha);
    }
}

void AnimationState::Queue(NoticeKind aKind, const std::shared_ptr<TrackEntry>& aEntry) {
    mNotices.push_back({aKind, aEntry, {}});
}

void AnimationState::Drain() {
    if (mDraining) return;
    mDraining = true;
    // A handler that throws leaves the rest of the notices unsent, and the state usable.
    struct Reset {
        AnimationState& state;
        ~Reset() {
            state.mNotices.clear();
            state.mDraining = false;
        }
    } reset{*this};
    // Handlers may queue more; they are sent in this same pass.
    for (size_t i = 0; i < mNotices.size(); ++i) {
        Notice notice = std::move(mNotices[i]);
        switch (notice.kind) {
            case NoticeKind::Start:
                OnStart.Raise(notice.entry);
                break;
            case NoticeKind::End:
                OnEnd.Raise(notice.entry);
                break;
            case NoticeKind::Complete:
                OnComplete.Raise(notice.entry);
                break;
            case NoticeKind::Event:
                OnEvent.Raise(notice.entry, notice.event);
                break;
        }
    }
}

}  // namespace Skeleton
