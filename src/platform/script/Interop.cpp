/*
 * Carries values, objects and calls between the host and SpiderMonkey scripts. Host objects cross
 * as wrappers whose reserved slot holds a Holder; events, lists and maps cross as boxes that pair
 * a raw pointer with the owner behind it, and their natives go through BoxNative. Finalizers do
 * not destroy host objects but queue them, and DrainReleases destroys them later. Wrapper table,
 * class cache and held slots live in EnvCore, found through the current realm. As usual with this
 * engine, a false return means failure, and ThrowPendingToHost turns a pending script exception
 * into a C++ one.
 */
#include "platform/script/Interop.h"

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/Exception.h>
#include <js/MapAndSet.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/PropertyAndElement.h>
#include <js/Proxy.h>
#include <js/Stack.h>
#include <js/String.h>
#include <js/WeakMap.h>
#include <js/experimental/TypedData.h>

#include <cmath>
#include <cstring>

#include "base/Dispatch.h"
#include "base/Error.h"
#include "platform/script/Binder.h"
#include "platform/script/Convert.h"
#include "platform/script/ScriptError.h"

namespace Engine::Script {
namespace {

// ---- the release queue ----------------------------------------------------------------------

std::vector<std::shared_ptr<Object>>& ReleaseQueue() {
    // One queue serves the whole process and takes no lock, so the finalizers and DrainReleases
    // must run on the same thread.
    static std::vector<std::shared_ptr<Object>> queue;
    return queue;
}

// ---- wrappers ---------------------------------------------------------------------------------

void FinalizeWrapper(JS::GCContext*, JSObject* aObject) {
    // The slot stays empty until MakeWrapper fills it, and a wrapper without a Holder has nothing
    // to release.
    auto* holder = JS::GetMaybePtrFromReservedSlot<Holder>(aObject, 0);
    if (!holder) return;
    if (holder->env) {
        auto it = holder->env->wrappers.find(holder->raw);
        // MakeWrapper overwrites the entry for a host object, so the table may already name a
        // newer wrapper. Erasing only when the entry is still this one keeps the newer wrapper
        // findable.
        if (it != holder->env->wrappers.end() && it->second == aObject) holder->env->wrappers.erase(it);
    }
    // The strong reference moves into the queue, so no host destructor runs inside the collection,
    // where script state must not be touched.
    QueueRelease(holder);
}

const JSClassOps kWrapperOps = {nullptr, nullptr,         nullptr, nullptr, nullptr,
                                nullptr, FinalizeWrapper, nullptr, nullptr, nullptr};
// Foreground finalization keeps FinalizeWrapper on the main thread, which it needs because it
// edits the wrapper table and the release queue without a lock. The address of this class also
// serves as the type tag that HolderOf compares.
const JSClass kWrapperClass = {"HostObject", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kWrapperOps};

// ---- boxes: script objects that keep host state alive -----------------------------------------

struct Box {
    // FinalizeBox deletes through Box*, so the destructor must be virtual for the derived boxes to
    // be destroyed properly.
    virtual ~Box() = default;
    // Shared ownership of the host object that the raw pointer in a derived box belongs to. It may
    // be null, in which case BoxOf skips the destroyed check.
    std::shared_ptr<Object> owner;
};

void FinalizeBox(JS::GCContext*, JSObject* aObject) {
    auto* box = JS::GetMaybePtrFromReservedSlot<Box>(aObject, 0);
    if (!box) return;
    // The owner leaves the box before the box is deleted; otherwise the delete could drop the last
    // reference and run a host destructor during the collection.
    QueueRelease(std::move(box->owner));
    delete box;
}

const JSClassOps kBoxOps = {nullptr, nullptr,     nullptr, nullptr, nullptr,
                            nullptr, FinalizeBox, nullptr, nullptr, nullptr};
// The three kinds of box share one finalizer but have separate classes, which BoxOf tells apart by
// address. The name also shows up in error texts, as in "not a HostEvent".
const JSClass kEventClass = {"HostEvent", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kBoxOps};
const JSClass kListClass = {"HostList", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kBoxOps};
const JSClass kMapClass = {"HostMap", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kBoxOps};

// The event is untyped and only the matching ops table knows how to use it, so the two fields must
// be set as a pair.
struct EventBox : Box {
    void* event = nullptr;
    const EventOps* ops = nullptr;
};
// Neither the list nor the ops table is freed with the box. Both must outlive its use, the list by
// way of the owner.
struct ListBox : Box {
    void* list = nullptr;
    const ListOps* ops = nullptr;
};
struct MapBox : Box {
    void* map = nullptr;
    const MapOps* ops = nullptr;
};

template <class B>
B* BoxOf(JSContext* aCx, const JS::CallArgs& aArgs, const JSClass* aClass) {
    // Scripts can call a native with any `this`, so the exact class is checked before the slot is
    // read; the slot of a foreign object would otherwise be taken for a box.
    if (!aArgs.thisv().isObject() || JS::GetClass(&aArgs.thisv().toObject()) != aClass) {
        ThrowError(aCx, std::string("not a ") + aClass->name);
        return nullptr;
    }
    // NewBoxObject stored a Box* here and it is read back as a B*, so Box must remain the first
    // base, at the same address.
    auto* box = JS::GetMaybePtrFromReservedSlot<B>(&aArgs.thisv().toObject(), 0);
    // The box keeps its owner's memory alive even after the owner counts as destroyed. The pointer
    // that belongs to it is refused from then on, before an ops function can use it.
    if (box && box->owner && box->owner->IsDestroyed()) {
        ThrowError(aCx, "the owner of this " + std::string(aClass->name) + " has been destroyed");
        return nullptr;
    }
    return box;
}

// Takes ownership of aBox in both outcomes: on success the finalizer of the new object deletes it,
// on failure it is deleted here. Callers must not free it themselves.
JSObject* NewBoxObject(JSContext* aCx, const JSClass* aClass, Box* aBox) {
    JS::RootedObject object(aCx, JS_NewObject(aCx, aClass));
    if (!object) {
        delete aBox;
        return nullptr;
    }
    JS::SetReservedSlot(object, 0, JS::PrivateValue(aBox));
    return object;
}

/// A native of a box object: checks the environment and `this`, guards the body.
template <class B, const JSClass* C, class F>
bool BoxNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp, F&& aBody) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    // A call made after the environment was disposed fails here, before the box or its ops table
    // is touched.
    if (!CheckAlive(aCx)) return false;
    return Guard(aCx, [&]() -> bool {
        B* box = BoxOf<B>(aCx, args, C);
        // When BoxOf refuses `this`, the && skips the body and the native reports failure.
        return box && aBody(args, *box);
    });
}

bool IsFunction(const JS::CallArgs& aArgs) {
    // get(0) gives undefined when the call had no arguments, so a missing argument counts as not
    // being a function.
    return aArgs.get(0).isObject() && JS::IsCallable(&aArgs.get(0).toObject());
}

bool EventAdd(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<EventBox, &kEventClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, EventBox& aBox) {
        // ThrowInvalidArguments reads the callee, and the return value shares the callee's place
        // in the argument array. This test must therefore come before rval is set.
        if (!IsFunction(aArgs)) return ThrowInvalidArguments(aCx, aArgs);
        aArgs.rval().setUndefined();
        return aBox.ops->add(aCx, aBox.event, aArgs.get(0));
    });
}

