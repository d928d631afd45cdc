/*
 * Feeds the engine unscaled frame time, so time scaling does not stretch updates.
 */
#include "platform/sound/SoundEngineRunner.h"

#include "platform/engine/time/Time.h"
#include "platform/sound/SoundEngine.h"

namespace Sound {

void SoundEngineRunner::OnLateFrame() { SoundEngine::Update(Engine::Time::UnscaledDeltaTime()); }

}  // namespace Sound
