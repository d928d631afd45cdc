/*
 * Runs small scripts against the host's settings and utility classes and compares each result as
 * text, which shows that the names, properties and number types cross from C++ to script. Values a
 * script writes must also be seen by the C++ side.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "host/settings/AppConfig.h"

namespace Engine::Testing {
namespace {

// The test framework takes ownership of the environment, and this initialiser registers it before
// the tests run.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

class UtilitiesFromScripts : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        Eval("global.Q = require('host').Quorvalin;");
    }
};

TEST_F(UtilitiesFromScripts, TheScriptsSeeSettingsAndUtilitiesByName) {
    struct Case {
        const char* script;
        const char* expected;
    };
    // In the random case, multiplier 3 and increment 7 take seed 1 to 1*3+7 = 10, found in the
    // last of eight key bytes, and then to 10*3+7 = 37. In the builder case, one three-byte UTF-8
    // character and an exclamation mark make 4 bytes, so the capacity has to grow from 2.
    const Case cases[] = {
        {"const s = Q.Game.AppConfig.Instance.StartConf; s.TargetFramerate = 50; "
         "Q.Game.AppConfig.Instance.StartConf.TargetFramerate",
         "50"},
        {"const n = Q.Game.AppConfig.Instance.NetConf; const before = n.ConnectTimeout; "
         "try { n.ConnectTimeout = before + 1; } catch (e) {} [typeof before, n.ConnectTimeout === before].join()",
         "number,true"},
        {"const c = Q.Game.AppConfig.Instance.ScriptConfig; c.DebugPort = 9; "
         "Q.Game.AppConfig.Instance.ScriptConfig.DebugPort",
         "9"},
        {"const r = new Q.Framework.LcgRandom(3n, 7n); r.SetSeed(1n); const k = r.NextKey(); "
         "[k instanceof Uint8Array, k.length, k[7], r.Next()].join()",
         "true,8,10,37"},
        {"const b = new Q.Framework.Core.ByteBuilder(2); b.Append('\\u4e2d!'); [b.Length, b.Capcity].join()", "4,4"},
        {"Q.Framework.MathUtil.VectorAngle({x: 1, y: 0}, {x: 0, y: -1}).toFixed(3)", "90.000"},
        {"Q.Framework.Enviornment.EnvPath.ArtWorkPath('a', '.png').ToString()", "Assets/Art/ArtWork/a.png"},
        {"Q.Framework.FileUtils.CheckFileIntegrity('/nonexistent/qv', 0, '').startsWith('CheckFileIntegrity:')",
         "true"},
        {"Q.Framework.FileUtils.MoveOverwrite('/nonexistent/qv-a', '/nonexistent/qv-b').startsWith('MoveOverwrite:')",
         "true"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.script), c.expected) << c.script;
    // The first script wrote 50, so script and C++ share one settings object.
    EXPECT_EQ(Quorvalin::Game::AppConfig::Instance().StartConf()->TargetFramerate(), 50);
}

}  // namespace
}  // namespace Engine::Testing
