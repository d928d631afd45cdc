#include "host/map/lines/SlgMarchLineRenderFeature.h"

#include "host/map/lines/MarchLineMgr.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {
namespace {

std::function<MarchLineMgr*()>& Source() {
    static std::function<MarchLineMgr*()> source;
    return source;
}

}  // namespace

SlgMarchLineRenderPass::SlgMarchLineRenderPass(Engine::RenderPassEvent aEvent) { Event(aEvent); }

void SlgMarchLineRenderPass::SetSource(std::function<MarchLineMgr*()> aSource) { Source() = std::move(aSource); }

void SlgMarchLineRenderPass::Execute(Engine::RenderContext& aContext) {
    const auto& source = Source();
    MarchLineMgr* lines = source ? source() : nullptr;
    if (!lines || &aContext.GetCamera() != Engine::Camera::Main()) return;
    auto cmd = Engine::CommandBufferPool::Get("MarchLineRenderPass");
    lines->Draw(cmd.get());
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void SlgMarchLineRenderFeature::Create() { pass = std::make_shared<SlgMarchLineRenderPass>(PassEvent); }

void SlgMarchLineRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (pass) aContext.EnqueuePass(pass);
}

}  // namespace Quorvalin::SlgTerrain
