/*
 * Runs scripts in one engine context that the whole process shares, with a separate realm and
 * EnvCore for each environment. The first use starts the engine through TheRuntime; the
 * constructor then builds a realm, fills its global and runs the bootstrap, whose `require` calls
 * back into the natives for finding, reading and compiling modules. Natives find their state
 * through the realm's private pointer, so disposal swaps that pointer for a shared dead EnvCore.
 * Promise jobs, queued releases and rejection reports wait for Tick, which the host has to call
 * regularly. Shutdown kills the remaining environments before it destroys the context they use.
 */
#include "platform/script/ScriptEnvironment.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/GCAPI.h>
#include <js/Initialization.h>
#include <js/Object.h>
#include <js/Promise.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>
#include <js/String.h>
#include <js/WeakMap.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/Dispatch.h"
#include "platform/engine/system/Profiler.h"
#include "platform/script/Convert.h"
#include "platform/script/Interop.h"

namespace Engine {
namespace {

using Script::EnvCore;

// The CommonJS loader and the helpers the native side calls. `native` gives exists(path),
// read(path) -> [text, debugPath] | null, compile(text, file) and host.
constexpr const char* kBootstrap = R"JS(
'use strict';
const cache = new Map();
function join(dir, rel) {
  const out = dir ? dir.split('/').filter(p => p !== '') : [];
  for (const part of rel.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (out.length === 0) return null;
      out.pop();
    } else {
      out.push(part);
    }
  }
  return out.join('/');
}
function resolve(name, fromDir) {
  const relative = name.startsWith('./') || name.startsWith('../');
  const base = join(relative ? fromDir : '', name);
  if (base === null || base === '') return null;
  const candidates = base.endsWith('.js') ? [base] : [base + '.js', base, base + '/index.js'];
  for (const candidate of candidates) {
    if (native.exists(candidate)) return candidate;
  }
  return null;
}
function dirOf(path) {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? '' : path.substring(0, slash);
}
function makeRequire(fromPath) {
  const fromDir = dirOf(fromPath);
  function require(name) {
    if (typeof name !== 'string') throw new TypeError('require expects a module name');
    if (name === 'host') return native.host;
    const path = resolve(name, fromDir);
    if (path === null) {
      throw new Error(`Cannot find module '${name}'` + (fromPath ? ` from '${fromPath}'` : ''));
    }
    const cached = cache.get(path);
    if (cached) return cached.exports;
    const source = native.read(path);
    if (source === null) throw new Error(`Cannot read module '${path}'`);
    const module = { id: path, filename: path, exports: {}, loaded: false };
    cache.set(path, module);
    try {
      const body = native.compile(source[0], source[1] || path);
      body.call(module.exports, module.exports, makeRequire(path), module, path, dirOf(path));
    } catch (e) {
      cache.delete(path);
      throw e;
    }
    module.loaded = true;
    return module.exports;
  }
  require.cache = cache;
  return require;
}
global.require = makeRequire('');

function toIndex(key) {
  if (typeof key !== 'string' || key === '' || (key.length > 1 && key[0] === '0')) return undefined;
  const n = Number(key);
  return Number.isInteger(n) && n >= 0 && n < 4294967295 ? n : undefined;
}
function listSnapshot(t) {
  const copy = t.copy();
  return Array.isArray(copy) ? copy : Array.from(copy);
}
Object.defineProperty(global, '__qvHelpers', { value: Object.freeze({
  entries(m) {
    if (m instanceof Map) return Array.from(m);
    if (m && typeof m.__qvEntries === 'function') return m.__qvEntries();
    return Object.entries(m);
  },
  listView(t) {
    return new Proxy(t, {
      get(target, key) {
        if (key === 'length') return target.length();
        const i = toIndex(key);
        if (i !== undefined) return target.get(i);
        if (key === Symbol.iterator) return function* () { const n = target.length(); for (let k = 0; k < n; k++) yield target.get(k); };
        if (key === 'push') return (...items) => { for (const item of items) target.set(target.length(), item); return target.length(); };
        const method = Array.prototype[key];
        if (typeof method === 'function') return (...args) => method.apply(listSnapshot(target), args);
        return undefined;
      },
      set(target, key, value) {
        const i = toIndex(key);
        if (i === undefined) return false;
        target.set(i, value);
        return true;
      },
      has(target, key) {
        if (key === 'length') return true;
        const i = toIndex(key);
        return i !== undefined && i < target.length();
      },
      ownKeys(target) {
        const keys = [];
        for (let k = 0, n = target.length(); k < n; k++) keys.push(String(k));
        return keys.concat(Reflect.ownKeys(target));
      },
      getOwnPropertyDescriptor(target, key) {
        const i = toIndex(key);
        if (i !== undefined && i < target.length()) return { value: target.get(i), writable: true, enumerable: true, configurable: true };
        return Reflect.getOwnPropertyDescriptor(target, key);
      },
    });
  },
  mapView(t) {
    const view = {
      get size() { return t.size(); },
      get(key) { return t.get(key); },
      set(key, value) { t.set(key, value); return view; },
      has(key) { return t.has(key); },
      entries() { return t.entries()[Symbol.iterator](); },
      keys() { return t.entries().map(e => e[0])[Symbol.iterator](); },
      values() { return t.entries().map(e => e[1])[Symbol.iterator](); },
      forEach(fn, self) { for (const [k, v] of t.entries()) fn.call(self, v, k, view); },
      [Symbol.iterator]() { return t.entries()[Symbol.iterator](); },
    };
    Object.defineProperty(view, '__qvEntries', { value: () => t.entries() });
    return view;
  },
}) });
)JS";

