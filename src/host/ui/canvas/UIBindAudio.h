#pragma once

#include <memory>
#include <vector>

#include "host/ui/canvas/UIAudio.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::UI {

/// The sounds of a screen's controls, authored on templates.
class UIBindAudio : public Engine::Component {
public:
    std::vector<std::shared_ptr<UIAudio>> Audios;
};

}  // namespace Quorvalin::Framework::UI
