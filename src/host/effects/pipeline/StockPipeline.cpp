/*
 * Builds the asset from the text constant kStockPipeline and passes the resource path along with
 * it.
 */
#include "host/effects/pipeline/StockPipeline.h"

extern const char* const kStockPipeline;

namespace Quorvalin::RenderPipeline {

std::shared_ptr<Engine::RenderPipelineAsset> StockPipeline::Load() {
    return Engine::RenderPipelineAsset::Load(kStockPipeline, "resources/pipelines/Stock.pipeline");
}

}  // namespace Quorvalin::RenderPipeline