constexpr JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

// ---- the process's script engine --------------------------------------------------------------

struct Runtime {
    // One context serves all environments, so its job queue, heap and collector settings are
    // shared too.
    JSContext* cx = nullptr;
    // The pointers do not own: KillCore must take an entry out before its EnvCore is freed, or the
    // next collection would trace freed memory.
    std::vector<EnvCore*> envs;  // alive environments, for tracing
    EnvCore dead;                // stands in for disposed environments in their realms
    // Zero means that NativeCompile reserves nothing ahead of time.
    int codeLoadBufferSize = 0;
    std::function<void(int, const std::string&)> consoleSink;
};

// Null until TheRuntime has finished its setup, and again after Shutdown. Code that can run
// outside that span tests it first.
Runtime* gRuntime = nullptr;

// The collector calls this to find the roots that environments hold in their own fields. The
// tracer is registered before gRuntime is set, hence the null test.
void TraceEnvs(JSTracer* aTracer, void*) {
    if (!gRuntime) return;
    for (EnvCore* env : gRuntime->envs) env->Trace(aTracer);
}

// Gives the environment that owns an object, whichever realm is current. For a disposed
// environment this is the runtime's `dead` core, not null, so callers test `alive` as well.
EnvCore* EnvOfObject(JSObject* aObject) {
    JS::Realm* realm = JS::GetObjectRealmOrNull(aObject);
    return realm ? static_cast<EnvCore*>(JS::GetRealmPrivate(realm)) : nullptr;
}

// Keeps the list of rejections that Tick reports. A promise enters it when it is rejected without
// a handler and leaves it when a handler is attached later, so one that is rejected and then
// caught before the report is never mentioned. The list is chosen by the promise's own realm, as
// the rejection may happen while another one is current.
void TrackRejection(JSContext*, bool, JS::HandleObject aPromise, JS::PromiseRejectionHandlingState aState, void*) {
    EnvCore* env = EnvOfObject(aPromise);
    if (!env || !env->alive) return;
    if (aState == JS::PromiseRejectionHandlingState::Unhandled) {
        env->rejected.emplace_back(aPromise);
        return;
    }
    auto& list = env->rejected;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == aPromise) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Sends levels 0 and 1 to stdout, 2 and above to stderr. Each line is flushed at once, so it is
// not held in a buffer if the process dies. The text is printed as a C string and ends at its
// first zero byte.
void DefaultConsole(int aLevel, const std::string& aText) {
    std::FILE* out = aLevel >= 2 ? stderr : stdout;
    std::fprintf(out, "%s\n", aText.c_str());
    std::fflush(out);
}

/// The collector's ceiling for all environments of the thread. A game's scripts hold its tables and
/// its state; the engine's own default (32 MiB) is far below what one needs, and the device's memory
/// is the limit that matters.
constexpr uint32_t kScriptHeapMaxBytes = 3u << 30;

// Starts the engine on first use and gives the same runtime afterwards. The steps depend on their
// order: the library before a context, and the job queue before the self-hosted code, because the
// engine refuses a queue set up later.
Runtime& TheRuntime() {
    if (gRuntime) return *gRuntime;
    if (!JS_Init()) throw Error("the script engine failed to start");
    auto* runtime = new Runtime;
    runtime->cx = JS_NewContext(kScriptHeapMaxBytes);
    if (!runtime->cx) throw Error("the script engine failed to make a context");
    JSContext* cx = runtime->cx;
    if (!js::UseInternalJobQueues(cx)) throw Error("the script engine failed to make its job queue");
    if (!JS::InitSelfHostedCode(cx)) throw Error("the script engine failed to start its runtime");
    // Wrappers are found by address: keep tenured objects where they are.
    JS_SetGCParameter(cx, JSGC_COMPACTING_ENABLED, 0);
    // From here on the Heap fields of each listed environment are kept alive by TraceEnvs; without
    // it the collector would not know of them.
    JS_AddExtraGCRootsTracer(cx, TraceEnvs, nullptr);
    JS::SetPromiseRejectionTrackerCallback(cx, TrackRejection, nullptr);
    runtime->dead.alive = false;
    runtime->dead.cx = cx;
    runtime->consoleSink = DefaultConsole;
    gRuntime = runtime;
    MainThread::IsCurrent();  // the thread that starts the engine is the main thread
    return *gRuntime;
}

