#pragma once

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/sound/SoundOutput.h"

namespace Sound {

/// Starts the sound engine when it turns live, with the settings below, and ends it when it is
/// destroyed. Put one on a scene object that lives as long as the game. Main thread only.
class SoundInitializer : public Engine::Component {
public:
    /// Where samples go. Default Device.
    SoundOutput Output = SoundOutput::Device;
    /// Frames per second; 0 (default) means 48000.
    int SampleRate = 0;
    /// Folder of the bank files, given to SoundEngine::BankPath when not empty. Default empty.
    std::string BankPath;

    /// The output that an initializer of a scene uses when its Output is Device; the host sets
    /// Silent for runs without a display. Default Device.
    static SoundOutput DefaultOutput;

protected:
    void OnEnabled() override;
    void OnDestroyed() override;
};

}  // namespace Sound
