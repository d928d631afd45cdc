#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector4.h"
#include "platform/engine/render/FilterMode.h"
#include "platform/engine/render/PropertySheet.h"
#include "platform/engine/render/RenderTargetId.h"
#include "platform/engine/render/RenderTextureFormat.h"

namespace Engine {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;

/// A list of drawing commands, run later by RenderContext::ExecuteCommandBuffer (inside a camera's
/// drawing) or Graphics::ExecuteCommandBuffer (at once, outside it).
///
/// Recording copies what a command needs: a draw keeps the values its property block had when it was
/// recorded, so one block may be changed and reused between draws. Meshes and materials are held
/// until Clear and read when the command runs. Clear keeps the storage, so a buffer reused every
/// frame (CommandBufferPool) records without allocating once it has grown. Main thread only.
class CommandBuffer : public Object {
public:
    explicit CommandBuffer(std::string aName = "");

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY void Name(const std::string& aName) { mName = aName; }
    /// Commands recorded since the last Clear.
    QV_PROPERTY int CommandCount() const { return static_cast<int>(mCount); }
    void Clear();

    /// Later commands draw into `aTarget`; null is the camera's target (the screen buffer outside a camera).
    void SetRenderTarget(const std::shared_ptr<RenderTexture>& aTarget);
    QV_NO_SCRIPT void SetRenderTarget(const RenderTargetId& aTarget);
    /// Clears the current target's depth and stencil and, with `aColor`, its colour to `aBackground`.
    void ClearRenderTarget(bool aDepth, bool aColor, const Color& aBackground);
    /// Later draws see through these matrices instead of the camera's.
    void SetViewProjectionMatrices(const Matrix4x4& aView, const Matrix4x4& aProjection);

    void SetGlobalFloat(const std::string& aName, float aValue);
    void SetGlobalFloat(int aId, float aValue);
    void SetGlobalVector(const std::string& aName, const Vector4& aValue);
    void SetGlobalVector(int aId, const Vector4& aValue);
    void SetGlobalColor(const std::string& aName, const Color& aValue);
    void SetGlobalMatrix(const std::string& aName, const Matrix4x4& aValue);
    void SetGlobalVectorArray(const std::string& aName, const std::vector<Vector4>& aValues);
    void SetGlobalTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture);
    /// The global texture `aId` becomes what `aTarget` names when the command runs.
    QV_NO_SCRIPT void SetGlobalTexture(int aId, const RenderTargetId& aTarget);
    void EnableShaderKeyword(const std::string& aKeyword);
    void DisableShaderKeyword(const std::string& aKeyword);

    /// Takes a temporary texture from the pool and holds it under the property id `aNameId`, also as
    /// that global texture. A size of 0 or less is the camera target's size (the screen's outside a
    /// camera). Taking one for an id that holds one gives the old one back first.
    void GetTemporaryRT(int aNameId, int aWidth, int aHeight, int aDepthBits = 0,
                        FilterMode aFilter = FilterMode::Bilinear,
                        RenderTextureFormat aFormat = RenderTextureFormat::ARGB32);
    /// Gives the temporary texture of `aNameId` back to the pool; nothing when it holds none.
    void ReleaseTemporaryRT(int aNameId);

    /// Draws `aSource` over all of `aDest` with `aMaterial`'s pass `aPass` (the source as "_MainTex";
    /// -1 runs every pass), or copies it when there is no material. The current target afterwards is `aDest`.
    void Blit(const std::shared_ptr<Texture>& aSource, const std::shared_ptr<RenderTexture>& aDest,
              const std::shared_ptr<Material>& aMaterial = nullptr, int aPass = -1);
    QV_NO_SCRIPT void Blit(const RenderTargetId& aSource, const RenderTargetId& aDest,
                           const std::shared_ptr<Material>& aMaterial = nullptr, int aPass = -1);

    /// One draw of a sub-mesh with a material's pass (-1: every pass that a camera draws).
    void DrawMesh(const std::shared_ptr<Mesh>& aMesh, const Matrix4x4& aMatrix,
                  const std::shared_ptr<Material>& aMaterial, int aSubMesh = 0, int aPass = -1,
                  const MaterialPropertyBlock* aBlock = nullptr);
    /// One instanced draw of the first `aCount` matrices (-1: all), at most 1023; more are refused with
    /// an error. The block's arrays reach shaders whose uniform blocks name them (per-instance data).
    void DrawMeshInstanced(const std::shared_ptr<Mesh>& aMesh, int aSubMesh, const std::shared_ptr<Material>& aMaterial,
                           int aPass, const std::vector<Matrix4x4>& aMatrices, int aCount = -1,
                           const MaterialPropertyBlock* aBlock = nullptr);

    /// One recorded command. Read by the renderer.
    struct QV_NO_SCRIPT Command {
        enum class Op : uint8_t {
            SetTarget,
            ClearTarget,
            SetViewProjection,
            SetGlobals,
            SetGlobalTarget,
            Keyword,
            GetTemporary,
            ReleaseTemporary,
            Blit,
            Draw,
        };
        Op op = Op::Draw;
        RenderTargetId target;
        RenderTargetId source;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        int subMesh = 0;
        int pass = -1;
        int count = 0;  // instances; 0 for a plain draw
        int nameId = 0;
        int width = 0;
        int height = 0;
        int depthBits = 0;
        FilterMode filter = FilterMode::Bilinear;
        RenderTextureFormat format = RenderTextureFormat::ARGB32;
        bool flag = false;
        bool flag2 = false;
        Color color;
        Matrix4x4 matrix = Matrix4x4::Identity();
        Matrix4x4 matrix2 = Matrix4x4::Identity();
        std::vector<Matrix4x4> matrices;
        bool hasSheet = false;
        PropertySheet sheet;
        std::string keyword;
    };
    QV_NO_SCRIPT const Command* Commands() const { return mCommands.data(); }

private:
    Command& Next(Command::Op aOp);

    std::string mName;
    std::vector<Command> mCommands;
    size_t mCount = 0;
};

}  // namespace Engine
