#pragma once
// A sound manager of its own over the real engine on the Capture output, with the application's
// object carrying the sound initializer, and the warnings it logs.

#include <mutex>

#include "SoundFixture.h"
#include "host/core/log/Log.h"
#include "host/presentation/AudioMgr.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Application.h"
#include "platform/sound/SoundInitializer.h"

namespace Quorvalin::Game::Shared::Testing {

using namespace Sound::Testing;
using Sound::SoundResult;

class AudioTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        Sound::SoundEngine::Term();  // Init below starts it through the initializer
        Engine::Application::DataPath(mFolder.string());
        Framework::Log::ResetSettings();
        Framework::Log::OutputToConsole(true);
        Engine::EngineLog::MessageLogged.Add(
            Engine::Delegate<void(std::string, std::string, Engine::LogType)>::Bind(this, &AudioTest::Capture));
        mApp = std::make_shared<Engine::SceneObject>("App");
        auto initializer = std::make_shared<Sound::SoundInitializer>();
        initializer->Output = Sound::SoundOutput::Capture;
        initializer->Enabled(false);
        mApp->AddComponentInstance(initializer);
        AudioMgr::SetAppObjectSource([this] { return mApp; });
        WriteSound(mFolder / "a440.wav", {{440, 2}});
        WriteSound(mFolder / "a660.wav", {{660, 2}});
        WriteSound(mFolder / "steps.wav", {{440, 1}, {880, 1}});
        // Banks A and B both hold x (440 Hz in A, 660 Hz in B); A holds the two-part sound "steps".
        WriteText("A.bank", R"({"sounds": {"s": "a440.wav", "t": "steps.wav"},
                                "parameters": {"Loud": {"min": 0, "max": 10, "default": 4}},
                                "events": {"x": {"sound": "s"}, "steps": {"sound": "t"}}})");
        WriteText("B.bank", R"({"sounds": {"s": "a660.wav"}, "events": {"x": {"sound": "s"}, "y": {"sound": "s"}}})");
        WriteText("SoundbanksInfo.data", "A;x,steps\nB;x,y\r\nC;z\n");
        mgr = std::make_shared<AudioMgr>();
        mgr->Init();
        mgr->InitBankInfo(mFolder.string());
    }

    void TearDown() override {
        mgr.reset();
        AudioMgr::SetAppObjectSource(nullptr);
        Engine::EngineLog::MessageLogged.Clear();
        Framework::Log::OutputToConsole(true);
        mApp.reset();
        SoundTest::TearDown();
    }

    void Capture(std::string aText, std::string, Engine::LogType aType) {
        if (aType != Engine::LogType::Warning) return;
        std::lock_guard guard(mLock);
        mWarnings.push_back(aText);
    }

    /// True when a warning logged since the last call holds `aText`; forgets the warnings.
    bool Warned(const std::string& aText) {
        std::lock_guard guard(mLock);
        bool found = false;
        for (const auto& w : mWarnings) found = found || w.find(aText) != std::string::npos;
        mWarnings.clear();
        return found;
    }

    std::shared_ptr<Engine::SceneObject> mApp;
    std::shared_ptr<AudioMgr> mgr;
    std::mutex mLock;
    std::vector<std::string> mWarnings;
};

}  // namespace Quorvalin::Game::Shared::Testing
