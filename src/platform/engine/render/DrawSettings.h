#pragma once

#include <string>
#include <vector>

namespace Engine {

/// Which shader passes RenderContext::DrawRenderers draws, and in what order.
struct DrawSettings {
    /// Values of the passes' "LightMode" tag to draw; a pass without the tag counts as
    /// "SRPDefaultUnlit". Every matching pass of a material is drawn, in the shader's order.
    std::vector<std::string> passTags;
    /// True: sorting layer, sorting order, queue, then back to front (transparent objects).
    /// False: queue, then front to back (opaque objects).
    bool transparentSort = false;
};

}  // namespace Engine