// ---- natives of the bootstrap and the console ---------------------------------------------------

/// The module loader of the calling environment, or null with a script exception pending.
EnvCore* LiveEnv(JSContext* aCx) { return Script::CheckAlive(aCx) ? Script::CurrentEnv(aCx) : nullptr; }

// Reads the first argument as a path and leaves a script exception pending on failure. A missing
// argument reads as undefined and is refused like any other non-string; nothing is converted. A
// positive `aReserve` only sizes the buffer in advance and does not limit the path.
bool PathArgument(JSContext* aCx, const JS::CallArgs& aArgs, std::string& aPath, int aReserve) {
    if (!aArgs.get(0).isString()) return Script::ThrowError(aCx, "expected a module path");
    if (aReserve > 0) aPath.reserve(static_cast<size_t>(aReserve));
    return Script::StringFromScript(aCx, aArgs.get(0).toString(), aPath);
}

// Behind `native.exists`, which the bootstrap calls for each candidate path in turn. Without a
// loader the answer is false, so `require` ends in "Cannot find module" and not in a native
// failure.
bool NativeExists(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    return Script::Guard(aCx, [&]() -> bool {
        EnvCore* env = LiveEnv(aCx);
        std::string path;
        if (!env || !PathArgument(aCx, args, path, env->resolverBufferSize)) return false;
        args.rval().setBoolean(env->loader && env->loader->FileExists(path));
        return true;
    });
}

// Behind `native.read`. A file that cannot be read gives null, not an exception: the bootstrap
// turns null into an error that names the module.
bool NativeRead(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    return Script::Guard(aCx, [&]() -> bool {
        EnvCore* env = LiveEnv(aCx);
        std::string path;
        if (!env || !PathArgument(aCx, args, path, env->resolverBufferSize)) return false;
        std::string debugPath;
        std::optional<std::string> text = env->loader ? env->loader->ReadFile(path, debugPath) : std::nullopt;
        if (!text) {
            args.rval().setNull();
            return true;
        }
        // Both strings are rooted because making the second one, and then the array, can start a
        // collection.
        JS::RootedValue textValue(aCx), debugValue(aCx);
        if (!Script::StringToScript(aCx, *text, &textValue) || !Script::StringToScript(aCx, debugPath, &debugValue))
            return false;
        JS::RootedValueArray<2> pair(aCx);
        // The bootstrap reads the pair by position: index 0 is the text, index 1 the debug path.
        // An empty debug path makes it use the module's own path as the file name.
        pair[0].set(textValue);
        pair[1].set(debugValue);
        JS::RootedObject result(aCx, JS::NewArrayObject(aCx, pair));
        if (!result) return false;
        args.rval().setObject(*result);
        return true;
    });
}

// Behind `native.compile`. Wraps a module's text in a function and returns it without running it;
// the bootstrap makes the call, so errors thrown by the module's body surface there and remove it
// from the cache.
bool NativeCompile(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    return Script::Guard(aCx, [&]() -> bool {
        std::string file;
        if (!LiveEnv(aCx)) return false;
        if (!args.get(0).isString() || !args.get(1).isString()) return Script::ThrowInvalidArguments(aCx, args);
        // The text goes to the compiler as the string's own characters: the engine's function compiler
        // reads single-byte source as Latin-1, which would garble every non-ASCII literal.
        std::u16string text;
        if (gRuntime && gRuntime->codeLoadBufferSize > 0)
            text.reserve(static_cast<size_t>(gRuntime->codeLoadBufferSize));
        JS::RootedString textString(aCx, args.get(0).toString());
        // The copy below needs a buffer of exactly the string's length in UTF-16 units, so the
        // size is set first.
        text.resize(JS::GetStringLength(textString));
        if (!JS_CopyStringChars(aCx, mozilla::Range<char16_t>(text.data(), text.size()), textString) ||
            !Script::StringFromScript(aCx, args.get(1).toString(), file))
            return false;
        JS::CompileOptions options(aCx);
        // The engine counts the function's own header as the first line: the body starts at the next.
        options.setFileAndLine(file.c_str(), 0);
        JS::SourceText<char16_t> source;
        // The source borrows the characters, so `text` has to stay alive and unchanged until the
        // compile call returns.
        if (!source.init(aCx, text.data(), text.size(), JS::SourceOwnership::Borrowed)) return false;
        // The names must keep the order in which the bootstrap passes the values to `body.call`:
        // exports, require, module, path, directory.
        static const char* const kArgs[] = {"exports", "require", "module", "__filename", "__dirname"};
        // The empty scope chain means that a module sees its five parameters and the global, but
        // none of the bootstrap's own variables.
        JS::RootedObjectVector scope(aCx);
        JSFunction* fn = JS::CompileFunction(aCx, scope, options, "module", 5, kArgs, source);
        if (!fn) return false;
        args.rval().setObject(*JS_GetFunctionObject(fn));
        return true;
    });
}

