/*
 * Plays generated tones through the sound engine and judges the outcome by the level and frequency
 * of the samples it captures. A typical test loads the bank written by the fixture, posts an
 * event, takes samples with Hear and measures them. The engine is static, so voices, parameters
 * and states last from one step of a test to the next, and a test stops old voices before it
 * measures a new tone. Hear moves the sound on, while running frames delivers load completions and
 * drops voices that have ended.
 */
#include <atomic>
#include <mutex>

#include "SoundFixture.h"
#include "platform/engine/scene/SceneObject.h"

namespace Sound::Testing {

namespace {

/// One bank "Main": a 440 Hz and a 660 Hz sound, a sound whose second half is 880 Hz, a parameter
/// "Loudness" from 0 to 100 and one "Speed" from 0 to 1, and events over them.
class SoundEngineTest : public SoundTest {
protected:
    // The base set-up runs before the files are written into mFolder. Tones are pairs of hertz and
    // seconds, so "steps" is 440 Hz for one second and then 880 Hz for another.
    void SetUp() override {
        SoundTest::SetUp();
        WriteSound(mFolder / "a440.wav", {{440, 2}});
        WriteSound(mFolder / "a660.ogg", {{660, 2}}, true);
        WriteSound(mFolder / "steps.wav", {{440, 1}, {880, 1}});
        // The curves map a parameter to a factor: Loudness 50 gives a volume of 0.5, and Speed 1
        // gives a pitch of 1.5. "Play_Surface" has a default for objects without a switch, while
        // "Play_Music" has none.
        WriteText("Main.bank", R"({
            "sounds": {"a440": "a440.wav", "a660": "a660.ogg", "steps": "steps.wav"},
            "parameters": {"Loudness": {"min": 0, "max": 100, "default": 100},
                           "Speed": {"min": 0, "max": 1, "default": 0}},
            "events": {
                "Play_A": {"sound": "a440"},
                "Play_Octave": {"sound": "a440", "pitch": 2},
                "Play_Steps": {"sound": "steps"},
                "Play_Loud": {"sound": "a440", "volumeCurve": {"parameter": "Loudness", "points": [[0, 0], [100, 1]]}},
                "Play_Fast": {"sound": "a440", "pitchCurve": {"parameter": "Speed", "points": [[0, 1], [1, 1.5]]}},
                "Play_Surface": {"switch": {"group": "Surface", "default": "Grass",
                                            "sounds": {"Grass": "a440", "Stone": "a660"}}},
                "Play_Music": {"state": {"group": "Daytime", "sounds": {"Day": "a440", "Night": "a660"}}}
            }})");
    }
};

TEST_F(SoundEngineTest, AnEventIsSilentBeforeItsBankLoadsAndPlaysItsSoundAfter) {
    // 0 is the id that stands for no voice; a posted event that plays returns another number.
    EXPECT_EQ(SoundEngine::PostEvent("Play_A", nullptr), 0u);
    EXPECT_LT(Level(Hear(0.1)), 1e-6);

    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    // A second load is refused with its own code, and the bank goes on working, as the event below
    // shows.
    EXPECT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::BankAlreadyLoaded);
    const uint32_t id = SoundEngine::PostEvent("Play_A", nullptr);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(SoundEngine::IsPlaying(id));
    const auto samples = Hear(0.5);
    EXPECT_GT(Level(samples), 0.1);
    EXPECT_NEAR(Frequency(samples), 440, 5);
    // Ids of names are what the names are, whatever their case.
    EXPECT_NE(SoundEngine::PostEvent(SoundEngine::GetIdFromString("play_a"), nullptr), 0u);
}

