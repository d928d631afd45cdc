/*
 * Creates the scene object pass and enqueues it for the renderer.
 */
#include "host/map/scene/SceneObj2DRenderFeature.h"

#include "host/map/scene/SceneObj2DRenderPass.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

void SceneObj2DRenderFeature::Create() { pass = std::make_shared<SceneObj2DRenderPass>(PassEvent); }

void SceneObj2DRenderFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    // Builds the pass on demand, so enqueuing works without an earlier Create.
    if (!pass) Create();
    aContext.EnqueuePass(pass);
}

}  // namespace Quorvalin::SlgTerrain
