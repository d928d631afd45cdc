#pragma once

#include "base/Color.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Game::NationalWar {

/// Outlines one national-war tile: on its first frame its object gets the tile mesh drawn with the
/// border-stroke shader in these colours.
class NationalWarHighlightGrid : public Engine::Component {
public:
    Engine::Color fillColor{1, 1, 1, 0.5f};
    Engine::Color strokeColor{1, 1, 1, 1};
    /// Stroke width, in uv units from the outline.
    float size = 0.05f;
    /// Falloff power of the stroke.
    float strength = 1;

protected:
    void OnFirstFrame() override;
};

}  // namespace Quorvalin::Game::NationalWar
