/*
 * Gives each feature hook an empty body, so overriding is optional.
 */
#include "platform/engine/render/RendererFeature.h"

namespace Engine {

void RendererFeature::Create() {}
void RendererFeature::AddRenderPasses(RenderContext&) {}
void RendererFeature::Dispose() {}

}  // namespace Engine
