#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "base/TypeInfo.h"
#include "host/core/log/Log.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework {

/// A component of which one lives in the scenes: found there, or made on a new scene object.
///
/// The first read of Instance takes the one live T of the loaded scenes; with none, it makes a
/// scene object named after T (no namespace) that survives scene loads and adds a T. Later reads
/// return that component until it is destroyed, and then look again. Main thread only.
template <class T>
class SingletonComponent : public Engine::Component {
public:
    QV_PROPERTY static T& Instance() {
        if (mInstance && !mInstance->IsDestroyed()) return *mInstance;
        auto found = Engine::SceneManager::FindAll<T>();
        if (found.size() > 1)
            Log::Fatal(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
                "the scene might fix it.");
        if (!found.empty()) {
            mInstance = found.front();
        } else {
            const Engine::TypeInfo* type = Engine::TypeOf<T>();
            auto object = std::make_shared<Engine::SceneObject>(type ? type->Name() : std::string("Singleton"));
            mInstance = object->template Add<T>();
            object->KeepOnSceneLoad(true);
        }
        return *mInstance;
    }

private:
    static inline std::shared_ptr<T> mInstance;
};

}  // namespace Quorvalin::Framework