TEST_F(SoundEngineTest, PitchAndParametersDriveFrequencyAndLevel) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    // Pitch 2 doubles 440 Hz to 880 Hz.
    ASSERT_NE(SoundEngine::PostEvent("Play_Octave", nullptr), 0u);
    EXPECT_NEAR(Frequency(Hear(0.5)), 880, 8);
    // A voice left running would mix into the next measurement.
    SoundEngine::StopAll();

    ASSERT_NE(SoundEngine::PostEvent("Play_Loud", nullptr), 0u);
    // Measured at the default of 100, where the curve gives full volume. Later levels are compared
    // with this one, so the test does not depend on the absolute loudness.
    const double full = Level(Hear(0.2));
    ASSERT_EQ(SoundEngine::SetParameter("Loudness", 50), SoundResult::Success);
    Hear(0.05);  // the mixer fades to the new gain
    EXPECT_NEAR(Level(Hear(0.2)) / full, 0.5, 0.03);
    // A value out of range is accepted and limited, so the level returns to full and does not rise
    // above it.
    ASSERT_EQ(SoundEngine::SetParameter("Loudness", 500), SoundResult::Success);  // clamped to 100
    Hear(0.05);
    EXPECT_NEAR(Level(Hear(0.2)) / full, 1.0, 0.03);
    SoundEngine::StopAll();

    ASSERT_NE(SoundEngine::PostEvent("Play_Fast", nullptr), 0u);
    // Speed starts at its default of 0, where the curve gives a pitch of 1.
    EXPECT_NEAR(Frequency(Hear(0.3)), 440, 5);
    ASSERT_EQ(SoundEngine::SetParameter(SoundEngine::GetIdFromString("Speed"), 1), SoundResult::Success);
    Hear(0.05);  // the mixer glides to the new pitch
    // 440 Hz times 1.5.
    EXPECT_NEAR(Frequency(Hear(0.3)), 660, 8);

    float value = -1;
    EXPECT_EQ(SoundEngine::GetParameter("Loudness", ParameterValueKind::Default, value), SoundResult::Success);
    EXPECT_EQ(value, 100);
    // Speed has a default of 0, so the 1 read here is the value set above.
    EXPECT_EQ(SoundEngine::GetParameter("Speed", ParameterValueKind::Global, value), SoundResult::Success);
    EXPECT_EQ(value, 1);
    // An unknown name gives different codes when read and when set.
    EXPECT_EQ(SoundEngine::GetParameter("Nothing", ParameterValueKind::Default, value), SoundResult::IdNotFound);
    EXPECT_EQ(SoundEngine::SetParameter("Nothing", 1), SoundResult::InvalidParameter);
}

// A switch belongs to one object, whereas a state holds for the whole engine and needs no object.
TEST_F(SoundEngineTest, SwitchesOfTheObjectAndGlobalStatesChooseTheSound) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    auto stone = std::make_shared<Engine::SceneObject>("stone");
    auto grass = std::make_shared<Engine::SceneObject>("grass");
    ASSERT_EQ(SoundEngine::SetSwitch("Surface", "Stone", stone.get()), SoundResult::Success);

    struct Case {
        const char* what;
        // A function and not a ready id, because the two state cases change the same state. Each
        // has to set it just before its own event is posted.
        std::function<uint32_t()> post;
        double hertz;
    };
    const Case cases[] = {
        {"switch set on the object", [&] { return SoundEngine::PostEvent("Play_Surface", stone.get()); }, 660},
        {"switch of another object: the default", [&] { return SoundEngine::PostEvent("Play_Surface", grass.get()); },
         440},
        {"state Night",
         [] {
             SoundEngine::SetState("Daytime", "Night");
             return SoundEngine::PostEvent("Play_Music", nullptr);
         },
         660},
        {"state Day, by ids",
         [] {
             SoundEngine::SetState(SoundEngine::GetIdFromString("Daytime"), SoundEngine::GetIdFromString("Day"));
             return SoundEngine::PostEvent("Play_Music", nullptr);
         },
         440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.post(), 0u);
        EXPECT_NEAR(Frequency(Hear(0.5)), c.hertz, 8);
        // Ends the tone so that the next case is heard alone.
        SoundEngine::StopAll();
    }
    // A state group without a value and without a default plays nothing.
    SoundEngine::SetState("Daytime", "Dusk");
    // "Dusk" is not among the sounds of "Play_Music", and there is no default to fall back on.
    EXPECT_EQ(SoundEngine::PostEvent("Play_Music", nullptr), 0u);
}

