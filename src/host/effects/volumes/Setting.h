#pragma once

#include "base/Color.h"
#include "platform/engine/render/FogMode.h"

namespace Quorvalin::Public {

/// One set of scene fog values, as the render settings hold them.
struct Setting {
    bool fog = false;
    Engine::Color fogColor;
    float fogDensity = 0;
    Engine::FogMode fogMode = Engine::FogMode::Linear;
    float fogStartDistance = 0;
    float fogEndDistance = 0;

    /// Reads all six values from the render settings.
    void Collect();
    /// Writes all six values into the render settings.
    void Apply() const;
    /// Adds `other`'s colour, density, start and end distance times `weight` to these.
    void MixValue(const Setting& other, float weight);
    /// Writes colour, density, start and end divided by `weight` into the render settings; the fog
    /// switch and mode stay as they are. A weight of 0 or less (or not a number) writes nothing.
    void ApplyValue(float weight) const;
};

}  // namespace Quorvalin::Public