bool EventRemove(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<EventBox, &kEventClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, EventBox& aBox) {
        if (!IsFunction(aArgs)) return ThrowInvalidArguments(aCx, aArgs);
        aArgs.rval().setUndefined();
        // Removal is asked for with the function itself and not with a token, so finding the
        // handler that was added is left to the ops table.
        return aBox.ops->remove(aCx, aBox.event, aArgs.get(0));
    });
}

bool IndexOf(JSContext* aCx, JS::HandleValue aValue, uint32_t& aIndex) {
    if (!aValue.isNumber()) return ThrowError(aCx, "expected an index");
    double d = aValue.toNumber();
    // The negated form also refuses NaN, for which d >= 0 is false. The range tests stand before
    // the cast because converting an out-of-range double to uint32_t is undefined. The largest
    // index accepted is 4294967294; 1.5 casts to 1, which differs from 1.5, and is refused.
    if (!(d >= 0 && d < 4294967295.0 && d == static_cast<double>(static_cast<uint32_t>(d))))
        return ThrowError(aCx, "index out of range");
    aIndex = static_cast<uint32_t>(d);
    return true;
}

bool ListLengthNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<ListBox, &kListClass>(aCx, aArgc, aVp, [](const JS::CallArgs& aArgs, ListBox& aBox) {
        aArgs.rval().setNumber(aBox.ops->length(aBox.list));
        return true;
    });
}

bool ListGetNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<ListBox, &kListClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, ListBox& aBox) {
        uint32_t index = 0;
        // IndexOf checks the form of the number and knows nothing of the list's length, so a
        // bounds check can only happen in ops->get.
        return IndexOf(aCx, aArgs.get(0), index) && aBox.ops->get(aCx, aBox.list, index, aArgs.rval());
    });
}

bool ListSetNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<ListBox, &kListClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, ListBox& aBox) {
        uint32_t index = 0;
        // The result can be set this early because neither IndexOf nor ops->set is given the
        // callee, which it overwrites.
        aArgs.rval().setUndefined();
        return IndexOf(aCx, aArgs.get(0), index) && aBox.ops->set(aCx, aBox.list, index, aArgs.get(1));
    });
}

bool ListCopyNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<ListBox, &kListClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, ListBox& aBox) {
        return aBox.ops->copy(aCx, aBox.list, aArgs.rval());
    });
}

bool MapSizeNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<MapBox, &kMapClass>(aCx, aArgc, aVp, [](const JS::CallArgs& aArgs, MapBox& aBox) {
        aArgs.rval().setNumber(aBox.ops->size(aBox.map));
        return true;
    });
}

bool MapGetNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<MapBox, &kMapClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, MapBox& aBox) {
        return aBox.ops->get(aCx, aBox.map, aArgs.get(0), aArgs.rval());
    });
}

bool MapSetNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<MapBox, &kMapClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, MapBox& aBox) {
        if (!aBox.ops->set(aCx, aBox.map, aArgs.get(0), aArgs.get(1))) return false;
        // Returns `this`, as Map.prototype.set does, so that calls can be chained.
        aArgs.rval().set(aArgs.thisv());
        return true;
    });
}

bool MapHasNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<MapBox, &kMapClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, MapBox& aBox) {
        bool has = false;
        // The return value tells whether the lookup could be made at all; the answer itself comes
        // back in `has`.
        if (!aBox.ops->has(aCx, aBox.map, aArgs.get(0), has)) return false;
        aArgs.rval().setBoolean(has);
        return true;
    });
}

bool MapEntriesNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    return BoxNative<MapBox, &kMapClass>(aCx, aArgc, aVp, [&](const JS::CallArgs& aArgs, MapBox& aBox) {
        return aBox.ops->entries(aCx, aBox.map, aArgs.rval());
    });
}

/// Calls the environment's script helper `aName` (defined by the bootstrap) with `aArgs`.
bool CallHelper(JSContext* aCx, const char* aName, const JS::HandleValueArray& aArgs, JS::MutableHandleValue aOut) {
    EnvCore* env = CurrentEnv(aCx);
    // The host tree has to be in place as well as the environment. Without either, the call is
    // refused with an error instead of reaching for the global.
    if (!env || !env->hostTree) return ThrowError(aCx, "no script environment");
    JS::RootedObject helpers(aCx);
    JS::RootedValue value(aCx);
    JS::RootedObject global(aCx, env->global);
    if (!JS_GetProperty(aCx, global, "__qvHelpers", &value) || !value.isObject())
        return ThrowError(aCx, "script helpers are missing");
    helpers = &value.toObject();
    // The helper runs with the helpers object as its `this`.
    return JS_CallFunctionName(aCx, helpers, aName, aArgs, aOut);
}

// ---- native delegates ---------------------------------------------------------------------

struct DelegateBox {
    // The heap copy owned by this box. It is untyped, so destroy must be the deleter that fits the
    // type behind it.
    void* delegate = nullptr;
    void (*destroy)(void*) = nullptr;
    // Identifies the signature by address. NativeDelegateOf hands out the delegate only when the
    // caller's tag is the same pointer, which is what makes a cast back to the real type valid.
    const void* tag = nullptr;
    // The native for this signature. It runs with the delegate object as callee, so it can find
    // the payload through NativeDelegatePayload.
    JSNative call = nullptr;
};

void FinalizeDelegate(JS::GCContext*, JSObject* aObject) {
    auto* box = JS::GetMaybePtrFromReservedSlot<DelegateBox>(aObject, 0);
    if (!box) return;
    // The copy may own script function targets: free it outside the collection.
    struct Release : Object {
        // Deriving from Object lets a delegate share the queue of the host objects: the destructor
        // does the freeing once DrainReleases drops the last reference.
        DelegateBox* box;
        explicit Release(DelegateBox* aBox) : box(aBox) {}
        ~Release() override {
            // The payload goes first, because its deleter is stored in the box.
            box->destroy(box->delegate);
            delete box;
        }
    };
    QueueRelease(std::make_shared<Release>(box));
}

bool CallDelegateObject(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    // The engine runs a class's call hook with the called object as callee, so the box is read
    // from there and not from `this`.
    auto* box = JS::GetMaybePtrFromReservedSlot<DelegateBox>(&args.callee(), 0);
    if (!box) return ThrowError(aCx, "not a delegate");
    // aVp is passed on unchanged, so the native sees the same callee and can read its payload from
    // it.
    return box->call(aCx, aArgc, aVp);
}

// Besides the finalizer this table fills the call hook. That makes a HostDelegate callable from
// script, and JS::IsCallable accepts it wherever a function is expected.
const JSClassOps kDelegateOps = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, FinalizeDelegate, CallDelegateObject, nullptr, nullptr};
const JSClass kDelegateClass = {"HostDelegate", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
                                &kDelegateOps};

// ---- nested types -----------------------------------------------------------------------------

std::vector<const TypeInfo*> NestedTypesOf(const TypeInfo& aOuter) {
    std::vector<const TypeInfo*> nested;
    const std::string prefix = aOuter.FullName() + ".";
    // Nesting is known only by name here, so the entire registry is scanned for each class that is
    // built.
    for (const TypeInfo* t : TypeRegistry::All()) {
        const std::string& name = t->FullName();
        // With the outer type "Game.Unit" the prefix is "Game.Unit.". "Game.Unit.State" is kept,
        // "Game.UnitList" fails the compare, and "Game.Unit.State.Flag" is dropped because another
        // dot follows: it belongs to State.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find('.', prefix.size()) == std::string::npos)
            nested.push_back(t);
    }
    return nested;
}

