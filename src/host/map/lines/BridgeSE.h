#pragma once

#include "base/Vector2.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Tools::SceneEditor {

/// Marks a bridge in an edited scene: the grid cells of its two ends (whole numbers). No behaviour.
class BridgeSE : public Engine::Component {
public:
    Engine::Vector2 StartPos;
    Engine::Vector2 EndPos;
};

}  // namespace Quorvalin::Tools::SceneEditor