// Joins the arguments with single spaces and hands one line to the sink: `console.log("a", 1)`
// writes "a 1", and a call without arguments writes an empty line. No live environment is
// required, so scripts left over from a disposed one can still log.
bool ConsoleWrite(JSContext* aCx, unsigned aArgc, JS::Value* aVp, int aLevel) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    return Script::Guard(aCx, [&]() -> bool {
        std::string line;
        for (unsigned i = 0; i < args.length(); ++i) {
            // Conversion can run a script's own `toString` and can throw, as it does for a symbol.
            // The sink is called only after the loop, so a failing argument means that no part of
            // the line is written.
            JS::RootedString str(aCx, JS::ToString(aCx, args[i]));
            if (!str) return false;
            std::string part;
            if (!Script::StringFromScript(aCx, str, part)) return false;
            if (i) line += ' ';
            line += part;
        }
        if (gRuntime && gRuntime->consoleSink) gRuntime->consoleSink(aLevel, line);
        args.rval().setUndefined();
        return true;
    });
}

// The four wrappers fix the level: 0 debug, 1 log, 2 warn, 3 error. `console.info` shares level 1
// with `log`.
bool ConsoleDebug(JSContext* aCx, unsigned aArgc, JS::Value* aVp) { return ConsoleWrite(aCx, aArgc, aVp, 0); }
bool ConsoleLog(JSContext* aCx, unsigned aArgc, JS::Value* aVp) { return ConsoleWrite(aCx, aArgc, aVp, 1); }
bool ConsoleWarn(JSContext* aCx, unsigned aArgc, JS::Value* aVp) { return ConsoleWrite(aCx, aArgc, aVp, 2); }
bool ConsoleError(JSContext* aCx, unsigned aArgc, JS::Value* aVp) { return ConsoleWrite(aCx, aArgc, aVp, 3); }

// ---- the host tree: namespaces resolved from the registry on first use --------------------------

struct NamespaceNode {
    // Children are held by pointer so that a node's address stays fixed: namespace objects keep
    // that address in a reserved slot.
    std::map<std::string, std::unique_ptr<NamespaceNode>> children;
    std::map<std::string, const TypeInfo*> types;
};

// Tells a type declared inside another type from one directly in a namespace, by length alone. For
// namespace "Game.UI" and name "Panel", 8 + 5 equals the 13 characters of "Game.UI.Panel", so it
// is not nested. With the full name "Game.UI.Panel.Row" and name "Row", 8 + 3 is not 17, so it is.
// An empty namespace has no dot to count.
bool IsNested(const TypeInfo& aType) {
    const std::string& ns = aType.Namespace();
    size_t prefix = ns.empty() ? 0 : ns.size() + 1;
    return aType.FullName().size() != prefix + aType.Name().size();
}

// Sorts the registered types into a tree of namespaces. It is built once, at the first call, so
// types registered after that do not appear in it. It lives until the process ends, which lets
// namespace objects of all environments point into it.
const NamespaceNode& HostTree() {
    static const NamespaceNode root = [] {
        NamespaceNode tree;
        for (const TypeInfo* t : TypeRegistry::All()) {
            if (IsNested(*t)) continue;
            NamespaceNode* node = &tree;
            const std::string& ns = t->Namespace();
            size_t start = 0;
            // Walks one dot-separated part per round, making nodes as needed: "Game.UI" gives
            // "Game" and then "UI" below it. An empty namespace skips the loop, which puts the
            // type on the root.
            while (start < ns.size()) {
                size_t dot = ns.find('.', start);
                std::string part = ns.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
                auto& child = node->children[part];
                if (!child) child = std::make_unique<NamespaceNode>();
                node = child.get();
                if (dot == std::string::npos) break;
                start = dot + 1;
            }
            node->types[t->Name()] = t;
        }
        return tree;
    }();
    return root;
}

bool ResolveNamespace(JSContext* aCx, JS::HandleObject aObject, JS::HandleId aId, bool* aResolved);
bool EnumerateNamespace(JSContext* aCx, JS::HandleObject aObject, JS::MutableHandleIdVector aProperties, bool);

// The two hooks make the tree lazy: one lists names, the other makes a property when it is first
// looked up. There is no finalizer because the node in the slot is not owned by the object.
const JSClassOps kNamespaceOps = {nullptr, nullptr, nullptr, EnumerateNamespace, ResolveNamespace, nullptr, nullptr,
                                  nullptr, nullptr, nullptr};
const JSClass kNamespaceClass = {"HostNamespace", JSCLASS_HAS_RESERVED_SLOTS(1), &kNamespaceOps};

// Makes an empty object that knows only its node; its properties appear through ResolveNamespace.
// Returns null with the engine's exception pending when allocation fails.
JSObject* NewNamespace(JSContext* aCx, const NamespaceNode& aNode) {
    JSObject* object = JS_NewObject(aCx, &kNamespaceClass);
    if (object) JS::SetReservedSlot(object, 0, JS::PrivateValue(const_cast<NamespaceNode*>(&aNode)));
    return object;
}