// Used as the constructor of types whose binding cannot construct. The function carries the type's
// name, which gives an error such as "Unit cannot be constructed from scripts"; if the name cannot
// be read, the text says "this type".
bool NoConstructor(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    JSFunction* fn = JS_GetObjectFunction(&args.callee());
    std::string name = "this type";
    if (fn) {
        if (JSString* id = JS_GetFunctionId(fn)) {
            JS::RootedString str(aCx, id);
            StringFromScript(aCx, str, name);
        }
    }
    return ThrowError(aCx, name + " cannot be constructed from scripts");
}

// Installs the registered members, static ones on the constructor and the others on the prototype,
// where instances share them. ClassObjectsFor also calls this for implemented interfaces, with the
// class's own two objects as targets.
bool DefineMembers(JSContext* aCx, const TypeInfo& aType, JS::HandleObject aConstructor, JS::HandleObject aPrototype) {
    const bool record = aType.Kind() == TypeKind::Value;
    for (const MemberInfo& m : aType.Members()) {
        if (!m.scriptVisible || !m.script) continue;
        const auto* binding = static_cast<const MemberBinding*>(m.script);
        JS::HandleObject target = m.isStatic ? aConstructor : aPrototype;
        switch (m.kind) {
            case MemberKind::Method:
                if (!JS_DefineFunction(aCx, target, m.name.c_str(), binding->call, binding->arity, 0)) return false;
                break;
            case MemberKind::Property:
            case MemberKind::Field:
            case MemberKind::Event:
                // Only instance fields are left out, since RecordWriteBack defines them as own
                // properties. Properties, events and static fields of a record type still get
                // accessors.
                if (record && !m.isStatic && m.kind == MemberKind::Field) break;  // plain data on each record
                if (!JS_DefineProperty(aCx, target, m.name.c_str(), binding->getter, binding->setter, JSPROP_ENUMERATE))
                    return false;
                break;
            // The constructor function comes from the TypeBinding in ClassObjectsFor, so nothing
            // is defined here.
            case MemberKind::Constructor:
                break;
        }
    }
    return true;
}

}  // namespace

// ---- EnvCore ----------------------------------------------------------------------------------

uint32_t EnvCore::HoldSlot(JSObject* aObject) {
    // Keeps a script object alive by parking it in a table that Trace visits. Freed numbers are
    // reused last in, first out: with three slots and only slot 1 free, the next two calls return
    // 1 and then 3. No lock is taken, so this belongs on the main thread.
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = aObject;
    slots[index].used = true;
    return index;
}

void EnvCore::ReleaseSlot(uint32_t aSlot) {
    if (!alive.load(std::memory_order_acquire)) return;  // the slots went with the environment
    // The slot table may change only on the main thread and outside a collection, which could be
    // walking it in Trace. In other cases the number waits in `released`, which has its own lock,
    // until FreeReleasedSlots picks it up.
    if (!MainThread::IsCurrent() || JS::RuntimeHeapIsBusy()) {
        std::lock_guard guard(releasedLock);
        released.push_back(aSlot);
        return;
    }
    // The used flag turns a repeated release of a free slot into a no-op. Without it the number
    // would enter freeSlots twice, and two later holders would share one slot.
    if (aSlot < slots.size() && slots[aSlot].used) {
        slots[aSlot].object = nullptr;
        slots[aSlot].used = false;
        freeSlots.push_back(aSlot);
    }
}

void EnvCore::FreeReleasedSlots() {
    std::vector<uint32_t> batch;
    {
        // The batch is swapped out and the lock dropped before the loop, because ReleaseSlot may
        // take the same lock to park a number again.
        std::lock_guard guard(releasedLock);
        batch.swap(released);
    }
    for (uint32_t s : batch) ReleaseSlot(s);
}

void EnvCore::Trace(JSTracer* aTracer) {
    // TraceEdge keeps an object alive and also updates the pointer if a moving collection
    // relocated it, hence the addresses. A new script pointer in EnvCore that must stay alive has
    // to be traced here too. The wrappers table is left out on this list, so this function does
    // not keep wrappers alive through it.
    JS::TraceEdge(aTracer, &global, "env global");
    JS::TraceEdge(aTracer, &functionIds, "env function ids");
    JS::TraceEdge(aTracer, &typeIds, "env type ids");
    JS::TraceEdge(aTracer, &hostTree, "env host tree");
    for (auto& [type, objects] : classes) {
        JS::TraceEdge(aTracer, &objects.constructor, "class constructor");
        JS::TraceEdge(aTracer, &objects.prototype, "class prototype");
    }
    for (auto& slot : slots)
        if (slot.used) JS::TraceEdge(aTracer, &slot.object, "held script object");
    for (auto& promise : rejected) JS::TraceEdge(aTracer, &promise, "rejected promise");
}

EnvCore* CurrentEnv(JSContext* aCx) {
    // The environment is the private data of its realm, so the answer follows the realm the
    // context is in. It is null outside any realm and in a realm that was given no environment.
    JS::Realm* realm = js::GetContextRealm(aCx);
    return realm ? static_cast<EnvCore*>(JS::GetRealmPrivate(realm)) : nullptr;
}

bool CheckAlive(JSContext* aCx) {
    EnvCore* env = CurrentEnv(aCx);
    // A missing environment and a disposed one lead to the same error. The flag is atomic because
    // ReleaseSlot may read it from other threads.
    if (env && env->alive.load(std::memory_order_acquire)) return true;
    return ThrowError(aCx, "the script environment has been disposed");
}

// ---- errors -----------------------------------------------------------------------------------

bool ThrowError(JSContext* aCx, const std::string& aMessage) {
    // The message is passed as an argument and not as the format, so a percent sign in it comes
    // out unchanged. The false below lets callers raise and fail in one return statement.
    JS_ReportErrorUTF8(aCx, "%s", aMessage.c_str());
    return false;
}

bool ThrowInvalidArguments(JSContext* aCx, const JS::CallArgs& aArgs) {
    // Stays in place when the callee is not a function object, as with a delegate, or has no name.
    std::string name = "a host member";
    if (JSFunction* fn = JS_GetObjectFunction(&aArgs.callee())) {
        if (JSString* id = JS_GetFunctionDisplayId(fn)) {
            JS::RootedString str(aCx, id);
            StringFromScript(aCx, str, name);
            // An accessor is named like "get health"; cutting four characters leaves "health".
            // Both prefixes have the same length.
            if (name.rfind("get ", 0) == 0 || name.rfind("set ", 0) == 0) name = name.substr(4);
        }
    }
    return ThrowError(aCx, "invalid arguments to " + name);
}

bool ThrowCurrentException(JSContext* aCx) {
    try {
        // Rethrowing lets one function sort the exception by type. It may only be called from
        // inside a catch handler, because a bare throw with no exception in flight terminates the
        // program. Handlers are tried in order, so the specific types stand before std::exception.
        throw;
    } catch (const ScriptError& e) {
        // A script error that crossed the host on its way back: the script sees its original text.
        return ThrowError(aCx, std::string(e.what()) + ",stack:" + e.ScriptStack());
    } catch (const Error& e) {
        // Message and stack travel as one text, in the same form that SettlePromise uses: "bad id"
        // arrives as "bad id,stack:" followed by the trace.
        return ThrowError(aCx, std::string(e.what()) + ",stack:" + e.StackTrace());
    } catch (const std::exception& e) {
        return ThrowError(aCx, std::string(e.what()) + ",stack:" + Error::CaptureStack(1));
    } catch (...) {
        return ThrowError(aCx, "unknown host exception,stack:" + Error::CaptureStack(1));
    }
}

