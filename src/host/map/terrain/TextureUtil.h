#pragma once

#include <memory>
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {

class TextureUtil {
public:
    /// Unbinds it when active, frees its GPU memory and destroys it.
    static void DestroyRenderTexture(const std::shared_ptr<Engine::RenderTexture>& rt);
    static void DestroyTexture2D(const std::shared_ptr<Engine::Texture2D>& tex);
};

}  // namespace Quorvalin::SlgTerrain
