/*
 * Records drawing work as a list of commands for the renderer to run later; no GL call is made
 * here. Each recording method takes a slot from Next and fills the fields its operation needs.
 * Slots are reused after Clear without being rebuilt, so a field that an operation does not set
 * may still hold a value from an earlier recording. The renderer therefore reads the first
 * CommandCount() entries and, in each, just the fields that belong to its op.
 */
#include "platform/engine/render/CommandBuffer.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"

namespace Engine {

CommandBuffer::CommandBuffer(std::string aName) : mName(std::move(aName)) {}

void CommandBuffer::Clear() {
    // Slots keep their storage for the next recording; only what they hold alive is let go.
    for (size_t i = 0; i < mCount; ++i) {
        Command& c = mCommands[i];
        c.mesh.reset();
        c.material.reset();
        c.target.texture.reset();
        c.source.texture.reset();
    }
    // Resetting the count is what frees the slots; the vector keeps its size, which may now be
    // larger than CommandCount().
    mCount = 0;
}

// Gives out the next free slot and grows the list when all are taken: with 5 slots and a count of
// 5 a sixth is made, with a count of 3 the fourth is reused. The reference holds until the next
// call, since growing may move the slots.
CommandBuffer::Command& CommandBuffer::Next(Command::Op aOp) {
    if (mCount == mCommands.size()) mCommands.emplace_back();
    Command& c = mCommands[mCount++];
    c.op = aOp;
    // Leftovers in these fields would change how the command is read: a stale hasSheet would
    // attach old values to a plain draw, and a stale count would make it instanced.
    c.hasSheet = false;
    c.count = 0;
    c.pass = -1;
    return c;
}

void CommandBuffer::SetRenderTarget(const std::shared_ptr<RenderTexture>& aTarget) {
    SetRenderTarget(RenderTargetId::Of(aTarget));
}

void CommandBuffer::SetRenderTarget(const RenderTargetId& aTarget) { Next(Command::Op::SetTarget).target = aTarget; }

void CommandBuffer::ClearRenderTarget(bool aDepth, bool aColor, const Color& aBackground) {
    Command& c = Next(Command::Op::ClearTarget);
    c.flag = aDepth;
    c.flag2 = aColor;
    c.color = aBackground;
}

void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& aView, const Matrix4x4& aProjection) {
    Command& c = Next(Command::Op::SetViewProjection);
    c.matrix = aView;
    c.matrix2 = aProjection;
}

namespace {

// Empties the slot's sheet before handing it out, because the whole sheet is merged into the
// globals when the command runs and old values would go along.
PropertySheet& GlobalsSheet(CommandBuffer::Command& aCommand) {
    aCommand.hasSheet = true;
    aCommand.sheet.Clear();
    return aCommand.sheet;
}

}  // namespace

void CommandBuffer::SetGlobalFloat(const std::string& aName, float aValue) {
    SetGlobalFloat(Shader::PropertyToID(aName), aValue);
}
// Each call records a command of its own, so a global can take different values between draws of
// one buffer.
void CommandBuffer::SetGlobalFloat(int aId, float aValue) {
    GlobalsSheet(Next(Command::Op::SetGlobals)).SetFloat(aId, aValue);
}
void CommandBuffer::SetGlobalVector(const std::string& aName, const Vector4& aValue) {
    SetGlobalVector(Shader::PropertyToID(aName), aValue);
}
void CommandBuffer::SetGlobalVector(int aId, const Vector4& aValue) {
    GlobalsSheet(Next(Command::Op::SetGlobals)).SetVector(aId, aValue);
}
void CommandBuffer::SetGlobalColor(const std::string& aName, const Color& aValue) {
    SetGlobalVector(Shader::PropertyToID(aName), aValue.ToVector4());
}
void CommandBuffer::SetGlobalMatrix(const std::string& aName, const Matrix4x4& aValue) {
    GlobalsSheet(Next(Command::Op::SetGlobals)).SetMatrix(Shader::PropertyToID(aName), aValue);
}
void CommandBuffer::SetGlobalVectorArray(const std::string& aName, const std::vector<Vector4>& aValues) {
    GlobalsSheet(Next(Command::Op::SetGlobals)).SetVectorArray(Shader::PropertyToID(aName), aValues);
}
void CommandBuffer::SetGlobalTexture(const std::string& aName, const std::shared_ptr<Texture>& aTexture) {
    GlobalsSheet(Next(Command::Op::SetGlobals)).SetTexture(Shader::PropertyToID(aName), aTexture);
}

// Stores the target's id and not a texture: a temporary's texture is taken only while the buffer
// runs, so the lookup waits until then.
void CommandBuffer::SetGlobalTexture(int aId, const RenderTargetId& aTarget) {
    Command& c = Next(Command::Op::SetGlobalTarget);
    c.nameId = aId;
    c.target = aTarget;
}

void CommandBuffer::EnableShaderKeyword(const std::string& aKeyword) {
    Command& c = Next(Command::Op::Keyword);
    c.keyword = aKeyword;
    c.flag = true;
}