void ThrowPendingToHost(JSContext* aCx, const char* aWhat) {
    JS::ExceptionStack stack(aCx);
    // A script call can fail with nothing pending, for instance when execution was terminated.
    // There is then no message or position to pass on, so a generic error that names the operation
    // is thrown.
    if (!JS_IsExceptionPending(aCx) || !JS::StealPendingExceptionStack(aCx, &stack))
        throw ScriptError(std::string("script call failed (") + aWhat + ")", "", 0, "");
    JS::ErrorReportBuilder report(aCx);
    std::string message = "script error";
    std::string file;
    int line = 0;
    if (report.init(aCx, stack, JS::ErrorReportBuilder::NoSideEffects)) {
        if (report.toStringResult()) message = report.toStringResult().c_str();
        if (const JSErrorReport* r = report.report()) {
            if (r->filename) file = r->filename;
            line = static_cast<int>(r->lineno);
        }
    }
    std::string scriptStack;
    if (stack.stack()) {
        JS::RootedObject frames(aCx, stack.stack());
        JS::RootedString text(aCx);
        if (JS::BuildStackString(aCx, nullptr, frames, &text, 0, js::StackFormat::SpiderMonkey) && text)
            StringFromScript(aCx, text, scriptStack);
    }
    // Building the stack text may itself have left an exception behind. None may stay pending once
    // the failure continues as a C++ exception.
    JS_ClearPendingException(aCx);
    throw ScriptError(message, std::move(file), line, std::move(scriptStack));
}

// ---- releases ---------------------------------------------------------------------------------

void QueueRelease(std::shared_ptr<Object> aObject) {
    // Null is dropped here, so callers can pass an empty owner or strong reference without testing
    // it.
    if (aObject) ReleaseQueue().push_back(std::move(aObject));
}

void QueueRelease(Holder* aHolder) {
    // Moving strong out first leaves the Holder with an empty pointer, so deleting the Holder
    // cannot destroy the host object.
    QueueRelease(std::move(aHolder->strong));
    // The environment reference is plain memory: dropping it here frees no script state.
    delete aHolder;
}

void DrainReleases() {
    auto& queue = ReleaseQueue();
    // Swapping first means that a destructor calling QueueRelease pushes into the emptied queue
    // and not into the vector being cleared. If A's destructor queues B, the first round destroys
    // A and the second destroys B. Call this outside a collection, since host destructors run
    // here.
    while (!queue.empty()) {
        std::vector<std::shared_ptr<Object>> batch;
        batch.swap(queue);
        batch.clear();  // destructors may queue more
    }
}

// ---- objects ------------------------------------------------------------------------------

Holder* HolderOf(JSObject* aObject) {
    // Only an object of exactly this class has a Holder in its slot. Null, ordinary script objects
    // and boxes all give null.
    if (!aObject || JS::GetClass(aObject) != &kWrapperClass) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<Holder>(aObject, 0);
}

// Yields a borrowed pointer: the Holder owns the object, so the caller must keep the script value
// reachable while using it. When the result is null, aType is left untouched.
Object* UnwrapObject(JSContext*, JS::HandleValue aValue, const TypeInfo** aType) {
    if (!aValue.isObject()) return nullptr;
    Holder* holder = HolderOf(&aValue.toObject());
    if (!holder) return nullptr;
    if (aType) *aType = holder->type;
    return holder->raw;
}

namespace {

// Chooses the type whose class a wrapper shows. The object's own type wins, so a Hero returned as
// Unit appears as Hero; if that type is not a subclass of the static one, the static type is used.
const TypeInfo* WrapperType(const Object& aObject, const TypeInfo* aStatic) {
    const TypeInfo* dynamic = &aObject.GetType();
    if (aStatic && !dynamic->IsSubclassOf(*aStatic)) return aStatic;
    return dynamic;
}

bool MakeWrapper(JSContext* aCx, EnvCore* aEnv, const std::shared_ptr<Object>& aObject, const TypeInfo* aType,
                 JS::HandleObject aPrototype, JS::MutableHandleValue aOut) {
    JS::RootedObject wrapper(aCx, JS_NewObjectWithGivenProto(aCx, &kWrapperClass, aPrototype));
    if (!wrapper) return false;
    // The Holder shares ownership of the environment as well as the host object, so
    // FinalizeWrapper can still reach the table through it. raw repeats the address because it is
    // the table's key.
    auto* holder = new Holder{aObject, aObject.get(), aType, aEnv->shared_from_this()};
    JS::SetReservedSlot(wrapper, 0, JS::PrivateValue(holder));
    // A later WrapObject finds this entry and returns the same wrapper, so one host object
    // compares equal to itself in script.
    aEnv->wrappers[aObject.get()] = wrapper;
    aOut.setObject(*wrapper);
    return true;
}

}  // namespace

// Null crosses as script null. An object that already has a wrapper gets that one again, whatever
// static type is asked for now; otherwise the class for its type is built on demand.
bool WrapObject(JSContext* aCx, const std::shared_ptr<Object>& aObject, const TypeInfo* aStatic,
                JS::MutableHandleValue aOut) {
    if (!aObject) {
        aOut.setNull();
        return true;
    }
    EnvCore* env = CurrentEnv(aCx);
    if (!env) return ThrowError(aCx, "no script environment");
    if (auto it = env->wrappers.find(aObject.get()); it != env->wrappers.end()) {
        aOut.setObject(*it->second);
        return true;
    }
    const TypeInfo* type = WrapperType(*aObject, aStatic);
    JS::RootedObject ctor(aCx), proto(aCx);
    if (!ClassObjectsFor(aCx, *type, &ctor, &proto)) return false;
    return MakeWrapper(aCx, env, aObject, type, proto, aOut);
}

// Unlike WrapObject, this does not look for an existing wrapper, and the prototype comes from the
// caller, so that a script subclass can keep its own. aObject must not be null, since its type is
// read.
bool WrapNewObject(JSContext* aCx, const std::shared_ptr<Object>& aObject, const TypeInfo* aType,
                   JS::HandleObject aPrototype, JS::MutableHandleValue aOut) {
    EnvCore* env = CurrentEnv(aCx);
    if (!env) return ThrowError(aCx, "no script environment");
    return MakeWrapper(aCx, env, aObject, WrapperType(*aObject, aType), aPrototype, aOut);
}

bool ConstructPrototype(JSContext* aCx, const JS::CallArgs& aArgs, const TypeInfo& aType,
                        JS::MutableHandleObject aPrototype) {
    JS::RootedObject ctor(aCx), proto(aCx);
    if (!ClassObjectsFor(aCx, aType, &ctor, &proto)) return false;
    aPrototype.set(proto);
    // new.target differs from the host constructor when a script class extends it. With "class
    // Boss extends Unit", new Boss() reaches Unit's native with Boss as new.target, and the
    // instance needs Boss.prototype. If that property is not an object, the host prototype stays
    // in place.
    if (aArgs.newTarget().isObject() && &aArgs.newTarget().toObject() != ctor.get()) {
        JS::RootedObject target(aCx, &aArgs.newTarget().toObject());
        JS::RootedValue value(aCx);
        if (!JS_GetProperty(aCx, target, "prototype", &value)) return false;
        if (value.isObject()) aPrototype.set(&value.toObject());
    }
    return true;
}