TEST_F(SoundEngineTest, SeekingMovesTheVoiceToAFractionOfItsSound) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    auto object = std::make_shared<Engine::SceneObject>("o");
    const uint32_t id = SoundEngine::PostEvent("Play_Steps", object.get());
    ASSERT_NE(id, 0u);
    EXPECT_NEAR(Frequency(Hear(0.3)), 440, 8);
    // 0.6 of two seconds is 1.2 s, inside the 880 Hz half. Passing the id aims the seek at this
    // voice.
    ASSERT_EQ(SoundEngine::SeekOnEvent("Play_Steps", object.get(), 0.6f, false, id), SoundResult::Success);
    EXPECT_NEAR(Frequency(Hear(0.3)), 880, 8);
    // The voice was posted on an object, so a seek without that object finds nothing. A fraction
    // above 1 is refused as a bad argument.
    EXPECT_EQ(SoundEngine::SeekOnEvent("Play_Steps", nullptr, 0.5f), SoundResult::IdNotFound);
    EXPECT_EQ(SoundEngine::SeekOnEvent("Play_Steps", object.get(), 1.5f), SoundResult::InvalidParameter);
    // The rest of the sound, then silence: the voice ends by itself.
    Hear(0.5);
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    // The samples have run out already; the frame gives the engine a step in which to drop the
    // ended voice before the checks.
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_FALSE(SoundEngine::IsPlaying(id));
    EXPECT_EQ(SoundEngine::PlayingCount(), 0);
}

// The two objects play different tones, so the frequency tells which voice is left.
TEST_F(SoundEngineTest, StoppingByObjectSilencesOnlyThatObject) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    auto a = std::make_shared<Engine::SceneObject>("a");
    auto b = std::make_shared<Engine::SceneObject>("b");
    ASSERT_NE(SoundEngine::PostEvent("Play_A", a.get()), 0u);
    const uint32_t onB = SoundEngine::PostEvent("Play_Octave", b.get());
    ASSERT_NE(onB, 0u);
    SoundEngine::StopAll(a.get());
    // Only the voice on b remains: 440 Hz at pitch 2.
    EXPECT_NEAR(Frequency(Hear(0.3)), 880, 8);
    SoundEngine::StopPlayingID(onB);
    EXPECT_LT(Level(Hear(0.1)), 1e-6);

    // A destroyed object's voices end in the next step.
    ASSERT_NE(SoundEngine::PostEvent("Play_A", a.get()), 0u);
    a->DestroyImmediate();
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_EQ(SoundEngine::PlayingCount(), 0);
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    // The pointer still holds the object, but once destroyed it can no longer carry a sound.
    EXPECT_EQ(SoundEngine::PostEvent("Play_A", a.get()), 0u);
}

TEST_F(SoundEngineTest, AnAsynchronousLoadCompletesInTheLateStepAndAnUnloadSilencesTheBank) {
    std::vector<SoundResult> results;
    // Success here means only that the load has begun; its outcome comes through the callback.
    ASSERT_EQ(SoundEngine::LoadBankAsync("Main", [&](SoundResult r) { results.push_back(r); }), SoundResult::Success);
    // A bank is held from the moment its load is requested but loaded only on completion. Until
    // then events are silent, and a second request is refused.
    EXPECT_TRUE(SoundEngine::IsBankHeld("Main"));
    EXPECT_FALSE(SoundEngine::IsBankLoaded("Main"));
    EXPECT_EQ(SoundEngine::LoadBankAsync("Main", nullptr), SoundResult::BankAlreadyLoaded);
    EXPECT_EQ(SoundEngine::PostEvent("Play_A", nullptr), 0u);
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<SoundResult>{SoundResult::Success});
    EXPECT_TRUE(SoundEngine::IsBankLoaded("Main"));

    SoundEngine::SetState("Daytime", "Night");  // the Ogg sound, decoded on the worker
    ASSERT_NE(SoundEngine::PostEvent("Play_Music", nullptr), 0u);
    EXPECT_NEAR(Frequency(Hear(0.5)), 660, 8);
    EXPECT_EQ(SoundEngine::UnloadBank("Main"), SoundResult::Success);
    // No frame has run since the unload, so the voices are stopped within the call itself.
    EXPECT_EQ(SoundEngine::PlayingCount(), 0);
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    EXPECT_EQ(SoundEngine::UnloadBank("Main"), SoundResult::BankNotLoaded);

    // Unloaded while loading: the completion says so and the bank stays out.
    results.clear();
    ASSERT_EQ(SoundEngine::LoadBankAsync("Main", [&](SoundResult r) { results.push_back(r); }), SoundResult::Success);
    SoundEngine::UnloadBank("Main");
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    // A cancelled load still reports to its caller, and does so once.
    EXPECT_EQ(results, std::vector<SoundResult>{SoundResult::Cancelled});
    EXPECT_FALSE(SoundEngine::IsBankHeld("Main"));
}

