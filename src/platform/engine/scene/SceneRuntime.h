#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Markers.h"
#include "platform/engine/scene/ComponentStep.h"
#include "platform/engine/scene/StepList.h"

namespace Engine {

class Object;
class SceneObject;

/// The scene graph's shared bookkeeping: step lists, deferred destruction, the keep-alive of
/// destroyed objects and the objects that wait for a scene. Main thread only.
class QV_NO_SCRIPT SceneRuntime {
public:
    static SceneRuntime& Get();

    StepList& Steps(ComponentStep aStep) { return *mSteps[static_cast<size_t>(aStep)]; }

    /// Marks a stretch of work (a frame, a destruction) during which destroyed objects must stay in
    /// memory: whoever is running inside one of them returns safely. The outermost scope frees them.
    class Busy {
    public:
        Busy() { ++Get().mBusy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };
    /// Keeps `aObject` until the outermost Busy scope ends (at once when none is open).
    void Bury(std::shared_ptr<Object> aObject);

    /// Destroys `aObject` in the first end-of-frame pass at or after game time `aDueTime`.
    void DestroyLater(const std::shared_ptr<Object>& aObject, double aDueTime);
    /// The end-of-frame pass.
    void RunDeferredDestruction();

    /// Steps that instances of `aType` were found not to take.
    uint32_t SkippedSteps(std::type_index aType) const;
    void LearnSkipped(std::type_index aType, ComponentStep aStep);

    /// Scene objects made but not yet placed in a scene. A scene object joins the active scene the
    /// first time it is used, or at the start of the next frame.
    void AddPending(SceneObject* aObject) { mPending.push_back(aObject); }
    void RemovePending(SceneObject* aObject);
    void AdoptPending();

    /// Forgets everything: step lists, deferred destruction, pending objects, the graveyard.
    void Clear();

private:
    SceneRuntime();
    void Flush();

    std::array<std::unique_ptr<StepList>, static_cast<size_t>(ComponentStep::Count)> mSteps;
    std::vector<std::shared_ptr<Object>> mGraveyard;
    struct Deferred {
        std::weak_ptr<Object> object;
        double due;
    };
    std::vector<Deferred> mDeferred;
    std::unordered_map<std::type_index, uint32_t> mSkipped;
    std::vector<SceneObject*> mPending;
    int mBusy = 0;
};

}  // namespace Engine