// ---- classes ----------------------------------------------------------------------------------

bool ClassObjectsFor(JSContext* aCx, const TypeInfo& aType, JS::MutableHandleObject aConstructor,
                     JS::MutableHandleObject aPrototype) {
    // Builds the constructor and prototype of a type on first use and caches them per environment.
    // The order is base type, the pair itself, cache entry and type number, members, interfaces,
    // and finally nested types.
    EnvCore* env = CurrentEnv(aCx);
    if (!env) return ThrowError(aCx, "no script environment");
    if (auto it = env->classes.find(&aType); it != env->classes.end()) {
        aConstructor.set(it->second.constructor);
        aPrototype.set(it->second.prototype);
        return true;
    }
    // The base class has to exist before the new pair can be chained to it. The recursion ends at
    // a type without a base or at one already cached.
    JS::RootedObject baseCtor(aCx), baseProto(aCx);
    if (const TypeInfo* base = aType.BaseType()) {
        if (!ClassObjectsFor(aCx, *base, &baseCtor, &baseProto)) return false;
    }
    JS::RootedObject ctor(aCx), proto(aCx);
    // An enum gets no constructor function: one plain object with read-only entries serves as both
    // constructor and prototype. Values become script numbers, which are exact for magnitudes up
    // to 2^53.
    if (aType.Kind() == TypeKind::Enum) {
        ctor = JS_NewPlainObject(aCx);
        if (!ctor) return false;
        for (const EnumEntry& e : aType.EnumEntries()) {
            JS::RootedValue value(aCx, JS::NumberValue(static_cast<double>(e.value)));
            if (!JS_DefineProperty(aCx, ctor, e.name.c_str(), value, JSPROP_ENUMERATE | JSPROP_READONLY)) return false;
        }
        proto = ctor;
    } else {
        const auto* binding = static_cast<const TypeBinding*>(aType.Script());
        JSNative construct = binding && binding->construct ? binding->construct : &NoConstructor;
        JSFunction* fn = JS_NewFunction(aCx, construct, 0, JSFUN_CONSTRUCTOR, aType.Name().c_str());
        if (!fn) return false;
        ctor = JS_GetFunctionObject(fn);
        proto = JS_NewPlainObject(aCx);
        if (!proto) return false;
        // Two chains are set up: prototype to prototype for inherited instance members, and
        // constructor to constructor so that static members of the base are found on the derived
        // class too.
        if (baseProto && !JS_SetPrototype(aCx, proto, baseProto)) return false;
        if (baseCtor && !JS_SetPrototype(aCx, ctor, baseCtor)) return false;
        JS::RootedValue protoValue(aCx, JS::ObjectValue(*proto));
        JS::RootedValue ctorValue(aCx, JS::ObjectValue(*ctor));
        // The two objects refer to each other as in a script class. `prototype` is read-only and
        // permanent, so it cannot be swapped; `constructor` is not enumerable and stays out of
        // for-in loops.
        if (!JS_DefineProperty(aCx, ctor, "prototype", protoValue, JSPROP_READONLY | JSPROP_PERMANENT) ||
            !JS_DefineProperty(aCx, proto, "constructor", ctorValue, 0))
            return false;
    }
    // The entry goes in before members and nested types are handled, so a request for the same
    // type made from there finds this pair in the cache.
    auto& entry = env->classes[&aType];
    entry.constructor = ctor;
    entry.prototype = proto;

    // Type arguments: the constructor names its type through the environment's weak map.
    {
        JS::RootedObject typeIds(aCx, env->typeIds);
        JS::RootedObject key(aCx, ctor);
        // The number is the position the type is about to take in typeList, so it must be read
        // before push_back. With five types listed, this one gets 5, and TypeOfConstructor later
        // reads typeList[5].
        JS::RootedValue index(aCx, JS::NumberValue(static_cast<double>(env->typeList.size())));
        env->typeList.push_back(&aType);
        if (!JS::SetWeakMapEntry(aCx, typeIds, key, index)) return false;
    }

    // A binding with its own defineMembers replaces the generic definition altogether, for enums
    // as well. Without one, an enum has just its entries.
    if (const auto* binding = static_cast<const TypeBinding*>(aType.Script()); binding && binding->defineMembers) {
        if (!binding->defineMembers(aCx, aType, ctor, proto)) return false;
    } else if (aType.Kind() != TypeKind::Enum && !DefineMembers(aCx, aType, ctor, proto)) {
        return false;
    }
    // Members of the interfaces a class implements sit on its own prototype.
    std::vector<const TypeInfo*> interfaces(aType.Interfaces().begin(), aType.Interfaces().end());
    // The list grows while it is walked, so the loop uses an index; push_back may reallocate and
    // invalidate iterators. A class that implements A, where A extends B, starts with [A] and ends
    // with [A, B], which covers interfaces at any depth.
    for (size_t i = 0; i < interfaces.size(); ++i) {
        if (!DefineMembers(aCx, *interfaces[i], ctor, proto)) return false;
        for (const TypeInfo* more : interfaces[i]->Interfaces()) interfaces.push_back(more);
    }
    // A nested class becomes a property of its outer constructor, so scripts reach it as
    // Outer.Inner. Building one class therefore also builds the classes nested in it, level by
    // level.
    for (const TypeInfo* nested : NestedTypesOf(aType)) {
        JS::RootedObject nestedCtor(aCx), nestedProto(aCx);
        if (!ClassObjectsFor(aCx, *nested, &nestedCtor, &nestedProto)) return false;
        JS::RootedValue value(aCx, JS::ObjectValue(*nestedCtor));
        if (!JS_DefineProperty(aCx, ctor, nested->Name().c_str(), value, JSPROP_ENUMERATE)) return false;
    }
    aConstructor.set(ctor);
    aPrototype.set(proto);
    return true;
}

// Reverses the numbering done in ClassObjectsFor, to tell which host type a constructor stands
// for. Other values give null with no exception raised, so the caller decides whether that is an
// error.
const TypeInfo* TypeOfConstructor(JSContext* aCx, JS::HandleValue aValue) {
    if (!aValue.isObject()) return nullptr;
    EnvCore* env = CurrentEnv(aCx);
    if (!env || !env->typeIds) return nullptr;
    JS::RootedObject typeIds(aCx, env->typeIds);
    JS::RootedObject key(aCx, &aValue.toObject());
    JS::RootedValue index(aCx);
    if (!JS::GetWeakMapEntry(aCx, typeIds, key, &index)) {
        // A failed lookup counts as no match. Its exception must be cleared, or it would surface
        // in a later, unrelated call.
        JS_ClearPendingException(aCx);
        return nullptr;
    }
    if (!index.isNumber()) return nullptr;
    auto i = static_cast<size_t>(index.toNumber());
    return i < env->typeList.size() ? env->typeList[i] : nullptr;
}

// ---- texts ----------------------------------------------------------------------------------