// Called by the engine when a namespace object lacks the property asked for. It defines the child
// namespace or class constructor as an own property, so later lookups of that name find it without
// coming here. For an unknown name it returns true with `aResolved` false: that is no error, and
// the lookup goes on as usual.
bool ResolveNamespace(JSContext* aCx, JS::HandleObject aObject, JS::HandleId aId, bool* aResolved) {
    *aResolved = false;
    // Symbols and integer keys cannot name a namespace or a type.
    if (!aId.isString()) return true;
    const auto* node = JS::GetMaybePtrFromReservedSlot<NamespaceNode>(aObject, 0);
    if (!node) return true;
    std::string name;
    JS::RootedString str(aCx, aId.toString());
    if (!Script::StringFromScript(aCx, str, name)) return false;
    JS::RootedValue value(aCx);
    // Child namespaces are tried first, so one hides a type of the same name in the same node.
    if (auto child = node->children.find(name); child != node->children.end()) {
        JSObject* ns = NewNamespace(aCx, *child->second);
        if (!ns) return false;
        value.setObject(*ns);
    } else if (auto type = node->types.find(name); type != node->types.end()) {
        JS::RootedObject ctor(aCx), proto(aCx);
        if (!Script::ClassObjectsFor(aCx, *type->second, &ctor, &proto)) return false;
        value.setObject(*ctor);
    } else {
        return true;
    }
    // Read-only keeps scripts from assigning over a host namespace or class by accident.
    if (!JS_DefinePropertyById(aCx, aObject, aId, value, JSPROP_ENUMERATE | JSPROP_READONLY)) return false;
    *aResolved = true;
    return true;
}

// Adds the names of child namespaces and then of types, each group in the map's sorted order. It
// creates no class objects, so listing a namespace does not by itself set up all its types.
bool EnumerateNamespace(JSContext* aCx, JS::HandleObject aObject, JS::MutableHandleIdVector aProperties, bool) {
    const auto* node = JS::GetMaybePtrFromReservedSlot<NamespaceNode>(aObject, 0);
    if (!node) return true;
    auto add = [&](const std::string& aName) {
        JS::RootedString str(aCx, JS_NewStringCopyZ(aCx, aName.c_str()));
        if (!str) return false;
        JS::RootedId id(aCx);
        if (!JS_StringToId(aCx, str, &id)) return false;
        return aProperties.append(id.get());
    };
    for (const auto& [name, child] : node->children)
        if (!add(name)) return false;
    for (const auto& [name, type] : node->types)
        if (!add(name)) return false;
    return true;
}

bool DefineNative(JSContext* aCx, JS::HandleObject aTarget, const char* aName, JSNative aCall, unsigned aArgs) {
    return JS_DefineFunction(aCx, aTarget, aName, aCall, aArgs, 0);
}

// Runs UTF-8 source in the realm the caller has entered and numbers its lines from 1. A syntax
// error or an uncaught script exception leaves as a C++ exception that carries the chunk name.
void Evaluate(JSContext* aCx, const std::string& aCode, const std::string& aChunkName, JS::MutableHandleValue aOut) {
    JS::CompileOptions options(aCx);
    options.setFileAndLine(aChunkName.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(aCx, aCode.data(), aCode.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(aCx, options, source, aOut))
        Script::ThrowPendingToHost(aCx, aChunkName.c_str());
}

/// Marks an environment dead and cuts its roots; the collector frees the rest.
void KillCore(EnvCore& aCore) {
    aCore.alive.store(false, std::memory_order_release);
    // The realm can outlive the core, since script functions may still be referenced until they
    // are collected. Pointing it at the dead core gives their native calls something valid to
    // find.
    if (JSObject* global = aCore.global) {
        if (JS::Realm* realm = JS::GetObjectRealmOrNull(global)) JS::SetRealmPrivate(realm, &gRuntime->dead);
    }
    auto& envs = gRuntime->envs;
    // Once the core is off the list TraceEnvs no longer visits it, so the references it holds are
    // dropped below and none is left to go stale.
    envs.erase(std::remove(envs.begin(), envs.end(), &aCore), envs.end());
    aCore.classes.clear();
    aCore.slots.clear();
    aCore.freeSlots.clear();
    aCore.rejected.clear();
    aCore.wrappers.clear();
    aCore.typeList.clear();
    aCore.global = nullptr;
    aCore.functionIds = nullptr;
    aCore.typeIds = nullptr;
    aCore.hostTree = nullptr;
    aCore.loader.reset();
}

}  // namespace

// ---- the environment --------------------------------------------------------------------------