// The bank is loaded with decoding off, unlike in the other tests, so the Ogg sound has to be
// decoded for its first voice.
TEST_F(SoundEngineTest, ACompressedSoundLoadedWithoutDecodingDecodesWhenItFirstPlays) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", false, false), SoundResult::Success);
    SoundEngine::SetState("Daytime", "Night");
    ASSERT_NE(SoundEngine::PostEvent("Play_Music", nullptr), 0u);
    EXPECT_NEAR(Frequency(Hear(0.5)), 660, 8);
}

// Runs each faulty bank through both ways of loading, and checks the result code, the warning and
// that nothing stays held.
TEST_F(SoundEngineTest, CutOrCorruptBanksAndSoundsGiveAResultCodeAndNameTheSoundFile) {
    std::vector<char> wav;
    {
        std::ifstream in(mFolder / "a440.wav", std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto writeBytes = [&](const std::string& aName, size_t aCount) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a bank refers to it.
        std::ofstream(mFolder / aName, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(aCount));
    };
    // Shorter than the usual 44-byte WAV header, so the file breaks off inside it.
    writeBytes("header.wav", 30);
    WriteText("noise.wav", std::string(4000, '\x5a'));
    struct Case {
        const char* bank;
        std::string text;
        SoundResult expected;
        std::string named = "";  // the sound file that a warning names
    };
    // "CutJson" to "WrongType" fail in the bank text, the next three in a sound file, and the
    // others in paths, references or ranges. Only a fault in a sound file has a name to look for
    // in the warning.
    const Case cases[] = {
        {"Missing", "", SoundResult::FileNotFound},
        {"CutJson", R"({"sounds": {"a": "a440.wav"}, "ev)", SoundResult::InvalidFile},
        {"NotAnObject", R"([1, 2])", SoundResult::InvalidFile},
        {"WrongType", R"({"sounds": {"a": 5}})", SoundResult::InvalidFile},
        {"CutHeader", R"({"sounds": {"a": "header.wav"}})", SoundResult::InvalidFile, "header.wav"},
        {"Noise", R"({"sounds": {"a": "noise.wav"}})", SoundResult::InvalidFile, "noise.wav"},
        {"NoSoundFile", R"({"sounds": {"a": "absent.wav"}})", SoundResult::FileNotFound, "absent.wav"},
        {"OutsideFolder", R"({"sounds": {"a": "../a440.wav"}})", SoundResult::InvalidFile},
        {"UnknownSound", R"({"sounds": {}, "events": {"E": {"sound": "a"}}})", SoundResult::InvalidFile},
        {"BadRange", R"({"parameters": {"P": {"min": 5, "max": 1}}})", SoundResult::InvalidFile},
        {"../Main", "", SoundResult::InvalidParameter},
    };
    // Warnings of the synchronous loads; the asynchronous ones log from the loading thread.
    std::mutex lock;
    std::vector<std::string> warnings;
    // Kept as an object because the same delegate is needed again to remove it.
    const Engine::Delegate<void(std::string, std::string, Engine::LogType)> capture(
        [&](std::string aText, std::string, Engine::LogType aType) {
            std::lock_guard guard(lock);
            if (aType == Engine::LogType::Warning) warnings.push_back(aText);
        });
    // Removes the handler on every way out, including the early return of a failed ASSERT. The
    // handler refers to the local lock and list, so it must be gone before they are. Being
    // declared after them, this object is destroyed first.
    struct Listening {
        const Engine::Delegate<void(std::string, std::string, Engine::LogType)>& handler;
        ~Listening() { Engine::EngineLog::MessageLogged.Remove(handler); }
    } listening{capture};
    Engine::EngineLog::MessageLogged.Add(capture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        if (!c.text.empty()) WriteText(std::string(c.bank) + ".bank", c.text);
        {
            // The asynchronous load of the case before may have logged too, so the list is emptied
            // for each case.
            std::lock_guard guard(lock);
            warnings.clear();
        }
        EXPECT_EQ(SoundEngine::LoadBank(c.bank, true, false), c.expected);
        EXPECT_FALSE(SoundEngine::IsBankHeld(c.bank));
        if (!c.named.empty()) {
            std::lock_guard guard(lock);
            // Exactly one warning, which names both the bank and the sound file.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(std::string("sound bank ") + c.bank), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        }
        std::vector<SoundResult> results;
        // A bad bank name is refused by the call itself, so the asynchronous half below, which
        // expects the load to begin, does not apply.
        if (c.expected == SoundResult::InvalidParameter) continue;
        // The same fault again: starting the load succeeds, and the error arrives in the
        // completion.
        ASSERT_EQ(SoundEngine::LoadBankAsync(c.bank, [&](SoundResult r) { results.push_back(r); }),
                  SoundResult::Success);
        ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<SoundResult>{c.expected});
        EXPECT_FALSE(SoundEngine::IsBankHeld(c.bank));
    }
}

TEST_F(SoundEngineTest, TermWithVoicesAndALoadInFlightThenInitAgainIsClean) {
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    ASSERT_NE(SoundEngine::PostEvent("Play_A", nullptr), 0u);
    // Counts completions; it stays 0 if the load cut off by Term never reports.
    std::atomic<int> calls = 0;
    WriteText("Other.bank", R"({"sounds": {"s": "steps.wav"}, "events": {"Play_S": {"sound": "s"}}})");
    ASSERT_EQ(SoundEngine::LoadBankAsync("Other", [&](SoundResult) { ++calls; }), SoundResult::Success);
    // Ends the engine while a voice is playing and a load is under way.
    SoundEngine::Term();
    EXPECT_FALSE(SoundEngine::IsInitialized());
    EXPECT_EQ(SoundEngine::PostEvent("Play_A", nullptr), 0u);

    ASSERT_EQ(SoundEngine::Init(SoundOutput::Capture, kRate), SoundResult::Success);
    // Banks do not survive the restart.
    EXPECT_FALSE(SoundEngine::IsBankHeld("Main"));
    // Leaves the loading thread time to finish, and the frames after it would deliver a late
    // completion if one were still waiting.
    usleep(100000);
    for (int i = 0; i < 10; ++i) Engine::FrameLoop::RunFrame(0.02);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(SoundEngine::IsBankHeld("Other"));
    EXPECT_LT(Level(Hear(0.1)), 1e-6);
    // A completion that ends the engine stops the completions after it.
    const auto endEngine = [&](SoundResult) {
        ++calls;
        SoundEngine::Term();
    };
    ASSERT_EQ(SoundEngine::LoadBankAsync("Main", endEngine), SoundResult::Success);
    ASSERT_EQ(SoundEngine::LoadBankAsync("Other", endEngine), SoundResult::Success);
    // Gives both loads time to finish, so that both completions can be waiting when the next frame
    // runs.
    usleep(200000);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    // One more frame gives the second completion a chance to show up, yet the count stays at 1.
    Engine::FrameLoop::RunFrame(0.02);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundEngineTest, TheRunnerObjectStepsTheEngineAndTheSilentOutputPlaysSoundsToTheirEnd) {
    Engine::FrameLoop::RunFrame(0.02);
    // The object that steps the engine from the frame loop can be found by its name once a frame
    // has run.
    EXPECT_NE(Engine::SceneObject::Find(SoundEngine::RunnerObjectName), nullptr);
    SoundEngine::Term();
    ASSERT_EQ(SoundEngine::Init(SoundOutput::Silent, kRate), SoundResult::Success);
    EXPECT_EQ(SoundEngine::Output(), SoundOutput::Silent);
    // The silent output hands out no samples, so progress can be followed only through IsPlaying.
    EXPECT_TRUE(SoundEngine::RenderSamples(100).empty());
    ASSERT_EQ(SoundEngine::LoadBank("Main", true, false), SoundResult::Success);
    const uint32_t id = SoundEngine::PostEvent("Play_Steps", nullptr);  // two seconds
    // Fifty frames of 0.02 s make one second, half of the sound.
    for (int i = 0; i < 50; ++i) Engine::FrameLoop::RunFrame(0.02);
    EXPECT_TRUE(SoundEngine::IsPlaying(id));
    // Sixty more bring the total to 2.2 s, past the end at 2 s.
    for (int i = 0; i < 60; ++i) Engine::FrameLoop::RunFrame(0.02);
    EXPECT_FALSE(SoundEngine::IsPlaying(id));
}

}  // namespace

}  // namespace Sound::Testing
