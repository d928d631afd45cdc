/*
 * Applies the component's settings to the sound engine when enabled, then starts it; a failed
 * start is logged as a warning and not raised.
 */
#include "platform/sound/SoundInitializer.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/sound/SoundEngine.h"

namespace Sound {

SoundOutput SoundInitializer::DefaultOutput = SoundOutput::Device;

void SoundInitializer::OnEnabled() {
    // The path goes in before Init, and an empty one leaves the engine's own setting alone.
    if (!BankPath.empty()) SoundEngine::BankPath(BankPath);
    const SoundOutput output = Output == SoundOutput::Device ? DefaultOutput : Output;
    if (const SoundResult result = SoundEngine::Init(output, SampleRate); result != SoundResult::Success)
        Engine::EngineLog::Warning("Sound engine did not start: " + SoundEngine::ResultName(result));
}

void SoundInitializer::OnDestroyed() { SoundEngine::Term(); }

}  // namespace Sound
