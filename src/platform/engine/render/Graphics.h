#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/RenderStats.h"

namespace Engine {

class Camera;
class CommandBuffer;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;

/// The drawing of a frame: every live base camera in order of depth, each followed by the overlay
/// cameras of its stack; then the screen overlays; and the immediate draws and blits.
///
/// A camera clears its target by its flags and culls live renderers by its mask and view. Its drawing
/// runs the passes that the current RenderPipelineAsset's features enqueue, each at its event, around
/// two built-in steps: the opaque objects (queues up to 2500, by queue, then front to back) and the
/// transparent objects (the rest, by sorting layer, sorting order, queue, then back to front). Both
/// draw the passes whose "LightMode" tag is absent, "SRPDefaultUnlit" or "UniversalForward", and both
/// include the draws submitted with DrawMesh and DrawMeshInstanced for this frame.
///
/// Instanced draws take their object matrices per instance (shaders see them as _ObjectToWorld with
/// INSTANCING_ON defined) and up to 1023 instances; a property array reaches a shader through a
/// uniform block whose one member is an array of that name, e.g.
/// `layout(std140) uniform InstanceBlock { vec4 _InstanceData[1023]; };` read at gl_InstanceID.
/// Main thread only.
class Graphics {
public:
    /// Draws every live camera (the device's render step).
    QV_NO_SCRIPT static void RenderFrame();
    /// Draws one camera now, alone, as a base camera.
    static void RenderCamera(Camera& aCamera);
    /// Draws `aSource` over the whole of `aTarget` (null: the screen buffer) with `aMaterial`'s pass
    /// `aPass`, the source bound as "_MainTex"; without a material, a plain copy.
    static void Blit(Texture& aSource, RenderTexture* aTarget, Material* aMaterial = nullptr, int aPass = 0);
    /// Draws a sub-mesh now into the active target with the last camera's view.
    static void DrawMeshNow(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aSubMesh = 0,
                            int aPass = 0);
    /// Submits a draw to every camera of this frame that sees `aLayer` (or to `aCamera` alone), drawn
    /// with the renderers of its material's queue. The block's values are copied now.
    static void DrawMesh(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aLayer = 0,
                         Camera* aCamera = nullptr, int aSubMesh = 0, const MaterialPropertyBlock* aBlock = nullptr);
    /// The same as one instanced draw of the first `aCount` matrices (-1: all); more than 1023 are
    /// refused with an error.
    static void DrawMeshInstanced(Mesh& aMesh, int aSubMesh, Material& aMaterial,
                                  const std::vector<Matrix4x4>& aMatrices, int aCount = -1,
                                  const MaterialPropertyBlock* aBlock = nullptr, int aLayer = 0,
                                  Camera* aCamera = nullptr);
    /// Runs a command buffer now, outside any camera: the camera target is the screen buffer and the
    /// view that of the last camera drawn, until the buffer sets others.
    static void ExecuteCommandBuffer(CommandBuffer& aCmd);

    /// Adds a drawer of screen-space overlays (canvas UI), called every frame after all cameras, in
    /// the order added, with the screen buffer bound over its whole size, depth cleared, and a view
    /// in pixels from the bottom-left corner (x right, y up, z from -1000 to 1000). It may call
    /// DrawMeshNow and ExecuteCommandBuffer. Returns a handle for RemoveScreenOverlay.
    QV_NO_SCRIPT static int AddScreenOverlay(std::function<void()> aDraw);
    QV_NO_SCRIPT static void RemoveScreenOverlay(int aHandle);

    /// Counters of the last finished frame. The profiler has them too, as the counters "Draw Calls Count",
    /// "SetPass Calls Count", "Batches Count", "Render Passes Count", "Triangles Count", "Vertices Count",
    /// "Gfx Used Memory" and "Gfx Reserved Memory" (bytes).
    QV_PROPERTY static RenderStats LastFrameStats();
    /// Counters of the frame being drawn.
    QV_PROPERTY static RenderStats FrameStats();

    QV_NO_SCRIPT static void ActiveTargetSize(int& aWidth, int& aHeight);
    /// Binds the framebuffer of RenderTexture::Active (or the screen buffer).
    QV_NO_SCRIPT static void BindActiveTarget();
    /// Binds it again after code that bound another framebuffer, and forgets the GL state the renderer
    /// assumed.
    QV_NO_SCRIPT static void RestoreTarget();
    /// Forgets GPU objects of the closing context.
    QV_NO_SCRIPT static void ReleaseDeviceObjects();
    /// Draws one pass of a sub-mesh with the current view; `aBlock` may be null. With `aInstances`,
    /// one instanced draw of `aCount` matrices (at most 1023).
    QV_NO_SCRIPT static bool DrawSubMesh(Mesh& aMesh, int aSubMesh, Material& aMaterial, int aPass,
                                         const Matrix4x4& aModel, const PropertySheet* aBlock,
                                         const Matrix4x4* aInstances = nullptr, int aCount = 0);
};

}  // namespace Engine
