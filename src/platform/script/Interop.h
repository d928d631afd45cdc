#pragma once

// The meeting point of host objects and the script engine: per-environment state, object wrappers,
// class objects, rooted slots and the guard that turns C++ exceptions into script exceptions.
// Included by the conversion templates, the binder and generated bindings only.

#include <jsapi.h>
#include <jsfriendapi.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Object.h"
#include "base/TypeInfo.h"
#include "platform/script/ModuleLoader.h"

namespace Engine::Script {

/// How a member reaches the scripts; `MemberInfo::script` points at one of these.
struct MemberBinding {
    JSNative call = nullptr;    ///< methods and constructors
    JSNative getter = nullptr;  ///< properties, fields and events
    JSNative setter = nullptr;  ///< writable properties and fields
    uint16_t arity = 0;         ///< the largest number of arguments
    /// Record fields: read from and write to a record in place.
    bool (*recordGet)(JSContext* aCx, const void* aRecord, JS::MutableHandleValue aOut) = nullptr;
    bool (*recordSet)(JSContext* aCx, void* aRecord, JS::HandleValue aValue) = nullptr;
};

/// How a type reaches the scripts; `TypeInfo::Script()` points at one of these.
struct TypeBinding {
    JSNative construct = nullptr;  ///< null: the type cannot be made from scripts
    /// Records: a default record, its copy and its release, for generic conversion.
    void* (*recordNew)() = nullptr;
    void (*recordDelete)(void*) = nullptr;
    /// Types made from a schema at run time: defines the type's members on its class objects, in
    /// place of the members' own bindings, which then only list them.
    bool (*defineMembers)(JSContext* aCx, const TypeInfo& aType, JS::HandleObject aConstructor,
                          JS::HandleObject aPrototype) = nullptr;
};

/// The strong reference a wrapper holds.
struct Holder {
    std::shared_ptr<Object> strong;
    Object* raw = nullptr;
    const TypeInfo* type = nullptr;
    std::shared_ptr<struct EnvCore> env;
};

/// State of one script environment (one realm). Main thread only, unless a member says otherwise.
struct EnvCore : std::enable_shared_from_this<EnvCore> {
    struct ClassObjects {
        JS::Heap<JSObject*> constructor;
        JS::Heap<JSObject*> prototype;
    };
    struct Slot {
        JS::Heap<JSObject*> object;
        bool used = false;
    };

    JSContext* cx = nullptr;
    JS::Heap<JSObject*> global;
    JS::Heap<JSObject*> functionIds;  ///< WeakMap: script function -> its delegate id
    JS::Heap<JSObject*> typeIds;      ///< WeakMap: class constructor -> index in typeList
    JS::Heap<JSObject*> hostTree;
    std::vector<const TypeInfo*> typeList;
    std::atomic<bool> alive{true};
    bool jitless = false;
    uint32_t nextFunctionId = 1;

    std::unordered_map<Object*, JSObject*> wrappers;  ///< weak: wrappers are tenured and never moved
    std::unordered_map<const TypeInfo*, ClassObjects> classes;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<JS::Heap<JSObject*>> rejected;  ///< promises rejected with no handler yet

    /// Slots released off the main thread (or during a collection), freed at the next tick.
    std::mutex releasedLock;
    std::vector<uint32_t> released;

    std::function<void(const std::string&, const std::string&)> onUnhandledRejection;  ///< message, stack
    std::shared_ptr<IModuleLoader> loader;
    int resolverBufferSize = 0;

    /// Roots `aObject` until ReleaseSlot; returns the slot's index.
    uint32_t HoldSlot(JSObject* aObject);
    JSObject* SlotObject(uint32_t aSlot) const { return slots[aSlot].object; }
    /// Any thread: frees the slot at once on the main thread, else at the next tick.
    void ReleaseSlot(uint32_t aSlot);
    void FreeReleasedSlots();
    void Trace(JSTracer* aTracer);
};

/// The environment of the realm the context is in; null outside any environment.
EnvCore* CurrentEnv(JSContext* aCx);

/// Makes or finds the one wrapper of `aObject` in the current environment. `aStatic` is the declared
/// type, used when the object's own class is not registered. Null gives null.
bool WrapObject(JSContext* aCx, const std::shared_ptr<Object>& aObject, const TypeInfo* aStatic,
                JS::MutableHandleValue aOut);
/// The object behind a wrapper, or null for anything else. Sets `aDestroyed` for a dead object.
Object* UnwrapObject(JSContext* aCx, JS::HandleValue aValue, const TypeInfo** aType = nullptr);
/// The holder of a wrapper object, or null.
Holder* HolderOf(JSObject* aObject);

/// The constructor and prototype of `aType` in the current environment, made on first use.
bool ClassObjectsFor(JSContext* aCx, const TypeInfo& aType, JS::MutableHandleObject aConstructor,
                     JS::MutableHandleObject aPrototype);
/// The registered type behind a class constructor that scripts pass as a type argument, or null.
const TypeInfo* TypeOfConstructor(JSContext* aCx, JS::HandleValue aValue);

/// Throws "invalid arguments to " + the called member's name.
bool ThrowInvalidArguments(JSContext* aCx, const JS::CallArgs& aArgs);
/// Throws a script error with `aMessage`.
bool ThrowError(JSContext* aCx, const std::string& aMessage);
/// Turns the exception in flight into a script exception: message, then ",stack:" and the native stack.
bool ThrowCurrentException(JSContext* aCx);
/// Takes the pending script exception and throws it to the host as an Engine::ScriptError.
[[noreturn]] void ThrowPendingToHost(JSContext* aCx, const char* aWhat);

/// Runs `aBody` and turns any C++ exception into a script exception: nothing unwinds through the engine.
template <class F>
bool Guard(JSContext* aCx, F&& aBody) noexcept {
    try {
        return aBody();
    } catch (...) {
        return ThrowCurrentException(aCx);
    }
}

/// Checks that the current environment is alive; throws a script error when it is disposed.
bool CheckAlive(JSContext* aCx);

/// Release of strong references dropped by the collector: finalizers queue them, the main thread
/// frees them outside the collection.
void QueueRelease(std::shared_ptr<Object> aObject);
void QueueRelease(Holder* aHolder);
void DrainReleases();

}  // namespace Engine::Script
