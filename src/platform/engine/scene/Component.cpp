/*
 * Moves a component in and out of the runtime's step lists as its state changes, and calls its
 * virtual hooks so that an exception is logged and goes no further. UpdateLive is the hub: it
 * compares ShouldBeLive with mLive and, at an edge, joins or leaves the lists and runs OnEnabled
 * or OnDisabled. The first-frame step comes before the other frame steps, which Start joins once
 * it has run. Teardown ends the component's life by the same route, and routines and timed calls
 * are passed to RoutineScheduler while the component is live.
 */
#include "platform/engine/scene/Component.h"

#include <typeindex>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/routine/RoutineScheduler.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// These lists are joined only once the first-frame step is done or known to be skipped. The notice
// steps below are joined as soon as the component is live.
constexpr ComponentStep kFrameSteps[] = {ComponentStep::PhysicsStep, ComponentStep::Frame, ComponentStep::LateFrame};
constexpr ComponentStep kNoticeSteps[] = {ComponentStep::Pause, ComponentStep::Quit};

const char* StepName(ComponentStep aStep) {
    switch (aStep) {
        case ComponentStep::FirstFrame:
            return "first-frame step";
        case ComponentStep::PhysicsStep:
            return "physics step";
        case ComponentStep::Frame:
            return "frame step";
        case ComponentStep::LateFrame:
            return "late frame step";
        case ComponentStep::Pause:
            return "pause step";
        case ComponentStep::Quit:
            return "quit step";
        case ComponentStep::Count:
            break;
    }
    return "step";
}

}  // namespace

Component::Component() { mSlots.fill(-1); }

Component::~Component() {
    // Normally the component left every list when it was destroyed; a component freed without
    // that (never added, or its owner freed at exit) must not leave dangling entries.
    LeaveSteps();
    SceneRuntime::Get().Steps(ComponentStep::FirstFrame).Remove(*this);
    // Scheduler entries point at their owner without keeping it alive, so none may be left once
    // this object is gone.
    if (mRoutines > 0) RoutineScheduler::Main().StopAll(*this);
}

std::shared_ptr<SceneObject> Component::Owner() const { return SharedFrom(mOwner); }

Transform* Component::GetTransform() const { return mOwner ? &mOwner->GetTransform() : nullptr; }

std::string Component::Name() const { return mOwner ? mOwner->Name() : std::string(); }

void Component::Enabled(bool aEnabled) {
    if (dynamic_cast<Transform*>(this)) return;
    if (mEnabled == aEnabled) return;
    mEnabled = aEnabled;
    // On an inactive object only the flag changes; otherwise OnEnabled or OnDisabled runs before
    // this returns.
    UpdateLive();
}

std::shared_ptr<Component> Component::GetComponent(const TypeInfo& aType) const {
    return mOwner ? mOwner->GetComponent(aType) : nullptr;
}

void Component::Destroy(float aDelaySeconds) {
    if (IsDestroyed() || mDestroying) return;
    if (dynamic_cast<Transform*>(this)) {
        EngineLog::Warning("a Transform is destroyed only with its scene object: " + ToString());
        return;
    }
    // Nothing is marked here, so the component goes on taking its steps until the runtime destroys
    // it. A negative delay counts as 0.
    SceneRuntime::Get().DestroyLater(shared_from_this(), Time::GameTime() + std::max(0.0f, aDelaySeconds));
}

void Component::DestroyImmediate() {
    if (IsDestroyed() || mDestroying) return;
    // A Transform gets past this check only while its object is itself being destroyed.
    if (dynamic_cast<Transform*>(this) && mOwner && !mOwner->mDestroying) {
        EngineLog::Warning("a Transform is destroyed only with its scene object: " + ToString());
        return;
    }
    SceneRuntime::Busy busy;
    // Holds the component while its object's list drops its own reference; without this, the erase
    // below could free it in mid-call.
    auto self = shared_from_this();
    Teardown();
    // An object that is being destroyed keeps its component list as it is, and the component keeps
    // its owner pointer.
    if (mOwner && !mOwner->mDestroying) {
        std::erase(mOwner->mComponents, self);
        mOwner = nullptr;
    }
    SceneRuntime::Get().Bury(std::move(self));
}

