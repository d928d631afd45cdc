#pragma once

#include <vector>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "platform/engine/routine/Routine.h"

namespace Engine {

class Component;

/// Runs the routines and timed calls of every component; the frame loop calls Run once per frame.
///
/// Ids are positive and never reused. Entries are tied to their component: the component stops
/// them all when it is disabled or destroyed. Main thread only.
class QV_NO_SCRIPT RoutineScheduler {
public:
    static RoutineScheduler& Main();

    /// Runs `aRoutine` up to its first suspension; returns its id, or 0 when it ended there.
    int Start(Component& aOwner, Routine aRoutine);
    /// Calls `aAction` once `aFirst` has come, then every `aRepeatSeconds` of game time when that is
    /// 0 or more (at most once a frame). Returns the id, or 0 for a null action.
    int StartCall(Component& aOwner, Delegate<void()> aAction, const RoutineWait& aFirst, double aRepeatSeconds);
    /// Ends the routine or call; false when it was not running. A routine may stop itself: it is
    /// freed when it next suspends.
    bool Stop(int aId);
    void StopAll(Component& aOwner);
    bool IsRunning(int aId) const;
    size_t Count() const;

    /// The routine phase: resumes what is due, in the order of starting. Routines and calls started
    /// meanwhile wait for a later frame.
    void Run();
    /// Drops everything without running it.
    void Clear();

private:
    struct Entry {
        Component* owner = nullptr;
        int id = 0;
        Routine::Handle handle;
        Delegate<void()> action;
        double repeat = -1;
        int frame = 0;    // not before this frame
        double time = 0;  // game or real time, by kind
        RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
        std::function<bool()> condition;
        bool running = false;
        bool dead = false;
    };

    void Arm(Entry& aEntry, const RoutineWait& aWait);
    /// Whether entry `aIndex` should run now. A wait's condition may start or stop routines, so the
    /// entry is found again by index afterwards.
    bool Due(size_t aIndex);
    void Resume(size_t aIndex);
    void Call(size_t aIndex);
    void Kill(Entry& aEntry);
    void Compact();

    std::vector<Entry> mEntries;
    int mNextId = 1;
    bool mRunning = false;
};

}  // namespace Engine
