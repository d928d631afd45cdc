#pragma once

#include "platform/engine/scene/Component.h"

namespace Sound {

/// The ears of the sound engine: while live it is a default listener, and spatial voices are
/// heard from its object's position. Main thread only.
class SoundListener : public Engine::Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Sound
