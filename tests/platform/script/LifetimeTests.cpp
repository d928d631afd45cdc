#include <chrono>
#include <thread>

#include "ScriptTestSupport.h"
#include "base/Object.h"
#include "fixture/Gadget.h"

namespace Engine::Testing {
namespace {

using Quorvalin::Tests::Gadget;

// Frees what the collector has dropped and reports the objects still alive.
int64_t LiveAfterCollection() {
    for (int i = 0; i < 2; ++i) {
        ScriptEnvironment::CollectGarbage();
        MainThread::Drain();
    }
    return Object::LiveCount();
}

std::unique_ptr<ScriptEnvironment> NewEnvironment() {
    auto env = std::make_unique<ScriptEnvironment>(ScriptEnvironment::Options{std::make_shared<MapLoader>()});
    env->Eval("global.T = require('host').Quorvalin.Tests;", "setup");
    return env;
}

class ScriptLifetime : public testing::Test {
protected:
    void TearDown() override {
        Gadget::sShared.reset();
        Gadget::sHook = nullptr;
        LiveAfterCollection();
    }
};

TEST_F(ScriptLifetime, TwoHundredEnvironmentsLeaveNoHostObjectBehind) {
    const int64_t before = LiveAfterCollection();
    for (int i = 0; i < 200; ++i) {
        auto env = NewEnvironment();
        env->Eval(
            "const g = new T.Gadget('x'); g.next = new T.Gadget('y');"
            "g.Changed.add(() => g.size++); g.onValue = v => g.size = v; global.keep = g;"
            "g.Later(1).then(() => {});",
            "env");
        env->Dispose();
    }
    EXPECT_EQ(ScriptEnvironment::LiveCount(), 0);
    for (int i = 0; i < 500 && LiveAfterCollection() != before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the tasks finish on workers
    EXPECT_EQ(LiveAfterCollection(), before);
}

TEST_F(ScriptLifetime, AGameMayHoldHundredsOfMegabytesOfScriptState) {
    auto env = NewEnvironment();
    // About 200 MB of live objects and texts, held at once, as a game's tables and state are.
    EXPECT_EQ(env->EvalToString("global.rows = [];"
                                "for (let i = 0; i < 2000000; i++) rows.push({ id: i, name: 'row ' + i });"
                                "rows.length",
                                "state"),
              "2000000");
    env->Dispose();
}

TEST_F(ScriptLifetime, AListViewKeepsItsOwnerUntilTheViewItselfGoes) {
    const int64_t before = LiveAfterCollection();
    auto env = NewEnvironment();
    env->Eval("{ const g = new T.Gadget(); g.bits = [1, 2, 3]; global.bits = g.bits; global.counts = g.counts; }",
              "views");
    // Only the views hold the gadget now: its wrapper is collected, its lists stay where they were.
    EXPECT_EQ(LiveAfterCollection(), before + 1);
    EXPECT_EQ(
        env->EvalToString("bits[2] = 9; bits.push(4); counts.set('a', 1); [...bits].join() + ':' + counts.size", "use"),
        "1,2,9,4:1");
    env->Eval("global.bits = null; global.counts = null;", "drop");
    EXPECT_EQ(LiveAfterCollection(), before);

    // A view still held when its environment goes lets go of its owner with it.
    env->Eval("global.kept = new T.Gadget().weights;", "keep");
    EXPECT_EQ(LiveAfterCollection(), before + 1);
    env->Dispose();
    EXPECT_EQ(LiveAfterCollection(), before);
}

TEST_F(ScriptLifetime, AnEnvironmentDisposedFromItsOwnCallbackUnwindsSafely) {
    auto env = NewEnvironment();
    ScriptEnvironment* raw = env.get();
    Gadget::sHook = [raw] { raw->Dispose(); };
    // The script's handler asks the host to dispose the environment it runs in, then calls the
    // host again: that call is refused with an error instead of reaching a dead environment.
    EXPECT_NO_THROW(
        env->Eval("const g = new T.Gadget(); T.Gadget.sShared = g;"
                  "g.Changed.add(v => { T.Gadget.RunHook(); try { T.Gadget.Mul(1, 2); } catch (e) { global.refused = "
                  "e.message; } });"
                  "g.Raise(1);",
                  "chunk"));
    EXPECT_TRUE(env->IsDisposed());
    // The host side goes on: raising the event again runs a dead handler, which does nothing.
    EXPECT_NO_THROW(Gadget::sShared->Raise(2));
    env.reset();
}

TEST_F(ScriptLifetime, DelegatesThatOutliveTheirEnvironmentDoNothing) {
    auto env = NewEnvironment();
    env->Eval(
        "const g = new T.Gadget(); T.Gadget.sShared = g; global.runs = 0;"
        "g.onValue = v => { throw new Error('must not run'); }; g.compute = v => v + 1;",
        "store");
    ASSERT_EQ(Gadget::sShared->compute.Invoke(1), 2);
    env->Dispose();
    EXPECT_NO_THROW(Gadget::sShared->onValue.Invoke(5));
    EXPECT_EQ(Gadget::sShared->compute.Invoke(1), 0);
    env.reset();
    LiveAfterCollection();
    EXPECT_EQ(Gadget::sShared->compute.Invoke(1), 0);
}

TEST_F(ScriptLifetime, PromisesThatOutliveTheirEnvironmentDoNothing) {
    auto env = NewEnvironment();
    env->Eval("new T.Gadget().Later(1).then(() => { throw new Error('late'); });", "task");
    env->Dispose();
    env.reset();
    for (int i = 0; i < 1000 && MainThread::Pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(MainThread::Drain(), 0u);  // the continuation finds the environment gone
    LiveAfterCollection();
}

TEST_F(ScriptLifetime, TwoEnvironmentsLiveAtOnceApart) {
    auto a = NewEnvironment();
    auto b = NewEnvironment();
    a->Eval("global.x = 'a'; T.Gadget.sShared = new T.Gadget('from a');", "a");
    b->Eval("global.x = 'b';", "b");
    EXPECT_EQ(a->EvalToString("x", "a"), "a");
    EXPECT_EQ(b->EvalToString("x", "b"), "b");
    // The same host object in another environment is another wrapper there, with the same state.
    EXPECT_EQ(b->EvalToString("T.Gadget.sShared.name", "b"), "from a");
    a->Dispose();
    EXPECT_EQ(b->EvalToString("T.Gadget.sShared.name", "b"), "from a");
}

}  // namespace
}  // namespace Engine::Testing
