#include "platform/engine/animation/ClipPlayer.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {

void ClipPlayer::Clip(const std::shared_ptr<AnimationClip>& aClip) {
    mClip = aClip;
    if (aClip && !GetState(aClip->Name())) AddClip(aClip, aClip->Name());
}

void ClipPlayer::AddClip(const std::shared_ptr<AnimationClip>& aClip, const std::string& aName) {
    if (!aClip) {
        EngineLog::Warning("AddClip: no clip for state '" + aName + "'");
        return;
    }
    RemoveClip(aName);
    mStates.push_back(std::make_shared<ClipState>(aName, aClip));
}

void ClipPlayer::RemoveClip(const std::string& aName) {
    std::erase_if(mStates, [&](const auto& s) { return s->Name() == aName; });
}

std::shared_ptr<ClipState> ClipPlayer::GetState(const std::string& aName) const {
    for (const auto& s : mStates)
        if (s->Name() == aName) return s;
    return nullptr;
}

bool ClipPlayer::Play(const std::string& aName) {
    std::shared_ptr<ClipState> state;
    if (aName.empty()) {
        for (const auto& s : mStates)
            if (mClip && s->Clip() == mClip) state = s;
    } else {
        state = GetState(aName);
    }
    if (!state) return false;
    for (const auto& s : mStates)
        if (s != state) s->Enabled(false);
    if (state->WrapMode() == ClipWrapMode::Once && !state->Enabled() && state->Time() >= state->Length())
        state->Time(0);
    state->Enabled(true);
    return true;
}

void ClipPlayer::Stop() {
    for (const auto& s : mStates) {
        s->Enabled(false);
        s->Time(0);
    }
}

void ClipPlayer::Stop(const std::string& aName) {
    if (auto s = GetState(aName)) {
        s->Enabled(false);
        s->Time(0);
    }
}

bool ClipPlayer::IsPlaying(const std::string& aName) const {
    auto s = GetState(aName);
    return s && s->Enabled();
}

bool ClipPlayer::IsPlayingAny() const {
    for (const auto& s : mStates)
        if (s->Enabled()) return true;
    return false;
}

void ClipPlayer::Sample() {
    auto owner = Owner();
    if (!owner) return;
    for (const auto& s : mStates)
        if (s->Enabled() && s->Clip())
            s->Clip()->SampleAnimation(*owner, s->Clip()->WrapTime(s->Time(), s->WrapMode()));
}

void ClipPlayer::OnFirstFrame() {
    if (mPlayAutomatically && mClip && !IsPlayingAny()) Play();
}

void ClipPlayer::OnFrame() {
    auto owner = Owner();
    if (!owner) return;
    for (const auto& s : mStates) {
        if (!s->Enabled() || !s->Clip()) continue;
        s->Time(s->Time() + Time::DeltaTime() * s->Speed());
        s->Clip()->SampleAnimation(*owner, s->Clip()->WrapTime(s->Time(), s->WrapMode()));
        if (s->WrapMode() == ClipWrapMode::Once && s->Time() >= s->Length()) s->Enabled(false);
    }
}

}  // namespace Engine