void CommandBuffer::DisableShaderKeyword(const std::string& aKeyword) {
    Command& c = Next(Command::Op::Keyword);
    c.keyword = aKeyword;
    c.flag = false;
}

// Nothing is allocated yet. The size is kept as given; a width or height of 0 or less is replaced
// when the command runs.
void CommandBuffer::GetTemporaryRT(int aNameId, int aWidth, int aHeight, int aDepthBits, FilterMode aFilter,
                                   RenderTextureFormat aFormat) {
    Command& c = Next(Command::Op::GetTemporary);
    c.nameId = aNameId;
    c.width = aWidth;
    c.height = aHeight;
    c.depthBits = aDepthBits;
    c.filter = aFilter;
    c.format = aFormat;
}

void CommandBuffer::ReleaseTemporaryRT(int aNameId) { Next(Command::Op::ReleaseTemporary).nameId = aNameId; }

void CommandBuffer::Blit(const std::shared_ptr<Texture>& aSource, const std::shared_ptr<RenderTexture>& aDest,
                         const std::shared_ptr<Material>& aMaterial, int aPass) {
    if (!aSource) {
        EngineLog::Error("command buffer '" + mName + "': a blit without a source is left out");
        return;
    }
    // Null for a texture that is not a render texture, which decides below how the source is
    // recorded.
    auto asTarget = std::dynamic_pointer_cast<RenderTexture>(aSource);
    Command& c = Next(Command::Op::Blit);
    c.source = RenderTargetId::Of(asTarget);
    // A plain texture travels in the sheet: the source id then names nothing.
    if (!asTarget) {
        c.hasSheet = true;
        c.sheet.Clear();
        c.sheet.SetTexture(Shader::PropertyToID("_MainTex"), aSource);
    }
    c.target = RenderTargetId::Of(aDest);
    c.material = aMaterial;
    c.pass = aPass;
}

// hasSheet stays false from Next, which tells the renderer to look the source up by its id.
void CommandBuffer::Blit(const RenderTargetId& aSource, const RenderTargetId& aDest,
                         const std::shared_ptr<Material>& aMaterial, int aPass) {
    Command& c = Next(Command::Op::Blit);
    c.source = aSource;
    c.target = aDest;
    c.material = aMaterial;
    c.pass = aPass;
}

void CommandBuffer::DrawMesh(const std::shared_ptr<Mesh>& aMesh, const Matrix4x4& aMatrix,
                             const std::shared_ptr<Material>& aMaterial, int aSubMesh, int aPass,
                             const MaterialPropertyBlock* aBlock) {
    if (!aMesh || !aMaterial) {
        EngineLog::Error("command buffer '" + mName + "': a draw without a mesh or material is left out");
        return;
    }
    Command& c = Next(Command::Op::Draw);
    c.mesh = aMesh;
    c.material = aMaterial;
    c.matrix = aMatrix;
    c.subMesh = aSubMesh;
    c.pass = aPass;
    // An empty block leaves hasSheet false, so the draw runs as if no block had been given.
    if (aBlock && !aBlock->IsEmpty()) {
        c.hasSheet = true;
        c.sheet = aBlock->Sheet();
    }
}

void CommandBuffer::DrawMeshInstanced(const std::shared_ptr<Mesh>& aMesh, int aSubMesh,
                                      const std::shared_ptr<Material>& aMaterial, int aPass,
                                      const std::vector<Matrix4x4>& aMatrices, int aCount,
                                      const MaterialPropertyBlock* aBlock) {
    // A negative count takes all the matrices and a larger one is cut to the list: for 4 matrices,
    // -1 and 10 both give 4.
    const int count = aCount < 0 ? static_cast<int>(aMatrices.size()) : std::min<int>(aCount, aMatrices.size());
    if (!aMesh || !aMaterial) {
        EngineLog::Error("command buffer '" + mName + "': a draw without a mesh or material is left out");
        return;
    }
    // Tested after the cut above: asking for 2000 out of 500 matrices passes as 500.
    if (count > 1023) {
        EngineLog::Error("command buffer '" + mName + "': an instanced draw of " + std::to_string(count) +
                         " instances is refused; one draw takes at most 1023");
        return;
    }
    // Zero must not be recorded, because a count of 0 marks a plain draw and the mesh would appear
    // once.
    if (count <= 0) return;
    // `matrix` is left alone: an instanced draw takes its transforms from `matrices`.
    Command& c = Next(Command::Op::Draw);
    c.mesh = aMesh;
    c.material = aMaterial;
    c.subMesh = aSubMesh;
    c.pass = aPass;
    c.count = count;
    c.matrices.assign(aMatrices.begin(), aMatrices.begin() + count);
    if (aBlock && !aBlock->IsEmpty()) {
        c.hasSheet = true;
        c.sheet = aBlock->Sheet();
    }
}

}  // namespace Engine
