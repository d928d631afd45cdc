#include "platform/engine/scene/SceneRuntime.h"

#include <algorithm>

#include "base/Object.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Engine {

SceneRuntime& SceneRuntime::Get() {
    // Never freed: components that outlive static destruction still find their lists.
    static auto* runtime = new SceneRuntime();
    return *runtime;
}

SceneRuntime::SceneRuntime() {
    for (size_t i = 0; i < mSteps.size(); ++i) mSteps[i] = std::make_unique<StepList>(static_cast<ComponentStep>(i));
}

SceneRuntime::Busy::~Busy() {
    auto& runtime = Get();
    if (--runtime.mBusy == 0) runtime.Flush();
}

void SceneRuntime::Bury(std::shared_ptr<Object> aObject) {
    if (!aObject) return;
    mGraveyard.push_back(std::move(aObject));
    if (mBusy == 0) Flush();
}

void SceneRuntime::Flush() {
    // Freeing may run destructors that bury nothing, but keep the loop honest anyway.
    while (!mGraveyard.empty()) {
        auto dead = std::move(mGraveyard);
        mGraveyard.clear();
        dead.clear();
    }
}

void SceneRuntime::DestroyLater(const std::shared_ptr<Object>& aObject, double aDueTime) {
    if (!aObject || aObject->IsDestroyed()) return;
    mDeferred.push_back({aObject, aDueTime});
}

void SceneRuntime::RunDeferredDestruction() {
    Busy busy;
    const double now = Time::GameTime();
    // Destruction may ask for more; those wait for their own time, perhaps this very pass.
    for (size_t i = 0; i < mDeferred.size(); ++i) {
        if (mDeferred[i].due > now) continue;
        auto object = mDeferred[i].object.lock();
        mDeferred[i].object.reset();
        if (!object || object->IsDestroyed()) continue;
        if (auto* sceneObject = dynamic_cast<SceneObject*>(object.get()))
            sceneObject->DestroyImmediate();
        else if (auto* component = dynamic_cast<Component*>(object.get()))
            component->DestroyImmediate();
    }
    std::erase_if(mDeferred, [](const Deferred& d) { return d.object.expired(); });
}

uint32_t SceneRuntime::SkippedSteps(std::type_index aType) const {
    auto it = mSkipped.find(aType);
    return it == mSkipped.end() ? 0 : it->second;
}

void SceneRuntime::LearnSkipped(std::type_index aType, ComponentStep aStep) {
    mSkipped[aType] |= 1u << static_cast<int>(aStep);
}

void SceneRuntime::RemovePending(SceneObject* aObject) { std::erase(mPending, aObject); }

void SceneRuntime::AdoptPending() {
    // Placing an object removes it from the list, so take the list first.
    auto pending = std::move(mPending);
    mPending.clear();
    for (SceneObject* object : pending) {
        if (auto shared = SharedFrom(object)) shared->EnsurePlaced();
    }
}

void SceneRuntime::Clear() {
    for (auto& list : mSteps) list->Clear();
    mDeferred.clear();
    mPending.clear();
    Flush();
}

}  // namespace Engine
