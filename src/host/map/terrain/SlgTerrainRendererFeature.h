#pragma once

#include <memory>

#include "platform/engine/render/RenderPassEvent.h"
#include "platform/engine/render/RendererFeature.h"

namespace Quorvalin::SlgTerrain {

class SlgTerrainRenderPass;

/// Adds the terrain pass to every camera; it draws for the main camera only.
class SlgTerrainRendererFeature : public Engine::RendererFeature {
public:
    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;

    /// Default 300, after the opaque objects.
    Engine::RenderPassEvent PassEvent = Engine::RenderPassEvent::AfterOpaques;

private:
    std::shared_ptr<SlgTerrainRenderPass> pass;
};

}  // namespace Quorvalin::SlgTerrain
