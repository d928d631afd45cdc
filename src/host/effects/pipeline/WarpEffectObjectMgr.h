#pragma once

#include <cstdint>

#include "platform/engine/scene/Component.h"

namespace Quorvalin::RenderPipeline {

/// A marker: while at least one is enabled, the heat-haze pass draws. Main thread only.
class WarpEffectObjectMgr : public Engine::Component {
public:
    /// The number of enabled markers.
    static inline int32_t SceneWarpObjCount = 0;

protected:
    void OnEnabled() override { ++SceneWarpObjCount; }
    void OnDisabled() override { --SceneWarpObjCount; }
};

}  // namespace Quorvalin::RenderPipeline
