// The terrain package's log with sinks that scripts set: lines reach the script, go back to the engine
// log once the scripts are gone, and a sink that throws loses only its line.
#include "EngineFixture.h"
#include "ScriptTestSupport.h"
#include "host/map/terrain/Log.h"

namespace Quorvalin::SlgTerrain {
namespace {

class TerrainLogTest : public Engine::EngineTest {
protected:
    void TearDown() override {
        Log::InfoLogFunc = &Log::DebugLogToEngine;
        Log::WarnLogFunc = &Log::WarnLogToEngine;
        Log::FatalLogFunc = &Log::FatalLogToEngine;
        EngineTest::TearDown();
    }
    std::vector<std::string> Texts(Engine::LogType aType) const {
        std::vector<std::string> out;
        for (const auto& message : Logged(aType)) out.push_back(message.text);
        return out;
    }
};

TEST_F(TerrainLogTest, AScriptSinkServesUntilItsScriptsAreGoneAndAThrowingOneLosesOnlyItsLine) {
    {
        Engine::Testing::ScriptsBeside scripts;
        scripts.Eval(
            "const L = require('host').Quorvalin.SlgTerrain.Log; global.seen = [];"
            "L.InfoLogFunc = (member, path, line, msg) => seen.push(msg);"
            "L.WarnLogFunc = () => { throw new Error('sink broke'); };");
        Log::Info("to the script");
        Log::Warn("lost");
        Log::Fatal("still the engine's");
        EXPECT_EQ(scripts.Eval("seen.join('|')"), "to the script");
    }
    Log::Info("after the scripts");
    const auto infos = Texts(Engine::LogType::Info);
    ASSERT_FALSE(infos.empty());
    EXPECT_NE(infos.back().find("]after the scripts"), std::string::npos) << infos.back();
    const auto errors = Texts(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("sink broke"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("]still the engine's"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