void Component::Teardown() {
    if (mDestroying) return;
    // Set first: it makes ShouldBeLive false, so UpdateLive runs OnDisabled if the component was
    // live, and it turns away a second destroy call made from a hook.
    mDestroying = true;
    UpdateLive();
    SceneRuntime::Get().Steps(ComponentStep::FirstFrame).Remove(*this);
    // A component whose OnCreated never ran gets no OnDestroyed either.
    if (mCreated) {
        try {
            OnDestroyed();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "destroy step of " + ToString());
        }
    }
    // UpdateLive leaves the lists only at an edge, so this also covers a component that was not
    // live.
    LeaveSteps();
    SceneRuntime::Get().Steps(ComponentStep::FirstFrame).Remove(*this);
    if (mRoutines > 0) RoutineScheduler::Main().StopAll(*this);
    // Comes last, so OnDisabled and OnDestroyed still run on a component that is not yet marked
    // destroyed.
    MarkDestroyed();
}

int Component::StartRoutine(Routine aRoutine) {
    if (!aRoutine) return 0;
    if (!mLive) {
        EngineLog::Warning("a routine cannot start on " + ToString() + ": it is not active and enabled");
        return 0;
    }
    return RoutineScheduler::Main().Start(*this, std::move(aRoutine));
}

int Component::CallNextFrame(const Delegate<void()>& aAction) {
    if (!mLive) return 0;
    // The repeat of -1 tells the scheduler to drop the entry after one call.
    return RoutineScheduler::Main().StartCall(*this, aAction, Routine::NextFrame(), -1);
}

int Component::CallAfter(const Delegate<void()>& aAction, float aDelaySeconds) {
    if (!mLive) return 0;
    return RoutineScheduler::Main().StartCall(*this, aAction, Routine::Seconds(aDelaySeconds), -1);
}

int Component::CallRepeating(const Delegate<void()>& aAction, float aDelaySeconds, float aIntervalSeconds) {
    if (!mLive) return 0;
    // A negative repeat would mean a single call to the scheduler, so an interval of -2 becomes 0,
    // which repeats every frame.
    return RoutineScheduler::Main().StartCall(*this, aAction, Routine::Seconds(aDelaySeconds),
                                              std::max(0.0f, aIntervalSeconds));
}

// The count spares a component without routines the search through the scheduler's list.
bool Component::StopRoutine(int aId) { return mRoutines > 0 && RoutineScheduler::Main().Stop(aId); }

void Component::StopAllRoutines() {
    if (mRoutines > 0) RoutineScheduler::Main().StopAll(*this);
}

bool Component::IsRoutineRunning(int aId) const { return mRoutines > 0 && RoutineScheduler::Main().IsRunning(aId); }

std::string Component::ToString() const {
    std::string text = Object::ToString();
    if (mOwner) text += " on '" + mOwner->Name() + "'";
    return text;
}

// Reaching one of these base versions is how a class is found not to override the step. An
// override must therefore not call its base version, or its class drops out of the step.
void Component::OnFirstFrame() { Skip(ComponentStep::FirstFrame); }
void Component::OnPhysicsStep() { Skip(ComponentStep::PhysicsStep); }
void Component::OnFrame() { Skip(ComponentStep::Frame); }
void Component::OnLateFrame() { Skip(ComponentStep::LateFrame); }
void Component::OnPause(bool) { Skip(ComponentStep::Pause); }
void Component::OnQuit() { Skip(ComponentStep::Quit); }

void Component::Skip(ComponentStep aStep) {
    // One bit per step: Frame has the value 2, so it sets the mask 4.
    mSkipped |= 1u << static_cast<int>(aStep);
    // Recorded under the dynamic type, so that components of the same class attached later start
    // with the bit set.
    SceneRuntime::Get().LearnSkipped(std::type_index(typeid(*this)), aStep);
}

void Component::Attach(SceneObject& aOwner) {
    mOwner = &aOwner;
    mSkipped |= SceneRuntime::Get().SkippedSteps(std::type_index(typeid(*this)));
}

