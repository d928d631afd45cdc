#pragma once

#include <memory>

#include "base/Markers.h"
#include "host/map/terrain/MapDrawPass.h"
#include "platform/engine/render/RendererFeature.h"

namespace Quorvalin::RoadRender {

/// Draws `RoadRenderMgr::instance` into every camera at its event.
class RoadRenderObj : public SlgTerrain::MapDrawPass {
public:
    explicit RoadRenderObj(Engine::RenderPassEvent aEvent = Engine::RenderPassEvent::AfterOpaques);

private:
    bool DrawsInto(const Engine::Camera& aCamera) const override;
    void Record(Engine::CommandBuffer& aCmd) override;
};

/// The render-pipeline feature of the roads: one pass, after the opaque geometry by default.
class RoadRenderObjFeature : public Engine::RendererFeature {
public:
    std::shared_ptr<RoadRenderObj> m_ScriptablePass;
    Engine::RenderPassEvent mEvent = Engine::RenderPassEvent::AfterOpaques;

    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;
};

}  // namespace Quorvalin::RoadRender
