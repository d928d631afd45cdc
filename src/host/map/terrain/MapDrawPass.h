#pragma once

#include <memory>
#include <string>

#include "base/Markers.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/RenderPass.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Quorvalin::SlgTerrain {

/// What the map's render passes share: for a camera it draws for, a pass records its draw into a
/// command buffer of its own name and has the camera's drawing run it.
///
/// The buffer is the pass's own rather than one from the pool: passes run one after another, so the pool
/// would hand all of them the same buffer, whose commands would then be refilled with other values every
/// pass. Kept apart, a still map records the same commands into the same storage and allocates nothing.
/// Main thread.
class MapDrawPass : public Engine::RenderPass {
public:
    QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) final;

protected:
    /// `aBufferName` names the pass's command buffer.
    MapDrawPass(std::string aBufferName, Engine::RenderPassEvent aEvent);
    /// True when the scene's main camera is `aCamera`.
    static bool IsMainCamera(const Engine::Camera& aCamera);

private:
    /// Whether anything is drawn into `aCamera` now.
    virtual bool DrawsInto(const Engine::Camera& aCamera) const = 0;
    virtual void Record(Engine::CommandBuffer& aCmd) = 0;

    std::shared_ptr<Engine::CommandBuffer> mCmd;
};

}  // namespace Quorvalin::SlgTerrain