ScriptEnvironment::ScriptEnvironment(Options aOptions) : mOptions(std::move(aOptions)) {
    Runtime& runtime = TheRuntime();
    JSContext* cx = runtime.cx;
    if (mOptions.debugPort >= 0 && gRuntime->consoleSink)
        gRuntime->consoleSink(2, "script debugging is not available in this build; port " +
                                     std::to_string(mOptions.debugPort) + " is not opened");

    // The switches belong to the engine and not to a realm, so the environment constructed last
    // sets them for the others too.
    const int jit = mOptions.jitless ? 0 : 1;
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_BASELINE_INTERPRETER_ENABLE, jit);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_BASELINE_ENABLE, jit);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_ION_ENABLE, jit);
    JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_NATIVE_REGEXP_ENABLE, jit);

    mCore = std::make_shared<EnvCore>();
    mCore->cx = cx;
    mCore->jitless = mOptions.jitless;
    // The default report goes to the console sink at level 3, with the stack on a new line when
    // there is one. OnUnhandledRejection replaces it.
    mCore->onUnhandledRejection = [](const std::string& aMessage, const std::string& aStack) {
        if (gRuntime && gRuntime->consoleSink)
            gRuntime->consoleSink(3,
                                  "Unhandled promise rejection: " + aMessage + (aStack.empty() ? "" : "\n" + aStack));
    };

    JS::RealmOptions realmOptions;
    realmOptions.creationOptions().setNewCompartmentAndZone();
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, realmOptions));
    if (!global) throw Error("the script engine failed to make a realm");
    // The new realm must be entered first: the next line takes the context's current realm, and
    // the objects made below belong to whichever realm is current.
    JSAutoRealm realm(cx, global);
    JS::SetRealmPrivate(js::GetContextRealm(cx), mCore.get());
    mCore->global = global;
    // From this point the collector traces the core. The weak maps and the host tree below are
    // stored straight into its fields without a local root and rely on that.
    runtime.envs.push_back(mCore.get());

    mCore->loader = mOptions.loader;
    // A negative size becomes 0, which PathArgument takes as no reservation.
    mCore->resolverBufferSize = std::max(0, mOptions.moduleResolverBufferSize);

    // The bootstrap needs Map, Proxy, Reflect and the other built-ins, so this has to come before
    // it runs.
    if (!JS::InitRealmStandardClasses(cx)) Script::ThrowPendingToHost(cx, "standard classes");
    JS::RootedValue globalValue(cx, JS::ObjectValue(*global));
    // With no attribute flags the property is hidden from enumeration but can still be replaced by
    // scripts. The same holds for `console` below.
    if (!JS_DefineProperty(cx, global, "global", globalValue, 0)) Script::ThrowPendingToHost(cx, "global");

    JS::RootedObject console(cx, JS_NewPlainObject(cx));
    if (!console || !JS_DefineFunction(cx, console, "log", ConsoleLog, 0, JSPROP_ENUMERATE) ||
        !JS_DefineFunction(cx, console, "info", ConsoleLog, 0, JSPROP_ENUMERATE) ||
        !JS_DefineFunction(cx, console, "debug", ConsoleDebug, 0, JSPROP_ENUMERATE) ||
        !JS_DefineFunction(cx, console, "warn", ConsoleWarn, 0, JSPROP_ENUMERATE) ||
        !JS_DefineFunction(cx, console, "error", ConsoleError, 0, JSPROP_ENUMERATE))
        Script::ThrowPendingToHost(cx, "console");
    JS::RootedValue consoleValue(cx, JS::ObjectValue(*console));
    if (!JS_DefineProperty(cx, global, "console", consoleValue, 0)) Script::ThrowPendingToHost(cx, "console");

    mCore->functionIds = JS::NewWeakMapObject(cx);
    mCore->typeIds = JS::NewWeakMapObject(cx);
    // Only the root object is made here; the namespaces and classes below it wait until a script
    // names them.
    mCore->hostTree = NewNamespace(cx, HostTree());
    if (!mCore->functionIds || !mCore->typeIds || !mCore->hostTree) Script::ThrowPendingToHost(cx, "host tree");

    // This object is handed to the bootstrap as an argument and is not set on the global. Scripts
    // get its `host` through `require('host')`; the other members stay inside the loader's
    // closures.
    JS::RootedObject native(cx, JS_NewPlainObject(cx));
    JS::RootedValue hostValue(cx, JS::ObjectValue(*mCore->hostTree));
    if (!native || !DefineNative(cx, native, "exists", NativeExists, 1) ||
        !DefineNative(cx, native, "read", NativeRead, 1) || !DefineNative(cx, native, "compile", NativeCompile, 2) ||
        !JS_DefineProperty(cx, native, "host", hostValue, 0))
        Script::ThrowPendingToHost(cx, "module loader");

    JS::CompileOptions options(cx);
    options.setFileAndLine("quorvalin:bootstrap", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    // The names pair up with `argv` below by position.
    static const char* const kArgs[] = {"native", "global"};
    JS::RootedObjectVector scope(cx);
    if (!source.init(cx, kBootstrap, std::strlen(kBootstrap), JS::SourceOwnership::Borrowed))
        Script::ThrowPendingToHost(cx, "bootstrap");
    JS::RootedFunction boot(cx, JS::CompileFunction(cx, scope, options, "bootstrap", 2, kArgs, source));
    if (!boot) Script::ThrowPendingToHost(cx, "bootstrap");
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*native);
    argv[1].setObject(*global);
    JS::RootedValue ignored(cx);
    // This run defines `require`, which ExecuteModule calls by name, and the frozen `__qvHelpers`.
    // The list view made there treats "7" as an index but not "07" or "-1", and array methods
    // other than `push` work on a snapshot copy of the list.
    if (!JS_CallFunction(cx, nullptr, boot, argv, &ignored)) Script::ThrowPendingToHost(cx, "bootstrap");
}

