#include "host/core/frame/Timer.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Dispatch.h"
#include "base/Error.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework {
namespace {

struct Entry {
    int id;
    std::shared_ptr<Timer> timer;
};

struct Timers {
    Timers() {
        live.reserve(32);
        staged.reserve(32);
        reusable.reserve(32);
    }

    // Main thread: ordered by id, since timers join in the order of their ids.
    std::vector<Entry> live;
    bool passing = false;
    MainLoop* subscribedTo = nullptr;

    // The timer lock guards the id counter, the staging table and the reuse stack.
    std::mutex lock;
    int lastId = 0;
    std::vector<Entry> staged;
    std::vector<std::shared_ptr<Timer>> reusable;
};

Timers& State() {
    static Timers* timers = new Timers();  // lives for the process, as ids do
    return *timers;
}

}  // namespace

void Timer::EnsureSubscribed() {
    static const Engine::Delegate<void(float)> pass(&Timer::Loop);
    auto& s = State();
    MainLoop& loop = MainLoop::Instance();
    if (s.subscribedTo == &loop && loop.OnUpdate.Contains(pass)) return;
    loop.OnUpdate.Add(pass);
    s.subscribedTo = &loop;
}

int Timer::Execute(const JsIntegration::ActionVoid& TimerAction, float aInterval, int aCount, bool aExecuteNow,
                   float aTimeScale) {
    if (!TimerAction) {
        Log::Warn("executing null action with Timer!");
        return -1;
    }
    const bool onMain = Engine::MainThread::IsCurrent();
    if (onMain)
        EnsureSubscribed();
    else
        Engine::MainThread::Post([] { EnsureSubscribed(); });
    if (aExecuteNow && !onMain) {
        Log::Warn("Timer.Execute: an immediate run is for the main thread; the timer runs from the next pass");
        aExecuteNow = false;
    }
    auto& s = State();
    std::shared_ptr<Timer> timer;  // held here too: an immediate run may clear every table
    int id;
    {
        std::lock_guard guard(s.lock);
        id = ++s.lastId;
        // Off the main thread a running pass may still visit a cancelled timer: only new ones there.
        if (onMain && !s.reusable.empty()) {
            timer = std::move(s.reusable.back());
            s.reusable.pop_back();
        } else {
            timer = std::shared_ptr<Timer>(new Timer());
        }
        timer->OnTrigger = TimerAction;
        timer->mActive = true;
        timer->mInterval = aInterval;
        timer->mTotlaCount = aCount;
        timer->mCount = 0;
        timer->mTime = 0;
        timer->mId = id;
        timer->mTimeScale = aTimeScale;
        s.staged.push_back({id, timer});
    }
    if (aExecuteNow) {
        timer->mCount = 1;
        timer->Trigger();
    }
    return id;
}

void Timer::Loop(float aDeltaTime) {
    auto& s = State();
    {
        std::lock_guard guard(s.lock);
        for (auto& entry : s.staged)
            if (entry.timer->mActive && entry.id == entry.timer->mId) s.live.push_back(std::move(entry));
        s.staged.clear();
    }
    s.passing = true;
    try {
        // By index: actions add only to the staging table, so the live table keeps its storage.
        for (size_t i = 0; i < s.live.size(); ++i) {
            Timer& timer = *s.live[i].timer;
            if (timer.mActive && s.live[i].id == timer.mId) timer.Step(aDeltaTime);
        }
    } catch (...) {
        s.passing = false;
        throw;
    }
    s.passing = false;
    std::erase_if(s.live, [](const Entry& aEntry) { return !aEntry.timer->mActive || aEntry.id != aEntry.timer->mId; });
    std::lock_guard guard(s.lock);
    if (s.reusable.size() > static_cast<size_t>(MAXIMUM_REUSABLE_COUNT * 3 / 2)) Truncate();
}

void Timer::Step(float aDeltaTime) {
    if (mTime >= mInterval) {
        ++mCount;
        mTime = 0;
        if (mCount <= mTotlaCount) Trigger();
    }
    mTime += mTimeScale * aDeltaTime;
}

void Timer::Trigger() {
    try {
        OnTrigger.Invoke();  // Invoke runs on its own copy of the targets: the action may cancel us
    } catch (...) {
        auto error = std::current_exception();
        Log::Warn(LogMessage("exception while executing timer:\n" + Engine::DescribeException(error) + " \n" +
                             Engine::StackTraceOf(error)));
    }
    if (mCount >= mTotlaCount) CancelOne();
}

void Timer::CancelOne() {
    if (!mActive) return;
    OnTrigger = nullptr;
    mActive = false;
    auto& s = State();
    std::lock_guard guard(s.lock);
    for (const auto& held : s.reusable) {
        if (held.get() == this) {
            Log::Fatal("Repeated add to resuable!");
            return;
        }
    }
    // The live or staging entry still holds this timer, so a shared reference can be found there.
    std::shared_ptr<Timer> self;
    for (const auto& entry : s.live)
        if (entry.timer.get() == this) self = entry.timer;
    if (!self)
        for (const auto& entry : s.staged)
            if (entry.timer.get() == this) self = entry.timer;
    if (self) s.reusable.push_back(std::move(self));
}

namespace {

template <class F>
void WithTimer(int aTimerId, F&& aAction) {
    auto& s = State();
    auto it = std::lower_bound(s.live.begin(), s.live.end(), aTimerId,
                               [](const Entry& aEntry, int aId) { return aEntry.id < aId; });
    if (it != s.live.end() && it->id == aTimerId) {
        aAction(it->timer);
        return;
    }
    std::shared_ptr<Timer> staged;
    {
        std::lock_guard guard(s.lock);
        for (const auto& entry : s.staged)
            if (entry.id == aTimerId) staged = entry.timer;
    }
    if (staged) aAction(staged);
}

}  // namespace

void Timer::Cancel(int aTimerId) {
    WithTimer(aTimerId, [aTimerId](const std::shared_ptr<Timer>& aTimer) {
        if (aTimer->mId == aTimerId) aTimer->CancelOne();
    });
}

void Timer::SetTimeScale(int aTimerId, float aTimeScale) {
    WithTimer(aTimerId, [aTimerId, aTimeScale](const std::shared_ptr<Timer>& aTimer) {
        if (aTimer->mId == aTimerId && aTimer->mActive) aTimer->mTimeScale = aTimeScale;
    });
}

void Timer::Clear() {
    auto& s = State();
    for (size_t i = 0; i < s.live.size(); ++i)
        if (s.live[i].id == s.live[i].timer->mId) s.live[i].timer->CancelOne();
    std::vector<std::shared_ptr<Timer>> staged;
    {
        std::lock_guard guard(s.lock);
        for (const auto& entry : s.staged)
            if (entry.id == entry.timer->mId) staged.push_back(entry.timer);
    }
    for (const auto& timer : staged) timer->CancelOne();
    // During a pass the live table is the pass's: it drops the cancelled entries when it ends.
    if (!s.passing) s.live.clear();
    std::lock_guard guard(s.lock);
    s.staged.clear();
    Truncate();
}

void Timer::Truncate() {
    auto& s = State();
    size_t keep = std::max(static_cast<size_t>(MAXIMUM_REUSABLE_COUNT), s.reusable.size() / 10);
    if (s.reusable.size() > keep) s.reusable.resize(keep);
}

size_t Timer::LiveCount() { return State().live.size(); }

size_t Timer::ReusableCount() {
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.reusable.size();
}

}  // namespace Quorvalin::Framework
