/*
 * Checks module loading, script errors and promise handling by evaluating short chunks against
 * script sources. Most tests put their sources into the files map of the fixture's loader, keyed
 * by path with the extension, and read results from Eval or from the collected console text. The
 * folder loader and jitless tests build an environment of their own instead. Promise jobs and
 * reports of unhandled rejections wait for Tick, so the order of Eval, Tick and check is part of
 * what those tests prove.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ScriptTestSupport.h"
#include "TempFolder.h"
#include "fixture/Gadget.h"
#include "platform/script/FolderModuleLoader.h"
#include "platform/script/ScriptError.h"

namespace Engine::Testing {
namespace {

using Quorvalin::Tests::Gadget;
using ModuleTest = ScriptFixture;

// The initializer runs before main, which is how the environment gets registered in time;
// GoogleTest takes ownership of the object and tears it down after the last test.
const auto* const gShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

// Paths resolve against the folder of the requiring module: './lib/util' from Game/Game.js is
// Game/lib/util.js, and '../top' from there is Game/top.js. 'Game/lib/util.js' starts at the
// loader's root and names the same file, so both requires must yield the identical exports object.
TEST_F(ModuleTest, RequireResolvesRelativePathsAndCachesModules) {
    loader->files["Game/Game.js"] =
        "exports.util = require('./lib/util'); exports.again = require('Game/lib/util.js');";
    loader->files["Game/lib/util.js"] =
        "exports.dir = __dirname; exports.file = __filename; exports.up = require('../top').v;";
    loader->files["Game/top.js"] = "exports.v = 7;";
    env->ExecuteModule("Game/Game");
    EXPECT_EQ(Eval("const g = require('Game/Game'); [g.util.dir, g.util.file, g.util.up, g.util === g.again].join()"),
              "Game/lib,Game/lib/util.js,7,true");
}

// Module a sets early and requires b; b requires a, which is still running, and gets the exports
// made so far. Turning them into text at once matters: late is added to the same object afterwards
// and would show up in a stored reference.
TEST_F(ModuleTest, CyclesSeeThePartialExports) {
    loader->files["a.js"] = "exports.early = 1; const b = require('./b'); exports.late = 2; exports.fromB = b.sawA;";
    loader->files["b.js"] = "const a = require('./a'); exports.sawA = JSON.stringify(a);";
    EXPECT_EQ(Eval("require('a').fromB"), "{\"early\":1}");
}

TEST_F(ModuleTest, AMissingModuleGivesAClearError) {
    loader->files["main.js"] = "require('./nowhere');";
    EXPECT_EQ(Eval("try { require('main'); } catch (e) { e.message }"),
              "Cannot find module './nowhere' from 'main.js'");
    // A failed module is not cached half-made.
    loader->files["nowhere.js"] = "exports.ok = true;";
    // Both modules failed before, so both must be loaded anew: main runs again and now finds
    // nowhere.js.
    EXPECT_EQ(Eval("require('main'); require('nowhere').ok"), "true");
}

TEST_F(ModuleTest, ScriptErrorsReachTheHostWithFileLineAndStack) {
    loader->files["Game/Game.js"] =
        "function inner() {\n  throw new Error('broken rule');\n}\nexports.run = () => inner();\n";
    try {
        env->Eval("require('Game/Game').run();", "chunk");
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("broken rule"), std::string::npos);
        EXPECT_EQ(e.File(), "Game/Game.js");
        // The throw stands after the first newline of the source, so lines count from 1.
        EXPECT_EQ(e.Line(), 2);
        EXPECT_NE(e.ScriptStack().find("inner@Game/Game.js:2"), std::string::npos) << e.ScriptStack();
        EXPECT_NE(e.ScriptStack().find("@chunk:1"), std::string::npos) << e.ScriptStack();
        // What the host logs of it leads with the script's frames, then the native ones.
        const std::string& stack = static_cast<const Error&>(e).StackTrace();
        // rfind with position 0 can match only at the very start, so this asks whether the trace
        // begins with the script's frames.
        EXPECT_EQ(stack.rfind(e.ScriptStack(), 0), 0u) << stack;
        EXPECT_NE(stack.find("Engine::Script::ThrowPendingToHost("), std::string::npos) << stack;
        // "_Z" opens a mangled C++ name, so a line starting with it would be a native frame whose
        // name was not made readable.
        EXPECT_EQ(stack.find("\n_Z"), std::string::npos) << stack;
        // Must stay inside the catch block, because std::current_exception is null outside it.
        EXPECT_EQ(StackTraceOf(std::current_exception()), stack);
    }
}

// Each of these characters takes three bytes in UTF-8, so text read byte by byte would have length
// 6, not 2. The code 20013 is U+4E2D, the first of them.
TEST_F(ModuleTest, SourceTextIsReadAsUtf8) {
    loader->files["Game/Text.js"] = "exports.word = '中文'; exports.length = exports.word.length;";
    EXPECT_EQ(Eval("const t = require('Game/Text'); t.length + ' ' + t.word.charCodeAt(0)"), "2 20013");
    EXPECT_EQ(Eval("'中'.length"), "1");
    Eval("console.log('中文')");
    EXPECT_EQ(console, "1:中文\n");
}

// Globals set in one chunk are plain names in the next. In the console text, log lines carry level
// 1 and warn lines level 2, with arguments joined by a space.
TEST_F(ModuleTest, NamedChunksEvaluateToText) {
    EXPECT_EQ(env->EvalToString("global.ENGINE_ANDROID = true; typeof console.log", "chunk"), "function");
    EXPECT_EQ(Eval("ENGINE_ANDROID && global === globalThis"), "true");
    Eval("console.log('a', 1); console.warn('w')");
    EXPECT_EQ(console, "1:a 1\n2:w\n");
}

TEST_F(ModuleTest, TickRunsPromiseJobsAndReportsUnhandledRejections) {
    std::string reported;
    env->OnUnhandledRejection([&](const std::string& aMessage, const std::string&) { reported += aMessage + ";"; });
    Eval(
        "global.seen = 0; Promise.resolve().then(() => { seen = 1; }); Promise.reject(new Error('lost'));"
        "Promise.reject(new Error('caught')).catch(() => {});");
    // Still 0, since the chunk's end does not run promise jobs.
    EXPECT_EQ(Eval("seen"), "0");
    env->Tick();
    EXPECT_EQ(Eval("seen"), "1");
    EXPECT_EQ(reported, "Error: lost;");
    // A second tick adds nothing: a rejection is reported once.
    env->Tick();
    EXPECT_EQ(reported, "Error: lost;");
}

TEST_F(ModuleTest, ReasonsThatRejectMorePromisesWhileReportedWaitForTheNextTick) {
    std::string reported;
    env->OnUnhandledRejection([&](const std::string& aMessage, const std::string&) { reported += aMessage + ";"; });
    // Turning each reason into text runs script that rejects many more promises.
    Eval(
        "global.n = 0;"
        "for (let i = 0; i < 3; i++) Promise.reject({ toString() {"
        "  for (let k = 0; k < 40; k++) Promise.reject(k); return 'r' + n++; } });");
    // Reporting the three reasons rejects 3 * 40 = 120 more promises. They must not join the list
    // being worked through, so this tick reports r0 to r2 and the next one the 120.
    env->Tick();
    EXPECT_EQ(reported, "r0;r1;r2;");
    reported.clear();
    env->Tick();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), ';'), 120);
}

// Tick turns the first reason into text, which runs toString, then RunHook, then Dispose on the
// environment that is ticking. The text already under way is still reported, while 'second' is
// dropped.
TEST_F(ModuleTest, AReasonThatDisposesTheEnvironmentEndsTheReport) {
    std::string reported;
    env->OnUnhandledRejection([&](const std::string& aMessage, const std::string&) { reported += aMessage + ";"; });
    ScriptEnvironment* raw = env.get();
    Gadget::sHook = [raw] { raw->Dispose(); };
    Eval(
        "const T = require('host').Quorvalin.Tests;"
        "Promise.reject({ toString() { T.Gadget.RunHook(); return 'first'; } }); Promise.reject('second');");
    EXPECT_NO_THROW(env->Tick());
    // The hook is static and holds a raw pointer to this test's environment, so it must not stay
    // set after the test.
    Gadget::sHook = nullptr;
    EXPECT_TRUE(env->IsDisposed());
    EXPECT_EQ(reported, "first;");
}

TEST(FolderModuleLoader, ReadsModulesFromDiskAndRefusesPathsOutsideItsFolder) {
    namespace fs = std::filesystem;
    const Testing::TempFolder temp("qv-modules-");
    const fs::path& root = temp.Path();
    fs::create_directories(root / "scripts" / "Game");
    std::ofstream(root / "scripts" / "Game" / "Game.js") << "exports.answer = require('./Part').value;";
    std::ofstream(root / "scripts" / "Game" / "Part.js") << "exports.value = 42;";
    // Lies beside the scripts folder, so '../secret.js' names a file that exists and a refusal
    // cannot be put down to absence.
    std::ofstream(root / "secret.js") << "exports.value = 'leaked';";
    auto loader = std::make_shared<FolderModuleLoader>(root / "scripts");
    EXPECT_TRUE(loader->FileExists("Game/Game.js"));
    for (const char* outside : {"../secret.js", "Game/../../secret.js", "/etc/passwd", ""})
        EXPECT_FALSE(loader->FileExists(outside)) << outside;
    ScriptEnvironment env(ScriptEnvironment::Options{loader});
    EXPECT_EQ(env.EvalToString("require('Game/Game').answer", "t"), "42");
    // The message has no "from" part here, as the require comes from a chunk and not from a
    // module.
    EXPECT_EQ(env.EvalToString("try { require('../secret'); } catch (e) { e.message }", "t"),
              "Cannot find module '../secret'");
    env.Dispose();
}

TEST(ScriptEnvironment, JitlessEnvironmentsStillRunScripts) {
    ScriptEnvironment env(ScriptEnvironment::Options{std::make_shared<MapLoader>(), -1, true});
    EXPECT_TRUE(env.Jitless());
    // The sum of 0 to 19999 is 19999 * 20000 / 2 = 199990000.
    EXPECT_EQ(env.EvalToString("let s = 0; for (let i = 0; i < 20000; i++) s += i; s", "loop"), "199990000");
}

}  // namespace
}  // namespace Engine::Testing