// Clears mLive directly, so OnDisabled does not run here.
void Component::Detach() {
    LeaveSteps();
    SceneRuntime::Get().Steps(ComponentStep::FirstFrame).Remove(*this);
    mLive = false;
    mOwner = nullptr;
}

void Component::Created() {
    if (mCreated) return;
    // Set before the hook, so a nested call returns at once. A hook that throws still counts as
    // run, and the component can become live.
    mCreated = true;
    try {
        OnCreated();
    } catch (...) {
        EngineLog::Exception(std::current_exception(), "create step of " + ToString());
    }
}

void Component::Start() {
    auto& runtime = SceneRuntime::Get();
    runtime.Steps(ComponentStep::FirstFrame).Remove(*this);
    if (mStarted) return;
    // Set before the hook runs, so a component that disables and enables itself inside
    // OnFirstFrame is not queued for that step again.
    mStarted = true;
    Run(ComponentStep::FirstFrame);
    // The hook may have disabled or destroyed the component. If it becomes live again later,
    // JoinSteps adds the frame steps.
    if (!mLive) return;
    for (ComponentStep step : kFrameSteps)
        if (!Skips(step)) runtime.Steps(step).Add(*this);
}

// mCreated is part of the test so that OnEnabled cannot come before OnCreated.
bool Component::ShouldBeLive() const {
    return mEnabled && !mDestroying && mCreated && mOwner && mOwner->ActiveInHierarchy();
}

void Component::UpdateLive() {
    const bool live = ShouldBeLive();
    if (live == mLive) return;
    // Updated before the hooks, so OnEnabled can already start routines and OnDisabled no longer
    // can. A hook that changes the state again causes a nested edge of its own.
    mLive = live;
    if (live) {
        JoinSteps();
        try {
            OnEnabled();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "enable step of " + ToString());
        }
    } else {
        LeaveSteps();
        if (mRoutines > 0) RoutineScheduler::Main().StopAll(*this);
        try {
            OnDisabled();
        } catch (...) {
            EngineLog::Exception(std::current_exception(), "disable step of " + ToString());
        }
    }
}

void Component::JoinSteps() {
    auto& runtime = SceneRuntime::Get();
    for (ComponentStep step : kNoticeSteps)
        if (!Skips(step)) runtime.Steps(step).Add(*this);
    if (!mStarted) {
        if (!Skips(ComponentStep::FirstFrame)) {
            runtime.Steps(ComponentStep::FirstFrame).Add(*this);
            return;
        }
        // With no first-frame step to wait for, the component counts as started and joins the
        // frame steps right away.
        mStarted = true;
    }
    for (ComponentStep step : kFrameSteps)
        if (!Skips(step)) runtime.Steps(step).Add(*this);
}

// Leaves the FirstFrame list alone; callers that must also clear that one remove the component
// themselves.
void Component::LeaveSteps() {
    auto& runtime = SceneRuntime::Get();
    for (ComponentStep step : kFrameSteps) runtime.Steps(step).Remove(*this);
    for (ComponentStep step : kNoticeSteps) runtime.Steps(step).Remove(*this);
}

bool Component::Run(ComponentStep aStep, bool aArgument) {
    try {
        switch (aStep) {
            case ComponentStep::FirstFrame:
                OnFirstFrame();
                break;
            case ComponentStep::PhysicsStep:
                OnPhysicsStep();
                break;
            case ComponentStep::Frame:
                OnFrame();
                break;
            case ComponentStep::LateFrame:
                OnLateFrame();
                break;
            case ComponentStep::Pause:
                OnPause(aArgument);
                break;
            case ComponentStep::Quit:
                OnQuit();
                break;
            case ComponentStep::Count:
                break;
        }
    } catch (...) {
        EngineLog::Exception(std::current_exception(), std::string(StepName(aStep)) + " of " + ToString());
    }
    // The hook just called may have set the skip bit through its base version. A hook that throws
    // without doing so keeps its place in the step.
    if (!Skips(aStep)) return true;
    SceneRuntime::Get().Steps(aStep).Remove(*this);
    return false;
}

}  // namespace Engine
