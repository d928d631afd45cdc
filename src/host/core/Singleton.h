#pragma once

#include <memory>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Framework {

/// One lazily made instance of T for the life of the process; T derives from Singleton<T> and has
/// a public constructor without parameters.
///
/// The first read of Instance makes the object; a reset of the application does not replace it.
/// The first read is meant for the main thread at start-up; it is also safe from any other thread.
/// Init and a derived constructor must not read their own class's Instance.
template <class T>
class Singleton : public Engine::Object {
public:
    Singleton() { Init(false); }

    /// The one instance, made on first read.
    QV_PROPERTY static T& Instance() {
        static const std::shared_ptr<T> instance = std::make_shared<T>();
        return *instance;
    }

    /// Called by the constructor; does nothing here. Derived singletons set up in their own
    /// constructor instead.
    virtual void Init(bool aForced) { (void)aForced; }
};

}  // namespace Quorvalin::Framework
