/*
 * Hands actions from producer threads to the engine's frame step through two locked lists, one for
 * immediate and one for delayed items. Creating the component publishes it in gCurrent, which the
 * static queueing methods read; disabling it withdraws it. OnFrame moves the ready items into
 * private lists under the lock and runs them after releasing it.
 */
#include "host/services/SDKLoom.h"

#include <atomic>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace {

// Read by producers on any thread; written on the main thread.
std::atomic<std::shared_ptr<SDKLoom>> gCurrent;

}  // namespace

std::shared_ptr<SDKLoom> SDKLoom::ins() {
    Initialize();
    return gCurrent.load();
}

bool SDKLoom::isInitialized() { return gCurrent.load() != nullptr; }

void SDKLoom::Initialize() {
    if (isInitialized()) return;
    auto holder = std::make_shared<Engine::SceneObject>("SDKLoom");
    holder->Add<SDKLoom>();
    holder->KeepOnSceneLoad(true);
}

void SDKLoom::QueueOnMainThread(const Action& taction, const std::shared_ptr<Engine::Object>& param) {
    QueueOnMainThread(taction, param, 0);
}

void SDKLoom::QueueOnMainThread(const Action& action, const std::shared_ptr<Engine::Object>& param, float time) {
    // The local pointer keeps the dispatcher alive until the item is queued, even if it is
    // disabled meanwhile.
    auto loom = gCurrent.load();
    if (!loom) {
        Engine::EngineLog::Warning("SDKLoom not init");
        return;
    }
    loom->Queue(action, param, time);
}

void SDKLoom::Queue(const Action& aAction, const std::shared_ptr<Engine::Object>& aParam, float aDelay) {
    // A negative delay also takes this path and is due at once. With game time 12.5, a delay of 2
    // gives a due time of 14.5.
    if (aDelay != 0) {
        const double due = Engine::Time::GameTime() + aDelay;
        std::lock_guard guard(mDelayedLock);
        mDelayedActions.push_back({aAction, aParam, due});
        mDelayedCount.store(mDelayedActions.size(), std::memory_order_release);
        return;
    }
    std::lock_guard guard(mNoDelayLock);
    mNoDelayActions.push_back({aAction, aParam});
    // Stored while the lock is held, so the count matches the list whenever the lock is free.
    mNoDelayCount.store(mNoDelayActions.size(), std::memory_order_release);
}

void SDKLoom::OnCreated() { gCurrent.store(std::static_pointer_cast<SDKLoom>(shared_from_this())); }

void SDKLoom::OnDisabled() {
    auto self = gCurrent.load();
    // An older dispatcher being disabled must not withdraw a newer one that has replaced it.
    if (self.get() == this) gCurrent.store(nullptr);
}

void SDKLoom::OnFrame() {
    if (mNoDelayCount.load(std::memory_order_acquire) > 0) {
        mCurrentActions.clear();
        {
            std::lock_guard guard(mNoDelayLock);
            // Swapping lets the actions run without the lock, so an action may queue another one
            // without deadlock; that one waits for the next step.
            mCurrentActions.swap(mNoDelayActions);
            mNoDelayCount.store(0, std::memory_order_release);
        }
        for (const auto& item : mCurrentActions) Run(item.action, item.param);
        mCurrentActions.clear();
    }
    if (mDelayedCount.load(std::memory_order_acquire) > 0) {
        mCurrentDelayed.clear();
        const double now = Engine::Time::GameTime();
        {
            std::lock_guard guard(mDelayedLock);
            auto keep = mDelayedActions.begin();
            for (auto& item : mDelayedActions) {
                // An item due exactly now is taken: at 10.0, those due at 9.5 and 10.0 qualify,
                // one due at 10.5 does not.
                if (item.time <= now)
                    mCurrentDelayed.push_back(std::move(item));
                else
                    *keep++ = std::move(item);
            }
            mDelayedActions.erase(keep, mDelayedActions.end());
            mDelayedCount.store(mDelayedActions.size(), std::memory_order_release);
        }
        for (const auto& item : mCurrentDelayed) Run(item.action, item.param);
        mCurrentDelayed.clear();
    }
}

void SDKLoom::Run(const Action& aAction, const std::shared_ptr<Engine::Object>& aParam) {
    try {
        // Caught per action, so one that throws does not end the loop in OnFrame.
        aAction(aParam);
    } catch (...) {
        Engine::EngineLog::Exception(std::current_exception(), "SDKLoom action");
    }
}
