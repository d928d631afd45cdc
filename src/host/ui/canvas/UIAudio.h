/*
 * Pairs one scene object with a press sound and an up sound, each a path with its own switch; by
 * default only the press sound is switched on.
 */
#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::UI {

/// The sounds of one control, authored on templates.
class UIAudio : public Engine::Object {
public:
    UIAudio() = default;
    explicit UIAudio(const std::shared_ptr<Engine::SceneObject>& aObj) : Obj(aObj) {}

    std::shared_ptr<Engine::SceneObject> Obj;
    bool playPressAudio = true;
    std::string pressAudioPath;
    bool playUpAudio = false;
    std::string upAudioPath;
};

}  // namespace Quorvalin::Framework::UI