ScriptEnvironment::~ScriptEnvironment() { Dispose(); }

bool ScriptEnvironment::IsDisposed() const { return !mCore || !mCore->alive; }

// Calls the root `require`, so paths start at the loader's root: "Game" tries "Game.js", "Game"
// and "Game/index.js", while "Game/Game.js" is tried as it stands. A module already in the cache
// does not run again. It is cached before its body runs, so modules that require each other see
// the exports filled so far; a body that throws is taken out and can be tried again. Promise jobs
// it queues wait for Tick.
void ScriptEnvironment::ExecuteModule(const std::string& aPath) {
    if (IsDisposed()) throw Error("the script environment has been disposed");
    JSContext* cx = mCore->cx;
    JSAutoRealm realm(cx, mCore->global);
    JS::RootedObject global(cx, mCore->global);
    JS::RootedValue path(cx);
    // The string is made after entering the realm, as it has to belong to the zone in which it is
    // used.
    if (!Script::StringToScript(cx, aPath, &path)) Script::ThrowPendingToHost(cx, "require");
    JS::RootedValueArray<1> argv(cx);
    argv[0].set(path);
    JS::RootedValue result(cx);
    if (!JS_CallFunctionName(cx, global, "require", argv, &result)) Script::ThrowPendingToHost(cx, aPath.c_str());
}

void ScriptEnvironment::Eval(const std::string& aCode, const std::string& aChunkName) {
    if (IsDisposed()) throw Error("the script environment has been disposed");
    JSContext* cx = mCore->cx;
    JSAutoRealm realm(cx, mCore->global);
    JS::RootedValue result(cx);
    Evaluate(cx, aCode, aChunkName, &result);
}

// The result is turned into text as script would do it: `undefined` gives "undefined", and an
// object's own `toString` may run. A value that refuses conversion, such as a symbol, throws to
// the host.
std::string ScriptEnvironment::EvalToString(const std::string& aCode, const std::string& aChunkName) {
    if (IsDisposed()) throw Error("the script environment has been disposed");
    JSContext* cx = mCore->cx;
    JSAutoRealm realm(cx, mCore->global);
    JS::RootedValue result(cx);
    Evaluate(cx, aCode, aChunkName, &result);
    JS::RootedString text(cx, JS::ToString(cx, result));
    std::string out;
    if (!text || !Script::StringFromScript(cx, text, out)) Script::ThrowPendingToHost(cx, aChunkName.c_str());
    return out;
}

namespace {

/// The script heap's figures for the profiler: bytes in the collector's heap, bytes of its chunks,
/// and the growth of the heap since the last tick when no collection ran in between (0 otherwise).
void PublishHeapCounters(JSContext* aCx) {
    static const std::string kUsed = "GC Used Memory", kReserved = "GC Reserved Memory",
                             kAllocated = "GC Allocated In Frame";
    // The last figures are kept per thread, not per environment, because the heap is shared.
    // Growth is therefore counted from the previous tick of whichever environment ran last.
    thread_local uint32_t lastBytes = 0;
    thread_local uint32_t lastCollections = 0;
    // Nothing is remembered while the profiler is off, so the first figure after it is switched on
    // covers the whole gap.
    if (!Engine::Profiler::Enabled()) return;
    const uint32_t bytes = JS_GetGCParameter(aCx, JSGC_BYTES);
    const uint32_t collections = JS_GetGCParameter(aCx, JSGC_NUMBER);
    const uint32_t chunks = JS_GetGCParameter(aCx, JSGC_TOTAL_CHUNKS);
    Engine::Profiler::SetCounter(kUsed, bytes);
    // The product is formed as a double, since chunk count times chunk size can exceed 32 bits.
    Engine::Profiler::SetCounter(kReserved, static_cast<double>(chunks) * js::gc::ChunkSize);
    // If 10 MB grow to 12 MB with the same collection count, the counter shows 2 MB. After a
    // collection the difference would no longer mean allocation, and below the old size the
    // unsigned subtraction would wrap, so both cases give 0.
    const bool sameHeap = collections == lastCollections && bytes >= lastBytes;
    Engine::Profiler::SetCounter(kAllocated, sameHeap ? bytes - lastBytes : 0);
    lastBytes = bytes;
    lastCollections = collections;
}

}  // namespace

