/*
 * Calls script-visible members found in the type registry with ill-fitting arguments and expects
 * the process to outlive it. The C++ side turns the registry into a JSON plan of class paths and
 * member triples and hands it to the environment as a global. The script then looks each class up
 * under the host module, calls its members on fitting and unfitting receivers, and returns one
 * text with the calls made and the errors thrown. The current folder, the console sink and the
 * frame loop are shared by the whole process, so the test changes them around the walk and puts
 * them back at the end.
 */
#include <filesystem>
#include <nlohmann/json.hpp>

#include "ScriptTestSupport.h"
#include "TempFolder.h"
#include "base/TypeInfo.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine::Testing {
namespace {

// Members that end the process, reset the host, block, or touch files are left out of the walk.
const std::set<std::string> kExcused = {"Quit",
                                        "ResetToLaunch",
                                        "ResetAndCleanToLaunch",
                                        "ResetToEmpty",
                                        "ReStart",
                                        "ResetEnv",
                                        "Shutdown",
                                        "RunHook",
                                        "Sleep",
                                        "Wait",
                                        "WaitForAsyncLoadDone",
                                        "DeleteDir",
                                        "DeleteFile",
                                        "WriteFile",
                                        "Save",
                                        "DeleteAll"};

// Calls every bound member, found through the registry, with wrong things: each call gives a script
// exception or a result, and the process lives on.
const char* kWalk = R"JS(
const host = require('host');
const wrong = [null, undefined, 'text', 1.5, NaN, -1, 1e308, -1e308, 2 ** 53, {}, [], () => 1, 2n ** 70n,
               new Uint8Array(3), { value: {} }, Symbol('s')];
let calls = 0, threw = 0;
function classOf(path) {
  let node = host;
  for (const part of path) { node = node[part]; if (node === undefined) return undefined; }
  return node;
}
function attempt(fn) {
  calls++;
  try { fn(); } catch (e) { threw++; }
}
function fresh(C) {
  try { return new C(); } catch (e) { return undefined; }
}
for (const [path, members] of plan) {
  const C = classOf(path);
  if (C === undefined) throw new Error('no class ' + path.join('.'));
  const instance = fresh(C);
  for (const [name, kind, isStatic] of members) {
    const target = isStatic ? C : C.prototype;
    const descriptor = Object.getOwnPropertyDescriptor(target, name);
    if (!descriptor) continue;
    const thisValues = isStatic ? [C] : [instance, {}, null, 7, Object.create(C.prototype)];
    for (const self of thisValues) {
      if (descriptor.get) {
        attempt(() => descriptor.get.call(self));
        for (const w of wrong) attempt(() => descriptor.set && descriptor.set.call(self, w));
      } else if (typeof descriptor.value === 'function') {
        const f = descriptor.value;
        attempt(() => f.call(self));
        for (const w of wrong) {
          attempt(() => f.call(self, w));
          attempt(() => f.call(self, w, w));
          attempt(() => f.call(self, 1, w, w));
          attempt(() => f.call(self, w, 'x', w, 0));
        }
      }
    }
  }
  if (instance && typeof instance.Destroy === 'function') {
    attempt(() => instance.Destroy());
    for (const [name] of members) attempt(() => { const v = instance[name]; if (typeof v === 'function') v.call(instance, 1); });
  }
  for (const w of wrong) attempt(() => new C(w));
}
`${calls}:${threw}`
)JS";

TEST(MemberWalk, EveryBoundMemberSurvivesWrongArguments) {
    // Members that only read files still run: from a folder of their own, with nothing in it.
    namespace fs = std::filesystem;
    // Kept because the current folder belongs to the process: the last line of the test goes back
    // to it, before temp goes out of scope.
    const fs::path home = fs::current_path();
    const Testing::TempFolder temp("qv-walk-");
    const fs::path& scratch = temp.Path();
    fs::create_directories(scratch / "text");
    fs::current_path(scratch);
    nlohmann::json plan = nlohmann::json::array();
    size_t members = 0;
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (type->Kind() == TypeKind::Enum) continue;
        const std::string& ns = type->Namespace();
        // Cuts the namespace and the dot after it: with namespace "Quorvalin.Tests" (15
        // characters), "Quorvalin.Tests.Gadget" is cut at 16 and leaves "Gadget". A type with no
        // namespace keeps its full name.
        std::string rest = type->FullName().substr(ns.empty() ? 0 : ns.size() + 1);
        nlohmann::json path = nlohmann::json::array();
        // Splits at the dots, one path part per turn: "Quorvalin.Tests" gives "Quorvalin" (dot at
        // 9, start moves to 10), then "Tests" (no dot, start moves to the size and the loop ends).
        // An empty namespace adds no part.
        for (size_t start = 0; start < ns.size();) {
            size_t dot = ns.find('.', start);
            path.push_back(ns.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            start = dot == std::string::npos ? ns.size() : dot + 1;
        }
        // Nested types: the enclosing classes, then the name (instantiations keep dots inside <>).
        if (rest.find('<') == std::string::npos) {
            for (size_t start = 0; start < rest.size();) {
                size_t dot = rest.find('.', start);
                path.push_back(rest.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
                start = dot == std::string::npos ? rest.size() : dot + 1;
            }
        } else {
            // A name such as "Singleton<Counter>" stays one part, since the script looks up each
            // part as one property key.
            path.push_back(rest);
        }
        nlohmann::json list = nlohmann::json::array();
        for (const MemberInfo& m : type->Members()) {
            // Excused names are matched by name alone, so "Save" is passed over on whichever type
            // has it.
            if (!m.scriptVisible || !m.script || kExcused.count(m.name)) continue;
            // The order must match the script's [name, kind, isStatic]; isStatic decides whether
            // the member is looked up on the class or on its prototype.
            list.push_back({m.name, static_cast<int>(m.kind), m.isStatic});
            ++members;
        }
        // A type whose members were all passed over still goes into the plan, so that its
        // constructor is tried with the wrong values too.
        plan.push_back({path, list});
    }
    // Guards against a registry that is nearly empty, where the walk would pass after testing
    // almost nothing.
    ASSERT_GT(members, 20u);
    auto env = std::make_unique<ScriptEnvironment>(ScriptEnvironment::Options{std::make_shared<MapLoader>()});
    ScriptEnvironment::SetConsoleSink([](int, const std::string&) {});
    // JSON text is also a valid script expression, so it can be pasted into the assignment. This
    // must run before the walk, which reads plan as a global.
    env->Eval("global.plan = " + plan.dump() + ";", "plan");
    std::string result = env->EvalToString(kWalk, "walk");
    auto colon = result.find(':');
    ASSERT_NE(colon, std::string::npos) << result;
    // The 16 wrong values make the count grow fast: a static method gets 1 + 16 * 4 = 65 calls,
    // and an instance method gets that for each of 5 receivers, 325. A total no higher than the
    // member count means the names were mostly not found on the script classes.
    EXPECT_GT(std::stoi(result.substr(0, colon)), static_cast<int>(members));
    // With no throw at all, the wrong arguments would not have been refused anywhere.
    EXPECT_GT(std::stoi(result.substr(colon + 1)), 0);
    // The environment goes before the collection, so that what it held can be collected; the quiet
    // sink stays in place until both are done.
    env.reset();
    ScriptEnvironment::CollectGarbage();
    ScriptEnvironment::SetConsoleSink(nullptr);
    FrameLoop::Reset();  // the walk set time scales, steps and objects to whatever it threw at them
    fs::current_path(home);
}

}  // namespace
}  // namespace Engine::Testing
