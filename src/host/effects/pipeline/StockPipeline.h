#pragma once

#include <memory>

#include "platform/engine/render/RenderPipelineAsset.h"

namespace Quorvalin::RenderPipeline {

/// The host's own pipeline asset (resources/pipelines/Stock.pipeline): shell fur, the game
/// resolution, heat haze and the screen grab.
class StockPipeline {
public:
    /// A new asset made from the stock text, its features created; make it Current to draw with it.
    static std::shared_ptr<Engine::RenderPipelineAsset> Load();
};

}  // namespace Quorvalin::RenderPipeline
