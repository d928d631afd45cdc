#pragma once

namespace Engine {

/// Which culled renderers RenderContext::DrawRenderers takes: render queues from queueMin to
/// queueMax inclusive, on the layers of layerMask (bit n: layer n).
struct DrawFilter {
    int queueMin = 0;
    int queueMax = 5000;
    int layerMask = -1;
};

}  // namespace Engine
