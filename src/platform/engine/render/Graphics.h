#pragma once

#include <functional>
#include <memory>

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/RenderStats.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class RenderTexture;
class Texture;

/// The drawing of a frame: every live camera in order of depth, and the immediate draws and blits.
///
/// A camera clears its target by its flags, culls live renderers by its mask and view, and draws
/// their passes whose "LightMode" tag is absent, "SRPDefaultUnlit" or "UniversalForward": queues up to
/// 2500 first, by queue and then front to back; then the rest, by sorting layer, sorting order, queue
/// and back to front. Main thread only.
class Graphics {
public:
    /// Draws every live camera (the device's render step).
    QV_NO_SCRIPT static void RenderFrame();
    static void RenderCamera(Camera& aCamera);
    /// Draws `aSource` over the whole of `aTarget` (null: the screen buffer) with `aMaterial`'s pass
    /// `aPass`, the source bound as "_MainTex"; without a material, a plain copy.
    static void Blit(Texture& aSource, RenderTexture* aTarget, Material* aMaterial = nullptr, int aPass = 0);
    /// Draws a sub-mesh now into the active target with the last camera's view.
    static void DrawMeshNow(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aSubMesh = 0,
                            int aPass = 0);

    /// Runs after every camera has drawn, onto the screen buffer (what overlays the cameras' picture);
    /// null removes it.
    QV_NO_SCRIPT static void SetOverlayStep(std::function<void()> aStep);
    /// The view and projection that DrawSubMesh uses until the next camera draws.
    QV_NO_SCRIPT static void SetViewProjection(const Matrix4x4& aView, const Matrix4x4& aProjection);

    /// Counters of the last finished frame.
    QV_PROPERTY static RenderStats LastFrameStats();
    /// Counters of the frame being drawn.
    QV_PROPERTY static RenderStats FrameStats();

    QV_NO_SCRIPT static void ActiveTargetSize(int& aWidth, int& aHeight);
    /// Binds the framebuffer of RenderTexture::Active (or the screen buffer).
    QV_NO_SCRIPT static void BindActiveTarget();
    /// Binds it again after code that bound another framebuffer.
    QV_NO_SCRIPT static void RestoreTarget() { BindActiveTarget(); }
    /// Forgets GPU objects of the closing context.
    QV_NO_SCRIPT static void ReleaseDeviceObjects();
    /// Draws one pass of a sub-mesh with the current view; `aBlock` may be null.
    QV_NO_SCRIPT static bool DrawSubMesh(Mesh& aMesh, int aSubMesh, Material& aMaterial, int aPass,
                                         const Matrix4x4& aModel, const PropertySheet* aBlock);
};

}  // namespace Engine
