/*
 * Calls the audio manager from JavaScript and checks the outcome in returned values and in the
 * engine's captured sound. The fixture starts the singleton on the banks its base wrote, then
 * opens a script environment whose global A is that singleton. A bank load completes in a frame's
 * late step, so the tests run frames before they read the result or listen.
 */
#include "AudioFixture.h"
#include "ScriptTestSupport.h"

namespace Quorvalin::Game::Shared::Testing {

namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

/// The scripts drive the one manager, AudioMgr.Instance, which the fixture starts.
class AudioFromScripts : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioMgr::Instance().Init();
        AudioMgr::Instance().InitBankInfo(mFolder.string());
        mScripts.SetUp();
        mScripts.Eval("global.A = require('host').Quorvalin.Game.Shared.AudioMgr.Instance;");
    }
    void TearDown() override {
        // The singleton outlives the test, so it is stopped here, before the base takes away the
        // application object that Init used.
        AudioMgr::Instance().OnDestory();
        mScripts.TearDown();
        AudioTest::TearDown();
    }

    // TestBody is pure virtual in googletest, so an empty one lets the fixture be a plain member.
    struct Scripts : Engine::Testing::ScriptFixture {
        void TestBody() override {}
        using ScriptFixture::Eval;
        using ScriptFixture::Frame;
        using ScriptFixture::SetUp;
        using ScriptFixture::TearDown;
    } mScripts;
};

TEST_F(AudioFromScripts, ScriptsLoadBanksAndHearTheirEvents) {
    // 3 means the event is listed but no bank of it is loaded, 2 that no bank lists it. C exists
    // by the list alone: no C.bank was written.
    EXPECT_EQ(mScripts.Eval("[A.EmitAudio('z', false), A.EmitAudio('nothing', false), A.IsBankExit('C'),"
                            " A.GetAudioBankName('x').join('+'), A.GetAudioBankName('nothing') === null].join()"),
              "3,2,true,A+B,true");
    mScripts.Eval(
        "global.loaded = 'no'; A.LoadBankAsync('B', ok => { global.loaded = ok; });"
        "global.queued = A.EmitAudio('y', false);");
    ASSERT_TRUE(FramesUntil([&] { return mScripts.Eval("String(global.loaded)") != "no"; }));
    EXPECT_EQ(mScripts.Eval("[global.loaded, global.queued].join()"), "true,0");
    EXPECT_NEAR(Frequency(Hear(0.3)), 660, 8);
    mScripts.Eval("A.StopAll()");
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    EXPECT_EQ(mScripts.Eval("A.SetRTPCValue('Nope', 1)"), std::to_string(int(SoundResult::InvalidParameter)));
}

TEST_F(AudioFromScripts, ALoadWhoseEnvironmentWasDisposedCompletesWithoutCallingIt) {
    mScripts.Eval(
        "A.LoadBankAsync('B', ok => A.StopAll());"
        "A.EmitAudio('y', false);");
    mScripts.TearDown();  // the reset: the callback's environment is gone before the load completes
    // Asks the engine, since no script is left to report the load.
    ASSERT_TRUE(FramesUntil([] { return Sound::SoundEngine::IsBankLoaded("B"); }));
    for (int i = 0; i < 3; ++i) Engine::FrameLoop::RunFrame(0.02);
    // The queued event plays, and the callback, which would have stopped it, did not run.
    EXPECT_NEAR(Frequency(Hear(0.3)), 660, 8);
    mScripts.SetUp();  // for the fixture's own tear-down
}

}  // namespace

}  // namespace Quorvalin::Game::Shared::Testing