bool StringFromScript(JSContext* aCx, JSString* aString, std::string& aOut) {
    JS::RootedString str(aCx, aString);
    // The engine may keep a concatenated string in pieces. It has to be made linear before its
    // characters can be read, which may allocate and fail; aOut is then unchanged.
    JSLinearString* linear = JS_EnsureLinearString(aCx, str);
    if (!linear) return false;
    // The UTF-8 size can exceed the script length: "é" is one unit but two bytes. The buffer is
    // therefore sized by asking first, and cut afterwards to what was really written.
    size_t length = JS::GetDeflatedUTF8StringLength(linear);
    aOut.resize(length);
    size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(aOut.data(), length));
    aOut.resize(written);
    return true;
}

bool StringToScript(JSContext* aCx, std::string_view aText, JS::MutableHandleValue aOut) {
    // The length goes along, so the text need not end in a null character.
    JSString* str = JS_NewStringCopyUTF8N(aCx, JS::UTF8Chars(aText.data(), aText.size()));
    if (!str) return false;
    aOut.setString(str);
    return true;
}

// ---- records ----------------------------------------------------------------------------------

bool RecordFromScript(JSContext* aCx, const TypeInfo* aType, JS::HandleValue aValue, void* aRecord) {
    if (!aType) return ThrowError(aCx, "the record type is not registered");
    if (!aValue.isObject()) return ThrowError(aCx, "expected " + aType->FullName());
    JS::RootedObject source(aCx, &aValue.toObject());
    JS::RootedValue field(aCx);
    // Goes from the type up through its bases, so inherited fields are filled as well.
    for (const TypeInfo* t = aType; t; t = t->BaseType()) {
        for (const MemberInfo& m : t->Members()) {
            if (m.kind != MemberKind::Field || m.isStatic || !m.script) continue;
            const auto* binding = static_cast<const MemberBinding*>(m.script);
            if (!binding->recordSet) continue;
            if (!JS_GetProperty(aCx, source, m.name.c_str(), &field)) return false;
            // A field the script left out keeps the value already in the record: { x: 1 } sets x
            // and leaves y as the caller initialized it. null is not undefined and does go to
            // recordSet.
            if (field.isUndefined()) continue;
            if (!binding->recordSet(aCx, aRecord, field)) return false;
        }
    }
    return true;
}

bool RecordWriteBack(JSContext* aCx, const TypeInfo* aType, const void* aRecord, JS::HandleObject aTarget) {
    JS::RootedValue field(aCx);
    for (const TypeInfo* t = aType; t; t = t->BaseType()) {
        for (const MemberInfo& m : t->Members()) {
            if (m.kind != MemberKind::Field || m.isStatic || !m.script) continue;
            const auto* binding = static_cast<const MemberBinding*>(m.script);
            if (!binding->recordGet || !binding->recordGet(aCx, aRecord, &field)) return false;
            // Defining instead of setting creates an own property and does not run an accessor of
            // the same name on the prototype. Where the target already has the field, its value is
            // replaced.
            if (!JS_DefineProperty(aCx, aTarget, m.name.c_str(), field, JSPROP_ENUMERATE)) return false;
        }
    }
    return true;
}

bool RecordToScript(JSContext* aCx, const TypeInfo* aType, const void* aRecord, JS::MutableHandleValue aOut) {
    if (!aType) return ThrowError(aCx, "the record type is not registered");
    JS::RootedObject ctor(aCx), proto(aCx);
    if (!ClassObjectsFor(aCx, *aType, &ctor, &proto)) return false;
    // A record has no Holder. The script gets a plain object with copied fields, while the type's
    // prototype supplies the methods, so assigning a field in script does not change aRecord.
    JS::RootedObject record(aCx, JS_NewPlainObject(aCx));
    if (!record || !JS_SetPrototype(aCx, record, proto)) return false;
    if (!RecordWriteBack(aCx, aType, aRecord, record)) return false;
    aOut.setObject(*record);
    return true;
}

// ---- bytes, lists, maps -------------------------------------------------------------------

bool IsBytesValue(JSContext* aCx, JS::HandleValue aValue) {
    if (!aValue.isObject()) return false;
    JSObject* object = &aValue.toObject();
    // Anything list-like counts too, so [1, 2, 3] is accepted as bytes; BytesFromScript converts
    // such a list number by number.
    return JS::IsArrayBufferObject(object) || JS_IsUint8Array(object) || IsListLike(aCx, aValue);
}

bool BytesFromScript(JSContext* aCx, JS::HandleValue aValue, std::vector<uint8_t>& aOut) {
    if (!aValue.isObject()) return ThrowError(aCx, "expected bytes");
    JSObject* object = &aValue.toObject();
    size_t length = 0;
    uint8_t* data = nullptr;
    bool shared = false;
    if (JS::GetObjectAsArrayBuffer(object, &length, &data)) {
        // The bytes are copied at once, because the engine owns the buffer and later script or a
        // collection may move, detach or free it.
        aOut.assign(data, data + length);
        return true;
    }
    if (JS_GetObjectAsUint8Array(object, &length, &shared, &data)) {
        aOut.assign(data, data + length);
        return true;
    }
    std::vector<int32_t> numbers;
    if (!Convert<std::vector<int32_t>>::From(aCx, aValue, numbers)) return false;
    aOut.resize(numbers.size());
    // Just the low eight bits of each number are kept: 256 becomes 0 and -1 becomes 255.
    for (size_t i = 0; i < numbers.size(); ++i) aOut[i] = static_cast<uint8_t>(numbers[i]);
    return true;
}

bool Convert<std::vector<uint8_t>>::To(JSContext* aCx, const std::vector<uint8_t>& aValue,
                                       JS::MutableHandleValue aOut) {
    JS::RootedObject array(aCx, JS_NewUint8Array(aCx, aValue.size()));
    if (!array) return false;
    // An empty vector may return a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!aValue.empty()) {
        // The raw data pointer holds only as long as no collection can happen. This scope marks
        // that stretch, so nothing that may allocate script memory belongs inside it.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint8_t* data = JS_GetUint8ArrayData(array, &shared, nogc);
        std::memcpy(data, aValue.data(), aValue.size());
    }
    aOut.setObject(*array);
    return true;
}

bool Convert<ScriptBuffer>::To(JSContext* aCx, const ScriptBuffer& aValue, JS::MutableHandleValue aOut) {
    const auto& bytes = aValue.Bytes();
    // The script gets a buffer of its own, so writing to it does not change the ScriptBuffer.
    JS::RootedObject buffer(aCx, JS::NewArrayBuffer(aCx, bytes.size()));
    if (!buffer) return false;
    if (!bytes.empty()) {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint8_t* data = JS::GetArrayBufferData(buffer, &shared, nogc);
        std::memcpy(data, bytes.data(), bytes.size());
    }
    aOut.setObject(*buffer);
    return true;
}

bool IsListLike(JSContext* aCx, JS::HandleValue aValue) {
    if (!aValue.isObject()) return false;
    JS::RootedObject object(aCx, &aValue.toObject());
    bool isArray = false;
    if (JS::IsArrayObject(aCx, object, &isArray) && isArray) return true;
    // The array test can fail, for example on a revoked proxy. This function only answers yes or
    // no, so the exception must not stay pending.
    JS_ClearPendingException(aCx);
    // Functions have a length property as well and would pass the test below. Wrapped host objects
    // are refused so that a member called length does not turn them into lists.
    if (JS::IsCallable(object) || HolderOf(object)) return false;
    if (JS_IsArrayBufferViewObject(object)) return true;
    bool has = false;
    if (!JS_HasProperty(aCx, object, "length", &has)) {
        JS_ClearPendingException(aCx);
        return false;
    }
    // Only the presence of length is tested here; ListLength checks that it is a usable number.
    return has;
}

