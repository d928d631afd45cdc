#pragma once

#include <memory>

#include "base/Markers.h"
#include "host/map/terrain/MapDrawPass.h"
#include "platform/engine/render/RendererFeature.h"

namespace Quorvalin::SlgTerrain {

/// Draws the march lines of `TerrainMgr.instance`, while it is enabled, into the main camera at its event.
class SlgMarchLineRenderPass : public MapDrawPass {
public:
    explicit SlgMarchLineRenderPass(Engine::RenderPassEvent aEvent = Engine::RenderPassEvent::AfterOpaques);

private:
    bool DrawsInto(const Engine::Camera& aCamera) const override;
    void Record(Engine::CommandBuffer& aCmd) override;
};

/// The render-pipeline feature of the march lines: one pass, after the opaque geometry by default.
class SlgMarchLineRenderFeature : public Engine::RendererFeature {
public:
    std::shared_ptr<SlgMarchLineRenderPass> pass;
    Engine::RenderPassEvent PassEvent = Engine::RenderPassEvent::AfterOpaques;

    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;
};

}  // namespace Quorvalin::SlgTerrain
