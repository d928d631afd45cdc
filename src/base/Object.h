#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Markers.h"

namespace Engine {

class TypeInfo;

/// The root of every shared host object.
///
/// Objects are held by std::shared_ptr: a parent owns its children and back references are weak.
/// Destroying is apart from freeing: Destroy() turns the object dead at once, while the memory lives
/// on until the last holder lets go. Script wrappers hold one strong reference and refuse to call
/// into a dead object.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The registered type of the most-derived class; Engine.Object when that class is not registered.
    const TypeInfo& GetType() const;

    /// A positive id, unique for the life of the process.
    int GetInstanceID() const { return mInstanceId; }

    /// True once the object has been destroyed. Any thread may ask.
    bool IsDestroyed() const { return mDestroyed.load(std::memory_order_acquire); }

    /// Text form for logs: the type's full name and the instance id.
    virtual std::string ToString() const;

    /// Number of Object instances alive in the process (created and not yet freed).
    QV_NO_SCRIPT static int64_t LiveCount();

protected:
    /// Turns the object dead. Returns false when it already was.
    bool MarkDestroyed() { return !mDestroyed.exchange(true, std::memory_order_acq_rel); }

private:
    int mInstanceId;
    std::atomic<bool> mDestroyed{false};
};

/// Shared pointer to `T`, or null, from a raw pointer to an object that is already shared.
template <class T>
std::shared_ptr<T> SharedFrom(T* aObject) {
    if (!aObject) return nullptr;
    auto base = aObject->weak_from_this().lock();
    if (!base) return nullptr;
    return std::shared_ptr<T>(base, aObject);
}

}  // namespace Engine
