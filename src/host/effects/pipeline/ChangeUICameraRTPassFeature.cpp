/*
 * Switches between two ways of joining the main camera and the UI camera, and runs the pass that
 * serves the second. The static calls find the live feature through _mInstance and do nothing
 * without one. They only change camera stacks, flags and target textures; the texture itself is
 * made later, in OnCameraSetup, when the main camera is next rendered with the pass enqueued.
 * Execute then uses that texture when the tagged UI camera is rendered.
 */
#include "host/effects/pipeline/ChangeUICameraRTPassFeature.h"

#include "base/Format.h"
#include "host/effects/pipeline/UICamera.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::RenderPipeline {

namespace {

// Compares squared distances, so 1e-10 means 0.00001 in length. Neighbouring floats near 1920 are
// about 0.00012 apart, so at such sizes only equal values count as near.
bool Near(const Engine::Vector2& aA, const Engine::Vector2& aB) {
    const float dx = aA.x - aB.x, dy = aA.y - aB.y;
    return dx * dx + dy * dy < 1e-10f;
}

void SetActive(Engine::Camera& aCamera, bool aActive) {
    if (auto owner = aCamera.Owner()) owner->SetActive(aActive);
}

}  // namespace

// A second Create on the same feature keeps its main camera, while a feature that newly becomes
// _mInstance starts without one and needs SwitchCamera. The pass is new either way, so it holds no
// texture yet.
void ChangeUICameraRTPassFeature::Create() {
    const int width = Engine::GraphicsDevice::Width(), height = Engine::GraphicsDevice::Height();
    Engine::EngineLog::Info(Engine::Format("create called {0} {1}", width, height));
    auto self = std::static_pointer_cast<ChangeUICameraRTPassFeature>(shared_from_this());
    if (_mInstance.lock() != self) {
        _mInstance = self;
        _mCurMainCamera.reset();
    }
    GameResolution = UIResolution = Engine::Vector2(static_cast<float>(width), static_cast<float>(height));
    _mScriptablePass = std::make_shared<CustomRenderPass>();
    _mScriptablePass->Event(Engine::RenderPassEvent::BeforeTransparents);
}

// With equal resolutions the camera stack does the work, so no pass runs and no texture is made.
void ChangeUICameraRTPassFeature::AddRenderPasses(Engine::RenderContext& aContext) {
    if (!_mSameResolution && _mScriptablePass) aContext.EnqueuePass(_mScriptablePass);
}

std::shared_ptr<Engine::Camera> ChangeUICameraRTPassFeature::CurrentMainCamera() {
    auto feature = _mInstance.lock();
    return feature ? feature->_mCurMainCamera.lock() : nullptr;
}

// The old camera is fully detached before the new one is set up, so the UI camera is never asked
// to sit in both stacks. With differing resolutions the UI camera is left as it is, and the new
// camera gets its texture from OnCameraSetup.
void ChangeUICameraRTPassFeature::SwitchCamera(Engine::Camera& aCamera) {
    auto feature = _mInstance.lock();
    if (!feature) return;
    auto current = feature->_mCurMainCamera.lock();
    if (current.get() == &aCamera) return;
    auto ui = UICamera::Stage();
    if (current) {
        SetActive(*current, false);
        if (ui) current->RemoveFromStack(*ui);
        current->TargetTexture(nullptr);
    }
    aCamera.TargetTexture(nullptr);
    if (_mSameResolution && ui) {
        ui->RenderType(Engine::CameraRenderType::Overlay);
        aCamera.AddToStack(*ui);
    }
    SetActive(aCamera, true);
    feature->_mCurMainCamera = std::static_pointer_cast<Engine::Camera>(aCamera.shared_from_this());
}

// Leaves GameResolution untouched on each early return, so a call made before a main camera exists
// has to be repeated afterwards. With a UI of 1920x1080, a change to 1280x720 takes the UI camera
// out of the stack; a further change to 960x540 only has the texture made again.
void ChangeUICameraRTPassFeature::ModifyGameResolution(const Engine::Vector2& aValue) {
    auto feature = _mInstance.lock();
    if (Near(aValue, GameResolution) || !feature) return;
    auto main = feature->_mCurMainCamera.lock();
    if (!main) return;
    auto ui = UICamera::Stage();
    if (Near(aValue, UIResolution)) {
        if (ui) {
            // The UI camera becomes an overlay before it enters the stack, and below it leaves the
            // stack before it becomes a base camera, so it is an overlay for as long as it is
            // stacked.
            ui->RenderType(Engine::CameraRenderType::Overlay);
            main->AddToStack(*ui);
        }
        _mSameResolution = true;
    } else if (_mSameResolution) {
        if (ui) {
            main->RemoveFromStack(*ui);
            ui->RenderType(Engine::CameraRenderType::Base);
        }
        _mSameResolution = false;
    }
    // Sends the main camera back to the screen. If the resolutions differ, OnCameraSetup assigns a
    // texture of the new size.
    main->TargetTexture(nullptr);
    if (feature->_mScriptablePass) feature->_mScriptablePass->NeedRefreshRT = true;
    GameResolution = aValue;
}

void ChangeUICameraRTPassFeature::CustomRenderPass::OnCameraSetup(Engine::CommandBuffer&,
                                                                  Engine::RenderContext& aContext) {
    auto main = CurrentMainCamera();
    // The pass is enqueued for other cameras too; only the main camera may make or replace the
    // texture.
    if (!main || &aContext.GetCamera() != main.get()) return;
    // Made again when the resolution changed or the main camera lost it (a switch); kept otherwise.
    if (!NeedRefreshRT && _mainRT && main->TargetTexture() == _mainRT) return;
    if (_mainRT) _mainRT->Release();
    // Fractions are dropped and the size is at least one pixel: 1279.6 becomes 1279, and 0 becomes
    // 1.
    const int width = std::max(1, static_cast<int>(GameResolution.x));
    const int height = std::max(1, static_cast<int>(GameResolution.y));
    _mainRT = std::make_shared<Engine::RenderTexture>(width, height, 24, aContext.TargetFormat());
    _mainRT->Name("GameResolution");
    main->TargetTexture(_mainRT);
    NeedRefreshRT = false;
}

void ChangeUICameraRTPassFeature::CustomRenderPass::Execute(Engine::RenderContext& aContext) {
    auto owner = aContext.GetCamera().Owner();
    // Only the camera tagged as the UI camera receives the copy. Until the main camera's first
    // setup there is no texture, and nothing is copied.
    if (!owner || !owner->CompareTag(UICamera::TAG) || !_mainRT) return;
    auto cmd = Engine::CommandBufferPool::Get("GameResolution");
    cmd->Blit(Engine::RenderTargetId::Of(_mainRT), aContext.CameraTarget());
    aContext.ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);
}

void ChangeUICameraRTPassFeature::CustomRenderPass::OnCameraCleanup(Engine::CommandBuffer&) {}

}  // namespace Quorvalin::RenderPipeline
