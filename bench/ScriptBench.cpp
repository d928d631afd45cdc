// Binding costs against the bare script engine: natives written by hand, and plain calls.
#include <js/CallAndConstruct.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <chrono>
#include <memory>

#include "Bench.h"
#include "platform/script/Convert.h"
#include "platform/script/Interop.h"
#include "platform/script/ScriptEnvironment.h"
#include "probe/Probe.h"

namespace Quorvalin::Bench {
namespace {

// Finds no file at all, so the require('host') in Env's setup cannot be served from here.
class NoModules : public Engine::IModuleLoader {
public:
    bool FileExists(const std::string&) override { return false; }
    std::optional<std::string> ReadFile(const std::string&, std::string&) override { return std::nullopt; }
};

// Builds the environment on the first call and keeps it for the whole run. All script benchmarks
// share it, so globals that one sets, such as probe or last, are still there for the next.
Engine::ScriptEnvironment& Env() {
    static auto env = [] {
        auto e = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
        e->Eval("global.Probe = require('host').Quorvalin.Bench.Probe; global.probe = new Probe();", "setup");
        return e;
    }();
    return *env;
}

// The reference natives: what a careful hand-written binding would do.
bool BareAdd(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    double a = 0, b = 0;
    // A missing argument reads as undefined and becomes NaN. ToNumber can run script and throw;
    // returning false hands that exception on to the caller.
    if (!JS::ToNumber(aCx, args.get(0), &a) || !JS::ToNumber(aCx, args.get(1), &b)) return false;
    args.rval().setNumber(a + b);
    return true;
}

// Starts at 1.5 like Probe's own value, so both property loops add up the same numbers.
struct BareObject {
    double value = 1.5;
};

// Slot 0 owns the BareObject, and this is where it is freed. A slot that was never filled gives
// null, which delete ignores.
void FinalizeBare(JS::GCContext*, JSObject* aObject) { delete JS::GetMaybePtrFromReservedSlot<BareObject>(aObject, 0); }
// The entries go by position, and the finalizer is the seventh.
const JSClassOps kBareOps = {nullptr, nullptr,      nullptr, nullptr, nullptr,
                             nullptr, FinalizeBare, nullptr, nullptr, nullptr};
const JSClass kBareClass = {"Bare", JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE, &kBareOps};

bool BareValue(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    // Script can call the getter on any value, so the class is checked before slot 0 is read as a
    // BareObject.
    if (!args.thisv().isObject() || JS::GetClass(&args.thisv().toObject()) != &kBareClass) {
        JS_ReportErrorASCII(aCx, "not a bare object");
        return false;
    }
    args.rval().setNumber(JS::GetMaybePtrFromReservedSlot<BareObject>(&args.thisv().toObject(), 0)->value);
    return true;
}

// Each benchmark calls this first, so they can run in any order; only the first call defines
// anything.
void DefineReferences() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::Script::EnvCore& core = Env().Core();
    JSContext* cx = core.cx;
    JSAutoRealm realm(cx, core.global);
    // Rooted because the calls below can collect garbage and move objects, which would leave a
    // plain pointer stale.
    JS::RootedObject global(cx, core.global);
    JS_DefineFunction(cx, global, "bareAdd", BareAdd, 2, 0);
    JS::RootedObject proto(cx, JS_NewPlainObject(cx));
    // The getter sits on the prototype, so reading bare.Value finds it one step up the chain. With
    // no setter the property is read-only.
    JS_DefineProperty(cx, proto, "Value", BareValue, nullptr, JSPROP_ENUMERATE);
    JS::RootedObject bare(cx, JS_NewObjectWithGivenProto(cx, &kBareClass, proto));
    JS::SetReservedSlot(bare, 0, JS::PrivateValue(new BareObject));
    JS::RootedValue value(cx, JS::ObjectValue(*bare));
    // The global now refers to the object, which keeps it from being collected once the local
    // roots are gone.
    JS_DefineProperty(cx, global, "bare", value, 0);
}

constexpr int kLoop = 2000000;

/// Nanoseconds per iteration of a script loop that runs `aBody` kLoop times.
double ScriptLoop(const std::string& aBody) {
    DefineReferences();
    // The function wrapper makes s and i locals instead of globals, and returning s makes use of
    // the sum.
    std::string code = "(function () { let s = 0; for (let i = 0; i < " + std::to_string(kLoop) + "; i++) { " + aBody +
                       " } return s; })()";
    auto start = std::chrono::steady_clock::now();
    // Compiling the snippet is timed too, but its cost is spread over two million iterations.
    Env().Eval(code, "bench");
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / kLoop;
}

constexpr int kCalls = 500000;

// Sets the handler from script through the binding, then fetches the C++ Probe behind the script
// object and invokes the delegate from this side.
double DelegateCalls() {
    DefineReferences();
    Env().Eval("probe.callback = v => { global.last = v; };", "bench");
    Engine::Script::EnvCore& core = Env().Core();
    JSContext* cx = core.cx;
    JSAutoRealm realm(cx, core.global);
    JS::RootedObject global(cx, core.global);
    JS::RootedValue holder(cx);
    JS_GetProperty(cx, global, "probe", &holder);
    const Engine::TypeInfo* type = nullptr;
    // The cast relies on global.probe being the Probe that Env's setup script made.
    auto* object = static_cast<Quorvalin::Bench::Probe*>(Engine::Script::UnwrapObject(cx, holder, &type));
    // Copied out before the clock starts, so the loop times Invoke alone.
    const auto callback = object->callback;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) callback.Invoke(i);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

// The counterpart of DelegateCalls: a handler with the same body, called straight through the
// engine with argument and result roots that are reused.
double BareCalls() {
    DefineReferences();
    Env().Eval("global.bareCallback = v => { global.last = v; };", "bench");
    Engine::Script::EnvCore& core = Env().Core();
    JSContext* cx = core.cx;
    JSAutoRealm realm(cx, core.global);
    JS::RootedObject global(cx, core.global);
    JS::RootedValue fn(cx);
    JS_GetProperty(cx, global, "bareCallback", &fn);
    JS::RootedValueArray<1> argv(cx);
    JS::RootedValue result(cx);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) {
        argv[0].setInt32(i);
        // A call that throws ends the run with -1 in place of a time.
        if (!JS::Call(cx, JS::UndefinedHandleValue, fn, argv, &result)) return -1;
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

}  // namespace

// The first function of each pair goes through the bindings and the second is its reference.
// Building the list runs neither, so the environment is not created until a benchmark is called.
std::vector<Goal> ScriptGoals() {
    return {
        {"static call with two numbers vs a hand-written native", 2.0,
         [] { return ScriptLoop("s += Probe.Add(i, 1);"); }, [] { return ScriptLoop("s += bareAdd(i, 1);"); }},
        {"instance property read vs a hand-written getter", 3.0, [] { return ScriptLoop("s += probe.Value;"); },
         [] { return ScriptLoop("s += bare.Value;"); }},
        {"delegate call into script vs a bare call", 2.0, DelegateCalls, BareCalls},
    };
}

}  // namespace Quorvalin::Bench
