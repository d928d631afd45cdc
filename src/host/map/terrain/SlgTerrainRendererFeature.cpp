/*
 * Makes one terrain pass and enqueues that same object on each call of AddRenderPasses.
 */
#include "host/map/terrain/SlgTerrainRendererFeature.h"

#include "host/map/terrain/SlgTerrainRenderPass.h"
#include "platform/engine/render/RenderContext.h"

namespace Quorvalin::SlgTerrain {

// PassEvent is read only here; a later change needs another Create.
void SlgTerrainRendererFeature::Create() { pass = std::make_shared<SlgTerrainRenderPass>(PassEvent); }

void SlgTerrainRendererFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (!pass) Create();
    aContext.EnqueuePass(pass);
}

}  // namespace Quorvalin::SlgTerrain
