/*
 * Drives coroutines and timed calls from one list, oldest first, on behalf of the components that
 * own them. Start and StartCall append an entry; Run asks Due about it and passes it to Resume or
 * Call, and Arm records when a routine's next turn comes. Stopping only marks an entry dead, and
 * Compact erases it at the end of Run, so indexes hold while Run walks the list. An owner's
 * mRoutines counts its entries that are not dead, so whatever marks one dead also lowers that
 * count.
 */
#include "platform/engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/time/Time.h"

namespace Engine {

RoutineScheduler& RoutineScheduler::Main() {
    static auto* scheduler = new RoutineScheduler();  // never freed, like the components it serves
    return *scheduler;
}

int RoutineScheduler::Start(Component& aOwner, Routine aRoutine) {
    Entry entry;
    entry.owner = &aOwner;
    entry.id = mNextId++;
    entry.handle = aRoutine.Release();
    // An empty routine uses up an id but leaves the owner's count and the list alone.
    if (!entry.handle) return 0;
    ++aOwner.mRoutines;
    mEntries.push_back(std::move(entry));
    const int id = mEntries.back().id;
    // The index is taken before the body runs and stays right if the body starts more routines, as
    // those are appended behind it.
    Resume(mEntries.size() - 1);
    return IsRunning(id) ? id : 0;
}

int RoutineScheduler::StartCall(Component& aOwner, Delegate<void()> aAction, const RoutineWait& aFirst,
                                double aRepeatSeconds) {
    if (!aAction) return 0;
    Entry entry;
    entry.owner = &aOwner;
    entry.id = mNextId++;
    entry.action = std::move(aAction);
    entry.repeat = aRepeatSeconds;
    Arm(entry, aFirst);
    ++aOwner.mRoutines;
    mEntries.push_back(std::move(entry));
    return mEntries.back().id;
}

bool RoutineScheduler::Stop(int aId) {
    for (auto& e : mEntries) {
        if (e.id != aId || e.dead) continue;
        Kill(e);
        return true;
    }
    return false;
}

void RoutineScheduler::StopAll(Component& aOwner) {
    for (auto& e : mEntries)
        if (e.owner == &aOwner && !e.dead) Kill(e);
}

bool RoutineScheduler::IsRunning(int aId) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.id == aId && !e.dead; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Run() {
    mRunning = true;
    // The end is fixed before the loop: with 5 entries now and 2 added on the way, only indexes 0
    // to 4 are visited in this pass.
    const size_t end = mEntries.size();
    for (size_t i = 0; i < end; ++i) {
        if (mEntries[i].dead || mEntries[i].running || !Due(i)) continue;
        if (mEntries[i].dead) continue;  // its condition stopped it
        if (mEntries[i].handle)
            Resume(i);
        else
            Call(i);
    }
    mRunning = false;
    Compact();
}

void RoutineScheduler::Clear() {
    for (auto& e : mEntries) {
        if (e.dead) continue;
        e.dead = true;
        // A coroutine may be destroyed only while it is suspended, so a running one keeps its
        // handle until control returns to Resume or Due, which destroys it.
        if (e.handle && !e.running) e.handle.destroy();
        if (!e.running) e.handle = nullptr;
        if (e.owner) --e.owner->mRoutines;
    }
    // During Run the marked entries stay in place, because the loop still indexes the list.
    if (!mRunning) mEntries.clear();
}

void RoutineScheduler::Arm(Entry& aEntry, const RoutineWait& aWait) {
    // Whatever the wait, nothing resumes before the next frame.
    aEntry.kind = aWait.GetKind();
    aEntry.frame = Time::FrameCount() + 1;
    aEntry.condition = nullptr;
    switch (aWait.GetKind()) {
        case RoutineWait::Kind::NextFrame:
            break;
        case RoutineWait::Kind::Frames:
            // At least one frame: in frame 10 an amount of 3 gives frame 13, while 0 or -2 gives
            // 11.
            aEntry.frame = Time::FrameCount() + std::max(1, static_cast<int>(aWait.Amount()));
            break;
        case RoutineWait::Kind::GameSeconds:
            aEntry.time = Time::GameTime() + aWait.Amount();
            break;
        case RoutineWait::Kind::RealSeconds:
            aEntry.time = Time::RealTimeSinceStartup() + aWait.Amount();
            break;
        case RoutineWait::Kind::Until:
            aEntry.condition = aWait.Condition();
            break;
    }
}

bool RoutineScheduler::Due(size_t aIndex) {
    const Entry& entry = mEntries[aIndex];
    if (Time::FrameCount() < entry.frame) return false;
    switch (entry.kind) {
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::Frames:
            return true;
        case RoutineWait::Kind::GameSeconds:
            return Time::GameTime() >= entry.time;
        case RoutineWait::Kind::RealSeconds:
            return Time::RealTimeSinceStartup() >= entry.time;
        case RoutineWait::Kind::Until:
            break;
    }
    // An Until wait without a condition is over as soon as its frame has come.
    if (!entry.condition) return true;
    // The condition is held outside the list while it runs: what it starts may move the list, and
    // what it stops would otherwise free it in mid-call.
    auto condition = std::move(mEntries[aIndex].condition);
    mEntries[aIndex].running = true;
    // Stays true when the condition throws, so the routine resumes instead of waiting on a
    // condition that may fail in every frame.
    bool due = true;
    try {
        due = condition();
    } catch (...) {
        EngineLog::Exception(std::current_exception(), "routine condition of " + mEntries[aIndex].owner->ToString());
    }
    Entry& after = mEntries[aIndex];
    after.running = false;
    if (after.dead) {
        if (after.handle) {  // stopped by its own condition: it was not freed while marked running
            after.handle.destroy();
            after.handle = nullptr;
        }
        return false;
    }
    after.condition = std::move(condition);
    return due;
}

void RoutineScheduler::Resume(size_t aIndex) {
    Routine::Handle handle = mEntries[aIndex].handle;
    mEntries[aIndex].running = true;
    handle.resume();
    // The body may have started routines: the vector may have moved.
    Entry& e = mEntries[aIndex];
    e.running = false;
    // The log text reads the owner only while the entry is alive; the owner of a dead entry may
    // already be freed.
    if (auto error = handle.promise().TakeError()) {
        EngineLog::Exception(error,
                             "routine of " + (e.dead ? std::string("a destroyed component") : e.owner->ToString()));
    }
    if (e.dead || handle.done()) {
        // For a dead entry the owner's count was lowered when it was marked, so only a routine
        // that ended by itself lowers it here.
        if (!e.dead) {
            e.dead = true;
            --e.owner->mRoutines;
        }
        handle.destroy();
        e.handle = nullptr;
        return;
    }
    auto& wait = handle.promise().Wait();
    // A body that suspended without leaving a wait goes on in the next frame.
    Arm(e, wait ? *wait : Routine::NextFrame());
}

void RoutineScheduler::Call(size_t aIndex) {
    // A copy is called because the action may stop its own entry, and Kill clears the stored one.
    auto action = mEntries[aIndex].action;
    mEntries[aIndex].running = true;
    try {
        action();
    } catch (...) {
        EngineLog::Exception(std::current_exception(), "timed call of " + mEntries[aIndex].owner->ToString());
    }
    Entry& e = mEntries[aIndex];
    e.running = false;
    if (e.dead) return;
    // A negative repeat means a single call, which is now done.
    if (e.repeat < 0) {
        Kill(e);
        return;
    }
    // The next call keeps to the original schedule (a late one catches up), at most once a frame.
    e.frame = Time::FrameCount() + 1;
    // With a repeat of 0.5, a call due at 2.0 but made at 3.2 gets 2.5 as its next time, then 3.0,
    // then 3.5, so missed calls follow one per frame until the schedule is met. A repeat of 0
    // takes the present time and is due again in the next frame.
    e.time = e.repeat > 0 ? e.time + e.repeat : Time::GameTime();
    e.kind = RoutineWait::Kind::GameSeconds;
}

// Leaves the entry in the list, since callers are walking it or hold an index into it. The early
// return for a dead entry keeps the owner's count from dropping twice.
void RoutineScheduler::Kill(Entry& aEntry) {
    if (aEntry.dead) return;
    aEntry.dead = true;
    --aEntry.owner->mRoutines;
    aEntry.action = nullptr;
    aEntry.condition = nullptr;
    // A running routine is freed by Resume once it suspends.
    if (aEntry.handle && !aEntry.running) {
        aEntry.handle.destroy();
        aEntry.handle = nullptr;
    }
}

void RoutineScheduler::Compact() {
    if (mRunning) return;
    // The remaining entries keep their relative order, and with it the order of starting.
    std::erase_if(mEntries, [](const Entry& e) { return e.dead && !e.running; });
}

}  // namespace Engine
