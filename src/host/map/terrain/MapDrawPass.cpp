/*
 * Runs one pass for one camera: DrawsInto decides, Record fills the pass's own buffer, and the
 * context is handed it to execute.
 */
#include "host/map/terrain/MapDrawPass.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

MapDrawPass::MapDrawPass(std::string aBufferName, Engine::RenderPassEvent aEvent)
    : mCmd(std::make_shared<Engine::CommandBuffer>(std::move(aBufferName))) {
    Event(aEvent);
}

bool MapDrawPass::IsMainCamera(const Engine::Camera& aCamera) { return &aCamera == Engine::Camera::Main(); }

void MapDrawPass::Execute(Engine::RenderContext& aContext) {
    if (!DrawsInto(aContext.GetCamera())) return;
    Record(*mCmd);
    aContext.ExecuteCommandBuffer(*mCmd);
    // Emptied once handed over, so the next Record starts without old commands.
    mCmd->Clear();
}

}  // namespace Quorvalin::SlgTerrain
