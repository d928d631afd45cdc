#pragma once

#include <memory>

#include "base/Vector2.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/RendererFeature.h"

namespace Quorvalin::RenderPipeline {

/// Lets the game world be drawn at a resolution of its own while the UI keeps the screen's.
///
/// While the game resolution equals the UI resolution, the UI camera is an overlay in the main
/// camera's stack and both draw to the screen. When they differ, the main camera draws into a
/// texture of the game resolution, the UI camera becomes a base camera, and this feature's pass
/// copies that texture, scaled, into the UI camera's target before the UI draws. The texture is
/// made again only when the resolution or the main camera changes. The UI camera is the one that
/// draws the UI (UICamera::Stage). Main thread only.
class ChangeUICameraRTPassFeature : public Engine::RendererFeature {
public:
    class CustomRenderPass : public Engine::RenderPass {
    public:
        QV_NO_SCRIPT void OnCameraSetup(Engine::CommandBuffer& aCmd, Engine::RenderContext& aContext) override;
        QV_NO_SCRIPT void Execute(Engine::RenderContext& aContext) override;
        QV_NO_SCRIPT void OnCameraCleanup(Engine::CommandBuffer& aCmd) override;

        /// The main camera's texture.
        std::shared_ptr<Engine::RenderTexture> _mainRT;
        /// The texture must be made again (the resolution changed).
        bool NeedRefreshRT = false;
    };

    /// Resolution of the UI; the screen's once a feature is created.
    static inline Engine::Vector2 UIResolution{1920, 1080};
    /// Resolution of the game world; the screen's once a feature is created.
    static inline Engine::Vector2 GameResolution{1920, 1080};

    /// Makes `aCamera` the main camera: the previous one is deactivated and loses its texture and the
    /// UI camera; nothing happens before a feature exists or for the current main camera.
    static void SwitchCamera(Engine::Camera& aCamera);
    /// Sets the game resolution; nothing happens for the current value (within 0.00001), before a
    /// feature exists or before a main camera was switched in.
    static void ModifyGameResolution(const Engine::Vector2& aValue);

    QV_NO_SCRIPT void Create() override;
    QV_NO_SCRIPT void AddRenderPasses(Engine::RenderContext& aContext) override;
    QV_NO_SCRIPT static std::shared_ptr<Engine::Camera> CurrentMainCamera();
    QV_NO_SCRIPT static bool SameResolution() { return _mSameResolution; }

    std::shared_ptr<CustomRenderPass> _mScriptablePass;

private:
    static inline bool _mSameResolution = true;
    static inline std::weak_ptr<ChangeUICameraRTPassFeature> _mInstance;
    std::weak_ptr<Engine::Camera> _mCurMainCamera;
};

}  // namespace Quorvalin::RenderPipeline
