#include "AudioFixture.h"

namespace Quorvalin::Game::Shared::Testing {

namespace {

using Sound::SoundEngine;

using Strings = std::vector<std::string>;

TEST_F(AudioTest, TheBankListNamesBanksAndTheEventsTheyHold) {
    struct Case {
        const char* text;
        std::optional<Strings> banksOfY;  // GetAudioBankName("y"): none when y is not listed
        Strings banks;                    // banks that exist
        bool fails;
    };
    const Case cases[] = {
        {"A;x,y\nB;y\r\n", Strings{"A", "B"}, {"A", "B"}, false},
        {"A;y\r", std::nullopt, {"A"}, false},  // a token still open at the end is dropped
        {"A;y", Strings{"A"}, {"A"}, false},
        {"A;\n", std::nullopt, {"A"}, false},
        {"A;x\nA;y", std::nullopt, {"A"}, true},  // the second "A;" fails, A keeps x only
        {"y,A;x", std::nullopt, {}, true},        // an event before any bank
        {"", std::nullopt, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        WriteText("SoundbanksInfo.data", c.text);
        if (c.fails)
            EXPECT_THROW(mgr->InitBankInfo(mFolder.string()), std::exception);
        else
            EXPECT_NO_THROW(mgr->InitBankInfo(mFolder.string()));
        EXPECT_EQ(mgr->GetAudioBankName("y"), c.banksOfY);
        for (const auto& bank : c.banks) EXPECT_TRUE(mgr->IsBankExit(bank)) << bank;
        EXPECT_FALSE(mgr->IsBankExit("y"));
    }
    WriteText("SoundbanksInfo.data", "A;\n");
    mgr->InitBankInfo(mFolder.string());
    EXPECT_EQ(mgr->GetAudioBankName(""), Strings{"A"});  // an empty event name, stored as any other
    WriteText("SoundbanksInfo.data", "A;x\nA;y");
    EXPECT_THROW(mgr->InitBankInfo(mFolder.string()), std::exception);
    EXPECT_EQ(mgr->GetAudioBankName("x"), Strings{"A"});
}

TEST_F(AudioTest, EmissionFollowsTheBestStateOfTheEventsBanks) {
    EXPECT_EQ(mgr->EmitAudio("nothing", false), 2);
    EXPECT_TRUE(Warned("Emit Audio Can't find AudioEvt nothing's Bank"));
    EXPECT_EQ(mgr->EmitAudio(" x ", false), 3);
    EXPECT_TRUE(Warned("Emit Audio x err. Load Bank  first!"));
    EXPECT_LT(Level(Hear(0.1)), 1e-6);

    // B loaded, A loading: B plays at once.
    mgr->LoadBank("B", true, false);
    bool done = false;
    mgr->LoadBankAsync("A", [&](bool) { done = true; });
    EXPECT_EQ(mgr->EmitAudio("x", false), 0);
    EXPECT_NEAR(Frequency(Hear(0.3)), 660, 8);
    mgr->StopAll();
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    // Both loaded: the bank listed first wins; the post names no bank, so A's sound plays once.
    EXPECT_EQ(mgr->EmitAudio("x", false), 0);
    EXPECT_EQ(SoundEngine::PlayingCount(), 1);
    EXPECT_NEAR(Frequency(Hear(0.3)), 440, 8);
    mgr->StopAll();

    // Nothing counts loads: one unload after two loads leaves the bank unloaded.
    mgr->LoadBank("B", true, false);
    mgr->UnloadBank("B");
    EXPECT_EQ(mgr->EmitAudio("y", false), 3);
    EXPECT_TRUE(Warned("Emit Audio y err. Load Bank B first!"));
}

TEST_F(AudioTest, EventsQueuedWhileTheBankLoadsPlayInOrderBeforeTheCallback) {
    int playingInCallback = -1;
    std::vector<bool> results;
    mgr->LoadBankAsync("A", [&](bool aOk) {
        playingInCallback = SoundEngine::PlayingCount();
        results.push_back(aOk);
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mgr->EmitAudio("x", false), 0);
    EXPECT_EQ(SoundEngine::PlayingCount(), 0);
    // A second load while the first runs: the engine holds the bank already.
    bool repeated = false;
    mgr->LoadBankAsync("A", [&](bool aOk) { repeated = aOk; });
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(Warned("Repeat load bank A."));
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(playingInCallback, 3);
    EXPECT_GT(Level(Hear(0.2)), 0.1);
}

TEST_F(AudioTest, AFailedLoadKeepsTheBankLoadingAndItsQueueUntilALaterLoadSucceeds) {
    fs::rename(mFolder / "A.bank", mFolder / "A.saved");
    std::vector<bool> results;
    mgr->LoadBankAsync("A", [&](bool aOk) { results.push_back(aOk); });
    EXPECT_EQ(mgr->EmitAudio("steps", false), 0);
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(Warned("Load bank A err! ErrCode FileNotFound."));
    EXPECT_EQ(mgr->EmitAudio("steps", false), 0);  // still queues
    EXPECT_EQ(SoundEngine::PlayingCount(), 0);

    fs::rename(mFolder / "A.saved", mFolder / "A.bank");
    mgr->LoadBankAsync("A", [&](bool aOk) { results.push_back(aOk); });
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(results[1]);
    EXPECT_EQ(SoundEngine::PlayingCount(), 2);
}

TEST_F(AudioTest, ACompletionCallbackMayLoadUnloadAndEmitWhileOtherCompletionsArePending) {
    Strings steps;
    // A's callback unloads B (which may still be loading), emits, asks for A again (the engine holds
    // it) and loads B at once; B's own completion comes before or after, in any order.
    mgr->LoadBankAsync("A", [&](bool aOk) {
        steps.push_back(std::string("A:") + (aOk ? "ok" : "failed"));
        mgr->UnloadBank("B");
        steps.push_back("x:" + std::to_string(mgr->EmitAudio("x", false)));
        mgr->LoadBankAsync("A", [&](bool aAgain) { steps.push_back(std::string("again:") + (aAgain ? "ok" : "no")); });
        mgr->LoadBank("B", true, false);
    });
    bool bDone = false;
    mgr->LoadBankAsync("B", [&](bool) { bDone = true; });
    EXPECT_EQ(mgr->EmitAudio("steps", false), 0);  // queued on A
    ASSERT_TRUE(FramesUntil([&] { return steps.size() >= 3 && bDone; }));
    for (int i = 0; i < 5; ++i) Engine::FrameLoop::RunFrame(0.02);
    EXPECT_EQ(steps, (Strings{"A:ok", "x:0", "again:ok"}));
    EXPECT_TRUE(Warned("Repeat load bank A."));
    // B ends loaded by the callback's synchronous load, whatever its own completion said.
    EXPECT_EQ(mgr->EmitAudio("y", false), 0);
    EXPECT_GT(SoundEngine::PlayingCount(), 0);
}

TEST_F(AudioTest, TheSynchronousLoadOfABrokenBankWarnsAndDoesNotMarkItLoaded) {
    WriteText("A.bank", R"({"sounds": {"s": "a440.wav"}, "eve)");
    mgr->LoadBank("A", true, false);
    EXPECT_TRUE(Warned("Load bank A err! ErrCode InvalidFile."));
    EXPECT_EQ(mgr->EmitAudio("steps", false), 3);
    EXPECT_TRUE(Warned("Emit Audio steps err. Load Bank  first!"));
}

TEST_F(AudioTest, AnUnloadBeforeTheAsynchronousLoadCompletesWins) {
    std::vector<bool> results;
    mgr->LoadBankAsync("A", [&](bool aOk) { results.push_back(aOk); });
    mgr->UnloadBank("A");
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(mgr->EmitAudio("steps", false), 3);
    // A synchronous load while an asynchronous one runs plays at once.
    mgr->LoadBankAsync("A", nullptr);
    mgr->LoadBank("A", true, false);
    EXPECT_EQ(mgr->EmitAudio("steps", false), 0);
    EXPECT_EQ(SoundEngine::PlayingCount(), 1);
}

TEST_F(AudioTest, EmitAudioOnSeeksAndTheEngineCallsReturnItsCodes) {
    mgr->LoadBank("A", true, false);
    auto unit = std::make_shared<Engine::SceneObject>("unit");
    EXPECT_NE(mgr->EmitAudioOn("steps", &unit->GetTransform(), 0, false), 0u);
    EXPECT_NEAR(Frequency(Hear(0.3)), 440, 8);
    mgr->StopAllAudio(&unit->GetTransform());
    EXPECT_NE(mgr->EmitAudioOn("steps", &unit->GetTransform(), 0.6f, false), 0u);
    EXPECT_NEAR(Frequency(Hear(0.3)), 880, 8);
    mgr->StopAllAudio(&unit->GetTransform());
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    EXPECT_EQ(mgr->EmitAudioOn(" steps", &unit->GetTransform(), 0, false), 0u);  // not trimmed

    EXPECT_EQ(mgr->SetState("G", "S"), SoundResult::Success);
    EXPECT_EQ(mgr->SetState(7u, 8u), SoundResult::Success);
    EXPECT_EQ(mgr->SetSwitch("G", "S"), SoundResult::Success);
    EXPECT_EQ(mgr->SetRTPCValue("Loud", 9), SoundResult::Success);
    EXPECT_EQ(mgr->SetRTPCValue("Unknown", 9), SoundResult::InvalidParameter);
    EXPECT_EQ(mgr->GetRTPCDefaultValue("Loud"), 4);
    EXPECT_EQ(mgr->GetRTPCDefaultValue("Unknown"), 0);
}

TEST_F(AudioTest, OnDestoryWithSoundsAndALoadInFlightThenInitAgainIsClean) {
    mgr->LoadBank("B", true, false);
    EXPECT_EQ(mgr->EmitAudio("y", false), 0);
    Engine::FrameLoop::RunFrame(0.02);
    ASSERT_NE(Engine::SceneObject::Find("AudioManager"), nullptr);
    ASSERT_NE(Engine::SceneObject::Find(SoundEngine::RunnerObjectName), nullptr);
    // Completions are reported in a frame's late step, so with no frame between them the load is still
    // in flight when the engine stops, however fast the worker is.
    bool called = false;
    mgr->LoadBankAsync("A", [&](bool) { called = true; });

    mgr->OnDestory();
    EXPECT_FALSE(SoundEngine::IsInitialized());
    EXPECT_EQ(Engine::SceneObject::Find("AudioManager"), nullptr);
    EXPECT_EQ(Engine::SceneObject::Find(SoundEngine::RunnerObjectName), nullptr);
    EXPECT_FALSE(mApp->Get<Sound::SoundInitializer>()->Enabled());
    EXPECT_EQ(SoundEngine::DefaultListenerCount(), 0);

    mgr->Init();
    EXPECT_TRUE(SoundEngine::IsInitialized());
    usleep(100000);
    for (int i = 0; i < 10; ++i) Engine::FrameLoop::RunFrame(0.02);
    EXPECT_FALSE(called);
    EXPECT_EQ(SoundEngine::DefaultListenerCount(), 1);
    // The manager's states survive; the engine's banks do not, so a post finds nothing to play.
    EXPECT_EQ(mgr->EmitAudio("y", false), 0);
    EXPECT_TRUE(Warned("Emit Audio y Err. 0"));
    mgr->LoadBank("B", true, false);
    EXPECT_EQ(mgr->EmitAudio("y", false), 0);
    EXPECT_GT(Level(Hear(0.2)), 0.1);
}

TEST_F(AudioTest, InitWithoutAnInitializerWarnsAndMakesNoListener) {
    auto other = std::make_shared<AudioMgr>();
    AudioMgr::SetAppObjectSource([] { return std::make_shared<Engine::SceneObject>("bare"); });
    other->Init();
    EXPECT_TRUE(Warned("not found AudioInitializer"));
}

}  // namespace

}  // namespace Quorvalin::Game::Shared::Testing
