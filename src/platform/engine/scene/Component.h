#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Delegate.h"
#include "base/Object.h"
#include "platform/engine/routine/Routine.h"
#include "platform/engine/scene/ComponentStep.h"

namespace Engine {

class SceneObject;
class Transform;
class TypeInfo;

/// A piece of behaviour or data on a scene object.
///
/// A component is made with std::make_shared (or by its registered type) and joins a scene object
/// through SceneObject::AddComponent, which calls OnCreated. It is *live* while it is enabled, its
/// object is active in the hierarchy and it is not destroyed; OnEnabled and OnDisabled mark the
/// edges. A live component takes, in each frame: OnFirstFrame once before its first frame step,
/// OnPhysicsStep per fixed step, OnFrame, then its routines, then OnLateFrame. OnPause and OnQuit
/// come with the application's notices. Destruction runs OnDisabled (when live) and then
/// OnDestroyed. A step that a class does not override costs nothing after its first call: the
/// base implementation takes the class out of that step. An exception that leaves a step is logged
/// and the frame goes on. Main thread only.
class Component : public Object {
public:
    Component();
    ~Component() override;

    /// The scene object holding this component; null before AddComponent and once that object is freed.
    std::shared_ptr<SceneObject> Owner() const;
    /// The owner's transform; null without an owner.
    Transform* GetTransform() const;
    /// The owner's name; empty without an owner.
    std::string Name() const;

    /// Default true. A disabled component takes no steps; a Transform cannot be disabled.
    QV_PROPERTY bool Enabled() const { return mEnabled; }
    QV_PROPERTY void Enabled(bool aEnabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    QV_PROPERTY bool IsActiveAndEnabled() const { return mLive; }

    /// The first component of `aType` on the same object, or null.
    std::shared_ptr<Component> GetComponent(const TypeInfo& aType) const;

    /// Destroys this component at the end of the frame in which `aDelaySeconds` of game time have
    /// passed (0: the end of this frame). A Transform is destroyed only with its object.
    void Destroy(float aDelaySeconds = 0);
    /// Destroys at once: OnDisabled when live, OnDestroyed, then it leaves its object.
    void DestroyImmediate();

    /// Starts a routine on this live component; returns its id, or 0 when it was not started (the
    /// component is not live) or already ended. See Routine.
    QV_NO_SCRIPT int StartRoutine(Routine aRoutine);
    /// Calls `aAction` in the next frame's routine phase. Returns an id for StopRoutine, 0 when not
    /// started (null action, component not live).
    int CallNextFrame(const Delegate<void()>& aAction);
    /// Calls `aAction` once `aDelaySeconds` of game time have passed (no earlier than the next frame).
    int CallAfter(const Delegate<void()>& aAction, float aDelaySeconds);
    /// Calls `aAction` after `aDelaySeconds`, then every `aIntervalSeconds` of game time (an
    /// interval of 0 or less: every frame), until stopped.
    int CallRepeating(const Delegate<void()>& aAction, float aDelaySeconds, float aIntervalSeconds);
    /// Stops one routine or timed call of this component; false when it was not running.
    bool StopRoutine(int aId);
    void StopAllRoutines();
    bool IsRoutineRunning(int aId) const;

    std::string ToString() const override;

protected:
    /// Right after AddComponent (or, for a template or clone, once the whole copy is built).
    virtual void OnCreated() {}
    /// The component became live.
    virtual void OnEnabled() {}
    /// Once, before the first frame step in which the component is live.
    virtual void OnFirstFrame();
    /// Each fixed physics step; Time::DeltaTime is the fixed step.
    virtual void OnPhysicsStep();
    /// Each frame.
    virtual void OnFrame();
    /// Each frame, after every component's frame step and the routines.
    virtual void OnLateFrame();
    /// The component stopped being live; its routines have stopped.
    virtual void OnDisabled() {}
    /// The component is being destroyed; it has left every step.
    virtual void OnDestroyed() {}
    /// The application paused (true) or resumed (false).
    virtual void OnPause(bool aPaused);
    /// The application quits.
    virtual void OnQuit();

private:
    friend class SceneObject;
    friend class Transform;
    friend class StepList;
    friend class SceneRuntime;
    friend class Application;
    friend class FrameLoop;
    friend class RoutineScheduler;
    friend class SceneBuilder;

    void Attach(SceneObject& aOwner);
    void Detach();
    /// Brings mLive in line with the owner's state, running OnEnabled or OnDisabled at an edge.
    void UpdateLive();
    bool ShouldBeLive() const;
    void JoinSteps();
    void LeaveSteps();
    /// Runs one step, logging what it throws. Returns false when the class does not take it.
    bool Run(ComponentStep aStep, bool aArgument = false);
    void Created();
    /// Runs the first-frame step, then joins the frame steps.
    void Start();
    void Skip(ComponentStep aStep);
    bool Skips(ComponentStep aStep) const { return (mSkipped >> static_cast<int>(aStep)) & 1u; }
    /// Runs OnDisabled and OnDestroyed and marks the component dead. Does not leave the owner.
    void Teardown();

    SceneObject* mOwner = nullptr;  // valid while attached: the owner detaches us before it goes
    std::array<int32_t, static_cast<size_t>(ComponentStep::Count)> mSlots;
    uint32_t mSkipped = 0;  // steps that this class does not take
    int mRoutines = 0;
    bool mEnabled = true;
    bool mLive = false;
    bool mStarted = false;
    bool mCreated = false;
    bool mDestroying = false;
};

}  // namespace Engine
