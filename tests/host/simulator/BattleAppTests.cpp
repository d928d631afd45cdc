// The simulator started from a game's scripts in the running application: a second start while a
// battle runs starts the battle's scripts again in one environment, and a stop lets it go.
#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "host/core/frame/MainLoop.h"
#include "host/simulator/BattleApp.h"

namespace Quorvalin::Battle {
namespace {

using Framework::MainLoop;

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

class BattleAppTest : public Game::Testing::AppTest {
protected:
    void TearDown() override {
        BattleApp::StopBattle(false);
        BattleApp::sEndCallback = nullptr;
        BattleApp::sAddLogToSimulator = nullptr;
        AppTest::TearDown();
    }
};

TEST_F(BattleAppTest, ASecondStartReplacesTheBattleEnvironmentAndAStopLetsItGo) {
    Game::Testing::fs::create_directories(mFolder / "game/bundles/scripts/Game/Module/Battle/BattleEngine");
    std::ofstream(mFolder / "game/bundles/scripts/Game/Module/Battle/BattleEngine/BattleEngine.js")
        << "exports.BattleEngine = { StartSimulateBattle(a) { console.log('battle ' + a); } };\n";
    // The battle's start waits for the game's SDK promises.
    Game(
        "const Battle = require('host').Quorvalin.Battle;\n"
        "exports.default = { SDK: { init() { return [Promise.resolve()]; } }, Init() {}, Start() {\n"
        "  Battle.BattleApp.battleArgs = 'one';\n"
        "  Battle.BattleApp.NotifyBattleStart(() => {}, () => {});\n"
        "} };\n");
    Launch();
    Frames(30);
    ASSERT_EQ(Count("battle one"), 1);
    ASSERT_TRUE(BattleApp::sInstance);
    const size_t ticking = MainLoop::Instance().OnUpdate.Count();

    BattleApp::battleArgs = "two";
    BattleApp::NotifyBattleStart(nullptr, nullptr);
    Frames(5);
    EXPECT_EQ(Count("battle two"), 1);
    EXPECT_EQ(MainLoop::Instance().OnUpdate.Count(), ticking) << "the earlier battle environment still ticks";

    BattleApp::StopBattle(false);
    EXPECT_FALSE(BattleApp::sInstance);
    EXPECT_EQ(MainLoop::Instance().OnUpdate.Count(), ticking - 1) << "the battle environment still ticks";
    EXPECT_FALSE(AnyError());
}

}  // namespace
}  // namespace Quorvalin::Battle
