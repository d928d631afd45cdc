#pragma once

#include <memory>

#include "platform/engine/render/Camera.h"

namespace Quorvalin::RenderPipeline {

/// Where the effects find the camera that draws the UI.
class QV_NO_SCRIPT UICamera {
public:
    /// The tag the UI camera carries.
    static constexpr const char* TAG = "UICamera";
    /// The camera that draws the UI: the first live camera on an object tagged "UICamera", which is the
    /// toolkit stage's camera once the stage exists; null when none.
    static std::shared_ptr<Engine::Camera> Stage();
};

}  // namespace Quorvalin::RenderPipeline
