#pragma once

#include <string>
#include <vector>

#include "platform/engine/render/FilterMode.h"

/// Settings of the screen grab, edited with the pipeline asset.
struct Setting {
    /// Global shader property name of the grabbed texture.
    std::string textureName = "_ScreenGrabTexture";
    /// Shader pass tags copied into the pass; not used for drawing.
    std::vector<std::string> shaderTagIdList = {"UniversalForward", "SRPDefaultUnlit"};
    /// Size of the grabbed texture relative to the camera target (truncated).
    float sampleDown = 0.5f;
    Engine::FilterMode filterMode = Engine::FilterMode::Point;
};
