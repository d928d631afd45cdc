#pragma once

#include "platform/engine/scene/Component.h"

namespace Sound {

/// Runs SoundEngine::Update in each late frame step; SoundEngine::Init puts it on its own object.
class QV_NO_SCRIPT SoundEngineRunner : public Engine::Component {
protected:
    void OnLateFrame() override;
};

}  // namespace Sound
