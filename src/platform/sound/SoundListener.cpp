/*
 * Ties default-listener registration to the enabled state, so disabling the component withdraws
 * it.
 */
#include "platform/sound/SoundListener.h"

#include "platform/sound/SoundEngine.h"

namespace Sound {

void SoundListener::OnEnabled() { SoundEngine::AddDefaultListener(*this); }

void SoundListener::OnDisabled() { SoundEngine::RemoveDefaultListener(*this); }

}  // namespace Sound
