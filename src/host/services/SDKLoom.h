#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "platform/engine/scene/Component.h"

/// Carries work from any thread onto the main thread: queued actions run in the dispatcher's frame
/// step, in queue order, immediate ones before the delayed ones that are due.
///
/// The process has one dispatcher, a component on the scene object "SDKLoom" that survives scene
/// loads; the last dispatcher created is the current one, and disabling it stops the queueing.
/// An action that throws is logged and the other actions of the step still run; each runs once.
class SDKLoom : public Engine::Component {
public:
    /// An action and the object it is given (may be null).
    using Action = Engine::Delegate<void(std::shared_ptr<Engine::Object>)>;

    /// The current dispatcher, made first when there is none.
    QV_PROPERTY static std::shared_ptr<SDKLoom> ins();
    /// A dispatcher exists and accepts work.
    QV_PROPERTY static bool isInitialized();
    /// Makes the dispatcher's scene object and component, once. Main thread.
    static void Initialize();
    /// Queues `taction(param)` for the next step. Any thread. Without a dispatcher the item is
    /// dropped with the warning "SDKLoom not init".
    static void QueueOnMainThread(const Action& taction, const std::shared_ptr<Engine::Object>& param);
    /// Queues `action(param)` to run once `time` seconds of game time have passed (0: the next
    /// step). A delayed item reads the frame clock, so it is queued from the main thread.
    static void QueueOnMainThread(const Action& action, const std::shared_ptr<Engine::Object>& param, float time);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    struct NoDelayedQueueItem {
        Action action;
        std::shared_ptr<Engine::Object> param;
    };
    struct DelayedQueueItem {
        Action action;
        std::shared_ptr<Engine::Object> param;
        double time = 0;  // game time in seconds at which the item is due
    };

    void Queue(const Action& aAction, const std::shared_ptr<Engine::Object>& aParam, float aDelay);
    static void Run(const Action& aAction, const std::shared_ptr<Engine::Object>& aParam);

    std::mutex mNoDelayLock;
    std::vector<NoDelayedQueueItem> mNoDelayActions;
    std::mutex mDelayedLock;
    std::vector<DelayedQueueItem> mDelayedActions;
    // Sizes of the two waiting lists, so that an idle step takes no lock.
    std::atomic<size_t> mNoDelayCount{0};
    std::atomic<size_t> mDelayedCount{0};
    std::vector<NoDelayedQueueItem> mCurrentActions;  // main thread only
    std::vector<DelayedQueueItem> mCurrentDelayed;    // main thread only
};