// One round of upkeep: free slots released elsewhere, run promise jobs, drop host references
// queued by finalizers, then report rejections. Reports come after the jobs because a job may
// still attach a handler and so take a promise off the list.
void ScriptEnvironment::Tick() {
    if (IsDisposed()) return;
    JSContext* cx = mCore->cx;
    PublishHeapCounters(cx);
    auto core = mCore;  // a job may dispose this environment
    core->FreeReleasedSlots();
    // The queue belongs to the shared context, so this also runs jobs that other environments have
    // queued.
    js::RunJobs(cx);
    Script::DrainReleases();
    // `core`, not `mCore`, is used from here on: a job may have disposed the environment or
    // destroyed this object.
    if (!core->alive || core->rejected.empty()) return;
    JSAutoRealm realm(cx, core->global);
    // Reading a reason runs script, which may reject more promises or dispose the environment:
    // report the ones known now and leave any new ones to the next tick.
    JS::RootedObjectVector pending(cx);
    for (auto& heap : core->rejected)
        if (!pending.append(heap)) return;
    core->rejected.clear();
    std::vector<std::pair<std::string, std::string>> reports;
    JS::RootedObject promise(cx);
    // Reading a reason can dispose the environment, so `alive` is tested before each one. Messages
    // gathered up to then are still delivered below.
    for (size_t i = 0; i < pending.length() && core->alive; ++i) {
        promise = pending[i];
        JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
        // This text stands when the reason cannot be converted, for example when its `toString`
        // throws.
        std::string message = "undefined", stack;
        JS::RootedString text(cx, JS::ToString(cx, reason));
        if (text) Script::StringFromScript(cx, text, message);
        if (reason.isObject()) {
            JS::RootedObject error(cx, &reason.toObject());
            JS::RootedValue stackValue(cx);
            if (JS_GetProperty(cx, error, "stack", &stackValue) && stackValue.isString())
                Script::StringFromScript(cx, stackValue.toString(), stack);
        }
        // Conversion or a `stack` getter may have thrown. That exception must not stay pending, or
        // it would surface in the next reason or in unrelated script calls.
        JS_ClearPendingException(cx);
        reports.emplace_back(std::move(message), std::move(stack));
    }
    // Handlers run after all reasons have been read and work on plain strings, so one that
    // disposes the environment does not disturb the remaining reports.
    for (const auto& [message, stack] : reports)
        if (core->onUnhandledRejection) core->onUnhandledRejection(message, stack);
}

// Replaces the default console report. An empty function turns reporting off, as Tick skips a
// handler that is not set.
void ScriptEnvironment::OnUnhandledRejection(std::function<void(const std::string&, const std::string&)> aHandler) {
    if (mCore) mCore->onUnhandledRejection = std::move(aHandler);
}

// Can be called repeatedly: after the first time `alive` is false and nothing happens. The core
// itself stays until its last shared owner lets go.
void ScriptEnvironment::Dispose() {
    if (mCore && mCore->alive) KillCore(*mCore);
}

// Sets the one sink that all environments share, starting the engine if it is not running yet. An
// empty function brings back DefaultConsole.
void ScriptEnvironment::SetConsoleSink(std::function<void(int, const std::string&)> aSink) {
    TheRuntime().consoleSink = aSink ? std::move(aSink) : DefaultConsole;
}

// Zero and negative sizes are ignored and leave the earlier setting in place.
void ScriptEnvironment::SetCodeLoadBufferSize(int aBytes) {
    if (aBytes > 0) TheRuntime().codeLoadBufferSize = aBytes;
}

// The order lets one step feed the next: the collection runs finalizers that queue references,
// draining them destroys host objects, and slots those objects release can then be freed. What the
// freed slots held is left for a later collection.
void ScriptEnvironment::CollectGarbage() {
    if (!gRuntime) return;
    JS_GC(gRuntime->cx);
    Script::DrainReleases();
    for (EnvCore* env : gRuntime->envs) env->FreeReleasedSlots();
}

// Counts environments not yet disposed; zero before the engine starts and after Shutdown.
int ScriptEnvironment::LiveCount() { return gRuntime ? static_cast<int>(gRuntime->envs.size()) : 0; }

void ScriptEnvironment::Shutdown() {
    if (!gRuntime) return;
    // Environments still alive lose their state here: their owners may outlive the engine.
    for (EnvCore* env : std::vector<EnvCore*>(gRuntime->envs)) KillCore(*env);
    // With the environments' roots gone, this collection can finalize their wrappers, and the
    // drain after it releases the host objects while the context still exists.
    JS_GC(gRuntime->cx);
    Script::DrainReleases();
    JS_DestroyContext(gRuntime->cx);
    // Destroying the context finalizes whatever was left, which can queue more references, so a
    // second drain is needed.
    Script::DrainReleases();
    delete gRuntime;
    gRuntime = nullptr;
    JS_ShutDown();
}

}  // namespace Engine
