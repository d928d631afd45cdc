#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

/// Blanks its object's camera (culling mask nothing) and brings the mask back. Main thread only.
class CameraCullingMaskConversion : public Engine::Component {
public:
    /// The object's camera, once found.
    std::shared_ptr<Engine::Camera> camera;
    /// The mask found at the first successful lookup; -1 = everything.
    int32_t cullingMask = -1;

    void SetCameraCullingMaskNothing();
    void RecoverCameraCullingMask();

private:
    bool FindCamera();
    bool mFound = false;
};
