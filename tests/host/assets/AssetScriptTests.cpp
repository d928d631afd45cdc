/*
 * Checks the asset package as scripts see it: script functions as log sinks, the resource store
 * and the reference pool. The fixture puts script sinks over native capturing ones, and tests run
 * script text through Eval and compare the string it returns. Lines logged on another thread wait
 * until the main thread logs or drains its queue, so the order of logging and draining is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AssetLog.h"
#include "ScriptTestSupport.h"
#include "host/assets/core/Log.h"
#include "host/assets/runtime/AssetReference.h"

namespace Engine::Testing {
namespace {

using Quorvalin::AssetManager::CapturedLog;
using Quorvalin::AssetManager::Log;

// Registered while static objects are built, before the tests run. The test framework takes
// ownership of the environment, and the pointer serves only to make the call happen.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

class AssetsFromScripts : public ScriptFixture {
protected:
    // The base set-up comes first, as Eval needs its script environment. Each sink records level,
    // message and calling function, and adds "(no caller)" unless a .cpp path and a positive line
    // came with the message.
    void SetUp() override {
        ScriptFixture::SetUp();
        Eval(
            "global.A = require('host').Quorvalin.AssetManager; global.seen = [];"
            "global.sink = level => (member, path, line, msg) => seen.push(level + ':' + msg + '@' + member + "
            "(path.endsWith('.cpp') && line > 0 ? '' : ' (no caller)'));"
            "A.AssetMgr.SetLogFunc(sink('debug'), sink('info'), sink('warn'), sink('fatal'));");
    }
    void TearDown() override {
        // Delivers lines still queued from workers while the script environment exists.
        MainThread::Drain();
        ScriptFixture::TearDown();
    }
    // Built with the fixture, before SetUp, so these sinks are in place when the scripts install
    // theirs.
    CapturedLog native;  // the native sinks that stand in once the scripts are gone
};

void LogFromWorker(const std::string& aMsg) {
    // Joining means that the line has been logged on the other thread by the time this returns,
    // and that aMsg outlives the reference to it.
    std::thread([&] { Log::Warn(aMsg); }).join();
}

TEST_F(AssetsFromScripts, ScriptSinksGetEveryLevelOnTheMainThreadInTheOrderLogged) {
    Log::Info("first");
    LogFromWorker("from a worker");
    EXPECT_EQ(Eval("seen.join('|')"), "info:first@TestBody");  // the worker's line waits for the main thread
    // Logging on the main thread first delivers the waiting worker line, which keeps the order
    // second, third.
    Log::Fatal("third");
    EXPECT_EQ(Eval("seen.join('|')"), "info:first@TestBody|warn:from a worker@LogFromWorker|fatal:third@TestBody");
    LogFromWorker("alone");
    // With no further line from the main thread, draining its queue is what delivers the message.
    MainThread::Drain();
    EXPECT_EQ(Eval("seen.length + ':' + seen[3]"), "4:warn:alone@LogFromWorker");
    EXPECT_TRUE(native.lines.empty());
}

// The first line is queued while script sinks are installed but delivered after they are gone. It
// reaches the native sink, so the sink is chosen at delivery.
TEST_F(AssetsFromScripts, OnceTheScriptsAreGoneTheNativeSinksTakeTheLinesAgain) {
    LogFromWorker("queued before the reset");
    env.reset();
    ScriptEnvironment::CollectGarbage();
    MainThread::Drain();
    Log::Info("after the reset");
    EXPECT_EQ(native.lines, (std::vector<std::string>{"warn queued before the reset", "info after the reset"}));
}

// The exception stays inside the logging call, and the thrown-over line is not sent again.
TEST_F(AssetsFromScripts, AThrowingScriptSinkLosesItsLineAndTheNextLineStillArrives) {
    Eval("A.AssetMgr.SetLogFunc(null, sink('info'), () => { throw new Error('no'); }, sink('fatal'));");
    Log::Warn("lost");
    Log::Fatal("kept");
    EXPECT_EQ(Eval("seen.join('|')"), "fatal:kept@TestBody");
}

TEST_F(AssetsFromScripts, ScriptsKeepTheStoreCountsThroughItsRecords) {
    // ui depends on base, so the icon is refused until base has a record. StartLoad holds one
    // count until EndLoad. AddAssetRef then brings icon, ui and base to 1 each, and ReturnAsset
    // removes the icon's record and clears its key, leaving two bundle records at 0. The gap after
    // the last "false" is a null found.value, which join prints as nothing.
    EXPECT_EQ(Eval("const s = new A.RuntimeResourceStore(); const ui = s.NewRuntimeBundleInfoObj();"
                   "ui.Init('ui', ['base']); s.AddRuntimeBundle(ui);"
                   "const icon = s.NewRuntimeAssetInfoObj(); icon.Init('ui/icon.png', 'ui', false);"
                   "const refused = s.AddRuntimeAsset(icon);"
                   "const base = s.NewRuntimeBundleInfoObj(); base.Init('base', []); s.AddRuntimeBundle(base);"
                   "const added = s.AddRuntimeAsset(icon); const found = { value: null }, bundle = { value: null };"
                   "const looked = [s.TryGetRuntimeAsset('ui/icon.png', found), found.value === icon,"
                   " s.TryGetRuntimeBundle('base', bundle), bundle.value === base, s.TryGetRuntimeAsset('x', found),"
                   " found.value];"
                   "icon.StartLoad(); const held = [icon.RefCount, icon.IsLoading]; icon.EndLoad();"
                   "s.AddAssetRef('ui/icon.png'); const counted = [icon.RefCount, ui.RefCount, base.RefCount,"
                   " ui.DependentBundles.join(), icon.BundleKey, icon.IsLoaded, ui.IsLoaded];"
                   "s.ReturnAsset('ui/icon.png');"
                   "[refused === A.LoadErrno.RuntimeBundleNotFound, added, looked.join(' '), held.join(' '),"
                   " counted.join(' '), s.AssetRecordCount(), icon.AssetKey === '', ui.RefCount, base.RefCount,"
                   " s.BundleRecordCount()].join()"),
              "true,0,true true true true false ,1 true,1 1 1 base ui false false,0,true,0,0,2");
    // A null record is refused with an exception. The text is cut at ",stack:" because what
    // follows is not fixed.
    EXPECT_EQ(Eval("{ const empty = new A.RuntimeResourceStore(); const said = [];"
                   "for (const add of [() => empty.AddRuntimeAsset(null), () => empty.AddRuntimeBundle(null)])"
                   "  try { add(); } catch (e) { said.push(e.message.split(',stack:')[0]); }"
                   "said.join('|') }"),
              "AddRuntimeAsset: no record|AddRuntimeBundle: no record");
    EXPECT_EQ(Eval("seen.filter(l => l.startsWith('fatal:')).join('|')"),
              "fatal:bundle:base not in store. add asset:ui/icon.png failed@AddRuntimeAsset");
}

TEST_F(AssetsFromScripts, ScriptsReadSwitchAndReplaceTheReferencePool) {
    // Remembers the pool shared by the whole process so that it can be put back at the end.
    const auto stock = Quorvalin::AssetManager::AssetReference::Pool();
    // The pool has room for 1, so spare is kept while other and null are not. Creating a reference
    // then takes spare out again, which leaves 0 free. Setting the pool to null throws and leaves
    // the current one in place.
    EXPECT_EQ(Eval("const R = A.AssetReference; const stock = R.Pool; const pool = new A.AssetReferencePool(1);"
                   "pool.Enable = true; R.Pool = pool; const spare = pool.Get(); const other = pool.Get();"
                   "pool.Restore(spare); pool.Restore(other); pool.Restore(null);"
                   "const kept = [pool.FreeCount, R.PoolEnable, stock.Enable];"
                   "const made = R.CreateAssetReference('a.png', 'a.png', null, A.LoadErrno.AssetNotFound, 1);"
                   "let refused = ''; try { R.Pool = null; } catch (e) { refused = e.message.split(',stack:')[0]; }"
                   "[kept.join(' '), made === spare, made.Errno, pool.FreeCount, R.Pool === pool, refused].join()"),
              "1 true false,true,2,0,true,AssetReference.Pool cannot be null");
    // The pool set by the script is the one native code now gets.
    EXPECT_NE(Quorvalin::AssetManager::AssetReference::Pool(), stock);
    Quorvalin::AssetManager::AssetReference::Pool(stock);
}

}  // namespace
}  // namespace Engine::Testing