// Arrays report their length directly, while other objects are asked for their length property,
// which may run a script getter.
bool ListLength(JSContext* aCx, JS::HandleObject aList, uint32_t& aLength) {
    // A sparse array or a bare { length } can claim billions of elements: refuse it before the host
    // walks or allocates them.
    constexpr uint32_t kMaxLength = 1u << 24;
    bool isArray = false;
    if (!JS::IsArrayObject(aCx, aList, &isArray)) return false;
    if (isArray) {
        if (!JS::GetArrayLength(aCx, aList, &aLength)) return false;
        return aLength <= kMaxLength ? true : ThrowError(aCx, "the list is too long to cross to the host");
    }
    JS::RootedValue length(aCx);
    if (!JS_GetProperty(aCx, aList, "length", &length)) return false;
    // A length that is not a number becomes -1, so it fails the next test together with negative,
    // fractional and NaN lengths. Infinity equals its own trunc and gets past that test, but the
    // limit after it refuses it.
    double d = length.isNumber() ? length.toNumber() : -1;
    if (!(d >= 0 && d == std::trunc(d))) return ThrowError(aCx, "expected a list with a length");
    // The limit is 16777216: that many elements still cross, one more does not. It also keeps the
    // cast below within the range of uint32_t.
    if (d > kMaxLength) return ThrowError(aCx, "the list is too long to cross to the host");
    aLength = static_cast<uint32_t>(d);
    return true;
}

namespace {

/// A plain object that is no view of the host's: its entries are its own enumerable string keys.
bool IsPlainRecord(JSContext* aCx, JS::HandleObject aObject, bool& aOut) {
    aOut = false;
    // The return value says whether the check itself worked, and the answer is in aOut. A proxy is
    // answered with "not plain" before any of its properties are read.
    if (js::IsProxy(aObject)) return true;
    js::ESClass kind = js::ESClass::Other;
    if (!JS::GetBuiltinClass(aCx, aObject, &kind)) return false;
    // A Map and other built-ins have a class of their own, so they take the helper path as well.
    if (kind != js::ESClass::Object) return true;
    JS::RootedValue entries(aCx);
    if (!JS_GetProperty(aCx, aObject, "__qvEntries", &entries)) return false;
    // A callable __qvEntries marks an object whose entries have to be asked for, so it does not
    // count as plain.
    aOut = !entries.isObject() || !JS::IsCallable(&entries.toObject());
    return true;
}

}  // namespace

// Visits the entries of a plain record directly and those of other objects through the "entries"
// helper. A visitor that returns false stops the walk and makes the whole call fail. aIndexKeys
// has an effect on plain records only.
bool ForEachEntry(JSContext* aCx, JS::HandleValue aMap,
                  const std::function<bool(JS::HandleValue, JS::HandleValue)>& aVisit, bool aIndexKeys) {
    if (!aMap.isObject()) return ThrowError(aCx, "expected a map");
    JS::RootedObject object(aCx, &aMap.toObject());
    bool plain = false;
    if (!IsPlainRecord(aCx, object, plain)) return false;
    if (plain) {
        // The entries that Object.entries would list, read in place: a record of a hundred
        // thousand keys crosses without an array made for each of them.
        JS::Rooted<JS::IdVector> ids(aCx, JS::IdVector(aCx));
        if (!JS_Enumerate(aCx, object, &ids)) return false;
        JS::RootedValue key(aCx), value(aCx);
        for (size_t i = 0; i < ids.length(); ++i) {
            if (!JS_IdToValue(aCx, ids[i], &key)) return false;
            // The engine keeps keys such as "7" as integers. They are turned back into strings, as
            // Object.entries would give them, unless aIndexKeys is set; the visitor then gets the
            // number 7.
            if (!key.isString() && !(aIndexKeys && key.isInt32())) {
                JSString* text = JS::ToString(aCx, key);
                if (!text) return false;
                key.setString(text);
            }
            // Each value is read just before its visit, so a getter runs here and changes made by
            // earlier visits are seen.
            if (!JS_GetPropertyById(aCx, object, ids[i], &value)) return false;
            if (!aVisit(key, value)) return false;
        }
        return true;
    }
    JS::RootedValueArray<1> argv(aCx);
    argv[0].set(aMap);
    JS::RootedValue entries(aCx);
    if (!CallHelper(aCx, "entries", argv, &entries)) return false;
    if (!entries.isObject()) return ThrowError(aCx, "expected a map");
    JS::RootedObject list(aCx, &entries.toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(aCx, list, &length)) return false;
    JS::RootedValue pair(aCx), key(aCx), value(aCx);
    for (uint32_t i = 0; i < length; ++i) {
        // The helper's list holds one object per entry, with the key at index 0 and the value at
        // index 1.
        if (!JS_GetElement(aCx, list, i, &pair) || !pair.isObject()) return false;
        JS::RootedObject p(aCx, &pair.toObject());
        if (!JS_GetElement(aCx, p, 0, &key) || !JS_GetElement(aCx, p, 1, &value)) return false;
        if (!aVisit(key, value)) return false;
    }
    return true;
}

// The box carries the raw list, its owner and the ops table, and the "listView" helper turns the
// native object around it into the value that scripts see. aList must stay valid as long as aOwner
// does.
bool MakeListView(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aList, const ListOps* aOps,
                  JS::MutableHandleValue aOut) {
    auto* box = new ListBox;
    box->owner = std::move(aOwner);
    box->list = aList;
    box->ops = aOps;
    JS::RootedObject native(aCx, NewBoxObject(aCx, &kListClass, box));
    if (!native) return false;
    // The object owns the box by now, so a failure from here on frees nothing and leaves it to
    // FinalizeBox. length is defined as a function and not as an accessor, so it has to be called.
    if (!JS_DefineFunction(aCx, native, "length", ListLengthNative, 0, 0) ||
        !JS_DefineFunction(aCx, native, "get", ListGetNative, 1, 0) ||
        !JS_DefineFunction(aCx, native, "set", ListSetNative, 2, 0) ||
        !JS_DefineFunction(aCx, native, "copy", ListCopyNative, 0, 0))
        return false;
    JS::RootedValueArray<1> argv(aCx);
    argv[0].setObject(*native);
    return CallHelper(aCx, "listView", argv, aOut);
}

bool MakeMapView(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aMap, const MapOps* aOps,
                 JS::MutableHandleValue aOut) {
    auto* box = new MapBox;
    box->owner = std::move(aOwner);
    box->map = aMap;
    box->ops = aOps;
    // As with lists, NewBoxObject has already deleted the box if this comes back null.
    JS::RootedObject native(aCx, NewBoxObject(aCx, &kMapClass, box));
    if (!native) return false;
    if (!JS_DefineFunction(aCx, native, "size", MapSizeNative, 0, 0) ||
        !JS_DefineFunction(aCx, native, "get", MapGetNative, 1, 0) ||
        !JS_DefineFunction(aCx, native, "set", MapSetNative, 2, 0) ||
        !JS_DefineFunction(aCx, native, "has", MapHasNative, 1, 0) ||
        !JS_DefineFunction(aCx, native, "entries", MapEntriesNative, 0, 0))
        return false;
    JS::RootedValueArray<1> argv(aCx);
    argv[0].setObject(*native);
    return CallHelper(aCx, "mapView", argv, aOut);
}

