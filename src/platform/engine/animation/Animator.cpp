#include "platform/engine/animation/Animator.h"

#include <cmath>

#include "base/TypeInfo.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

/// This animator's own copy of a behaviour pattern: a new instance of its registered type with the
/// fields the type and its bases declare below StateBehaviour; the pattern itself when the type
/// cannot be made.
std::shared_ptr<StateBehaviour> Copy(const std::shared_ptr<StateBehaviour>& aPattern) {
    if (!aPattern) return nullptr;
    const TypeInfo& type = aPattern->GetType();
    const TypeInfo* base = TypeRegistry::Of<StateBehaviour>();
    auto copy = std::dynamic_pointer_cast<StateBehaviour>(type.CreateInstance());
    if (!copy || &type == base) return copy ? copy : aPattern;
    for (const TypeInfo* t = &type; t && t != base; t = t->BaseType())
        for (const auto& member : t->Members()) {
            if (member.kind != MemberKind::Field || member.isStatic || member.readOnly || !member.get || !member.set)
                continue;
            member.set(copy.get(), member.get(aPattern.get()));
        }
    return copy;
}

}  // namespace

void Animator::Controller(const std::shared_ptr<AnimatorController>& aController) {
    mController = aController;
    Reset();
}

void Animator::Reset() {
    mCurrent = nullptr;
    mTime = 0;
    mBools.clear();
    mBehaviours.clear();
    if (!mController) return;
    mBools = mController->BoolParameters;
    for (const auto& state : mController->States) {
        if (!state) continue;
        auto& copies = mBehaviours[state.get()];
        for (const auto& pattern : state->Behaviours)
            if (auto copy = Copy(pattern)) copies.push_back(std::move(copy));
    }
}

std::string Animator::Where() const { return "Animator of '" + Name() + "'"; }

void Animator::SetBool(const std::string& aName, bool aValue) {
    auto it = mBools.find(aName);
    if (it == mBools.end()) {
        EngineLog::Warning(Where() + ": no parameter '" + aName + "'");
        return;
    }
    it->second = aValue;
}

bool Animator::GetBool(const std::string& aName) const {
    auto it = mBools.find(aName);
    if (it == mBools.end()) {
        EngineLog::Warning(Where() + ": no parameter '" + aName + "'");
        return false;
    }
    return it->second;
}

bool Animator::HasState(int aLayer, const std::string& aStateName) const {
    return aLayer == 0 && mController && mController->FindState(aStateName);
}

AnimatorStateInfo Animator::InfoOf(const AnimatorState& aState, float aTime) const {
    AnimatorStateInfo info;
    info.Name = aState.Name();
    const float speed = std::abs(aState.Speed());
    info.Length = speed > 0 ? aState.Length() / speed : aState.Length();
    info.NormalizedTime = aTime / aState.Length();
    info.Speed = aState.Speed() * mSpeed;
    info.Loop = aState.Loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int aLayer) const {
    if (aLayer != 0 || !mController) return {};
    if (mCurrent) return InfoOf(*mCurrent, mTime);
    auto start = mController->StartState();
    return start ? InfoOf(*start, 0) : AnimatorStateInfo{};
}

void Animator::Exit() {
    if (!mCurrent) return;
    auto left = mCurrent;
    const AnimatorStateInfo info = InfoOf(*left, mTime);
    mCurrent = nullptr;
    auto copies = mBehaviours[left.get()];  // a behaviour may reset the controller meanwhile
    for (const auto& b : copies) b->OnStateExit(*this, info, 0);
}

void Animator::Enter(const std::shared_ptr<AnimatorState>& aState, float aTime) {
    mCurrent = aState;
    mTime = aTime;
    Pose();
    const AnimatorStateInfo info = InfoOf(*aState, mTime);
    auto copies = mBehaviours[aState.get()];
    for (const auto& b : copies) b->OnStateEnter(*this, info, 0);
}

void Animator::Pose() {
    auto owner = Owner();
    if (!owner || !mCurrent || !mCurrent->Motion()) return;
    const auto& clip = *mCurrent->Motion();
    clip.SampleAnimation(*owner, clip.WrapTime(mTime, clip.IsLooping() ? clip.WrapMode() : ClipWrapMode::ClampForever));
}

void Animator::Play(const std::string& aStateName, int aLayer, float aNormalizedTime) {
    if (aLayer != -1 && aLayer != 0) {
        EngineLog::Warning(Where() + ": no layer " + std::to_string(aLayer));
        return;
    }
    auto state = mController ? mController->FindState(aStateName) : nullptr;
    if (!state) {
        EngineLog::Warning(Where() + ": no state '" + aStateName + "'");
        return;
    }
    auto self = SharedFrom(this);  // behaviours may let go of the object
    if (state == mCurrent && aNormalizedTime < 0) return;
    Exit();
    Enter(state, std::max(0.0f, aNormalizedTime) * state->Length());
}

bool Animator::Holds(const AnimatorTransition& aTransition) const {
    if (!mController->FindState(aTransition.To)) return false;
    for (const auto& c : aTransition.Conditions) {
        auto it = mBools.find(c.Parameter);
        if (it == mBools.end() || it->second != c.Value) return false;
    }
    return !aTransition.HasExitTime || mTime / mCurrent->Length() >= aTransition.ExitTime;
}

void Animator::Advance(float aSeconds) {
    if (!mController) return;
    auto self = SharedFrom(this);
    if (!mCurrent) {
        auto start = mController->StartState();
        if (!start) return;
        Enter(start, 0);
    } else {
        mTime += aSeconds * mSpeed * mCurrent->Speed();
        Pose();
        const AnimatorStateInfo info = InfoOf(*mCurrent, mTime);
        auto copies = mBehaviours[mCurrent.get()];
        for (const auto& b : copies) b->OnStateUpdate(*this, info, 0);
    }
    if (!mCurrent || !mController) return;
    const AnimatorTransition* taken = nullptr;
    for (const auto& t : mController->AnyStateTransitions)
        if (!taken && t.To != mCurrent->Name() && Holds(t)) taken = &t;
    for (const auto& t : mCurrent->Transitions)
        if (!taken && Holds(t)) taken = &t;
    if (!taken) return;
    auto next = mController->FindState(taken->To);
    Exit();
    Enter(next, 0);
}

void Animator::OnFrame() { Advance(Time::DeltaTime()); }

void Animator::OnDisabled() { Reset(); }

}  // namespace Engine