// ---- delegates ----------------------------------------------------------------------------

bool FunctionIdentity(JSContext* aCx, JS::HandleObject aFunction, uint32_t& aId) {
    // Gives a function the same number each time it is seen in this environment, so two references
    // to one function can be recognised without comparing or holding script objects.
    EnvCore* env = CurrentEnv(aCx);
    if (!env) return ThrowError(aCx, "no script environment");
    JS::RootedObject ids(aCx, env->functionIds);
    JS::RootedObject key(aCx, aFunction);
    JS::RootedValue id(aCx);
    // The map is weak, so having a number does not keep a function from being collected.
    if (!JS::GetWeakMapEntry(aCx, ids, key, &id)) return false;
    if (id.isNumber()) {
        aId = static_cast<uint32_t>(id.toNumber());
        return true;
    }
    aId = env->nextFunctionId++;
    id.setNumber(aId);
    return JS::SetWeakMapEntry(aCx, ids, key, id);
}

void CallScriptFunction(const ScriptFunctionRef& aRef, const JS::HandleValueArray& aArgs,
                        JS::MutableHandleValue aResult) {
    // The slot must still be held and the environment alive, because neither is tested here. A
    // script failure leaves as a C++ exception, so there is no status for the caller to check.
    JSContext* cx = aRef.env->cx;
    JS::RootedValue fn(cx, JS::ObjectValue(*aRef.env->SlotObject(aRef.slot)));
    if (!JS::Call(cx, JS::UndefinedHandleValue, fn, aArgs, aResult)) ThrowPendingToHost(cx, "call");
}

const void* NativeDelegateOf(JSContext*, JS::HandleValue aValue, const void* aSignatureTag) {
    // Lets a host delegate that went out to script be recognised when it comes back. One made for
    // another signature has a different tag and gives null. The pointer stays owned by the box.
    if (!aValue.isObject() || JS::GetClass(&aValue.toObject()) != &kDelegateClass) return nullptr;
    auto* box = JS::GetMaybePtrFromReservedSlot<DelegateBox>(&aValue.toObject(), 0);
    return box && box->tag == aSignatureTag ? box->delegate : nullptr;
}

bool MakeNativeDelegate(JSContext* aCx, void* aDelegateCopy, void (*aDelete)(void*), JSNative aCall,
                        const void* aSignatureTag, const char*, JS::MutableHandleValue aOut) {
    // Takes over aDelegateCopy in both outcomes: after success FinalizeDelegate arranges its
    // deletion, and on failure it is deleted below.
    auto* box = new DelegateBox{aDelegateCopy, aDelete, aSignatureTag, aCall};
    JS::RootedObject object(aCx, JS_NewObject(aCx, &kDelegateClass));
    if (!object) {
        aDelete(aDelegateCopy);
        delete box;
        return false;
    }
    JS::SetReservedSlot(object, 0, JS::PrivateValue(box));
    aOut.setObject(*object);
    return true;
}

void* NativeDelegatePayload(const JS::CallArgs& aArgs) {
    // The callee must be a delegate object, as it is in a native reached through
    // CallDelegateObject; its class is not checked again.
    auto* box = JS::GetMaybePtrFromReservedSlot<DelegateBox>(&aArgs.callee(), 0);
    return box ? box->delegate : nullptr;
}

// ---- events, promises, refs ---------------------------------------------------------------

bool MakeEventObject(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aEvent, const EventOps* aOps,
                     JS::MutableHandleValue aOut) {
    auto* box = new EventBox;
    box->owner = std::move(aOwner);
    box->event = aEvent;
    box->ops = aOps;
    JS::RootedObject object(aCx, NewBoxObject(aCx, &kEventClass, box));
    if (!object) return false;
    // Unlike the list and map views, no helper is involved: scripts get the box object itself,
    // with both functions defined on it.
    if (!JS_DefineFunction(aCx, object, "add", EventAdd, 1, 0) ||
        !JS_DefineFunction(aCx, object, "remove", EventRemove, 1, 0))
        return false;
    aOut.setObject(*object);
    return true;
}

bool MakePromise(JSContext* aCx, JS::MutableHandleValue aOut, uint32_t& aSlot, std::shared_ptr<EnvCore>& aEnv) {
    EnvCore* env = CurrentEnv(aCx);
    if (!env) return ThrowError(aCx, "no script environment");
    // Without an executor, script has no resolve or reject function for this promise, so settling
    // it is up to SettlePromise.
    JS::RootedObject promise(aCx, JS::NewPromiseObject(aCx, nullptr));
    if (!promise) return false;
    // The slot keeps the promise reachable even if the script drops it, since the host holds just
    // the number. SettlePromise gives the slot back, so it should run once per promise.
    aSlot = env->HoldSlot(promise);
    aEnv = env->shared_from_this();
    aOut.setObject(*promise);
    return true;
}

void SettlePromise(const std::shared_ptr<EnvCore>& aEnv, uint32_t aSlot,
                   const std::function<bool(JSContext*, JS::MutableHandleValue)>& aValue, std::exception_ptr aError) {
    // After disposal there is no script left to notify, so the result is dropped.
    if (!aEnv->alive.load(std::memory_order_acquire)) {
        aEnv->ReleaseSlot(aSlot);
        return;
    }
    JSContext* cx = aEnv->cx;
    // The caller may be plain host code with no realm entered. The value or error object must be
    // created in the environment's own global.
    JSAutoRealm realm(cx, aEnv->global);
    // The rooted local takes over before the slot is given back. In the reverse order, a
    // collection could free the promise in between.
    JS::RootedObject promise(cx, aEnv->SlotObject(aSlot));
    aEnv->ReleaseSlot(aSlot);
    JS::RootedValue value(cx);
    bool ok;
    if (aError) {
        std::string message = DescribeException(aError) + ",stack:" + StackTraceOf(aError);
        // Reporting an error and fetching it back as the pending exception yields a real Error
        // object with this message, which then serves as the rejection reason.
        JS_ReportErrorUTF8(cx, "%s", message.c_str());
        ok = JS_GetPendingException(cx, &value);
        JS_ClearPendingException(cx);
        ok = ok && JS::RejectPromise(cx, promise, value);
    } else {
        // When aValue fails, its exception stays pending for the fallback below to pick up.
        ok = aValue(cx, &value) && JS::ResolvePromise(cx, promise, value);
    }
    if (!ok) {
        // A result that cannot cross rejects the promise instead.
        JS::RootedValue exception(cx);
        if (JS_GetPendingException(cx, &exception)) {
            // The exception is cleared before the rejection, because the engine should not be
            // entered with one still pending.
            JS_ClearPendingException(cx);
            JS::RejectPromise(cx, promise, exception);
        }
    }
}

bool ReadRefValue(JSContext* aCx, JS::HandleValue aHolder, JS::MutableHandleValue aValue) {
    // aHolder must already be known to be an object; toObject does not convert other values.
    JS::RootedObject holder(aCx, &aHolder.toObject());
    return JS_GetProperty(aCx, holder, "value", aValue);
}

bool WriteRefValue(JSContext* aCx, JS::HandleValue aHolder, JS::HandleValue aValue) {
    JS::RootedObject holder(aCx, &aHolder.toObject());
    // Assigns as script would, so a setter for value runs and whoever passed the holder in sees
    // the change.
    return JS_SetProperty(aCx, holder, "value", aValue);
}

}  // namespace Engine::Script
