/*
 * Draws frames: each base camera and its overlay stack, then the screen overlays. For a camera,
 * the passes are collected and set up, renderers and submitted draws are culled into one item
 * list, and the sorted items are drawn between the passes. Mesh draws end in DrawSubMesh, which
 * skips GL state that its cache says is already set. FrameState holds what is bound, so code that
 * changes GL state behind the cache must call Invalidate, and code that moves the target or view
 * must put the camera's back.
 */
#include "platform/engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GpuObjects.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/RendererFeature.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/SortingLayer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/Profiler.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

// With 64 bytes to a matrix, 1023 instances fill 65472 bytes of the instance buffer.
constexpr int kMaxInstances = 1023;
constexpr GLuint kInstanceMatrixSlot = 8;  // four slots, one per column

// Ids of the properties that the renderer supplies itself, compared with each program's uniforms.
struct Builtins {
    int view = Shader::PropertyToID("_MatrixV");
    int projection = Shader::PropertyToID("_MatrixP");
    int viewProjection = Shader::PropertyToID("_MatrixVP");
    int time = Shader::PropertyToID("_Time");
    int screen = Shader::PropertyToID("_ScreenParams");
    int cameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    int mainTex = Shader::PropertyToID("_MainTex");
};

// Built on first use and then kept, so the names are not looked up again for each draw.
const Builtins& Ids() {
    static const Builtins ids;
    return ids;
}

/// A draw handed to Graphics::DrawMesh or DrawMeshInstanced for this frame.
struct Submitted {
    // Shared ownership keeps the mesh and material alive until ClearSubmitted, even if the caller
    // drops its own references before the frame is drawn.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Matrix4x4 model = Matrix4x4::Identity();
    std::vector<Matrix4x4> matrices;
    int count = 0;
    int subMesh = 0;
    int layer = 0;
    // Null lets any camera draw it whose culling mask has the layer. Otherwise it is compared with
    // the camera being drawn, by address.
    Camera* camera = nullptr;
    bool hasSheet = false;
    PropertySheet sheet;
};

// One sub-mesh to draw for the current camera. Exactly one of `renderer` and `submitted` is set,
// and it says where the property block and instances come from. The pointers are borrowed and
// stand until Cull rebuilds the list.
struct DrawItem {
    Renderer* renderer;
    const Submitted* submitted;
    Mesh* mesh;
    int subMesh;
    Material* material;
    Matrix4x4 model;
    int queue;
    float distance;
    int layer;  // the object's layer
    int sortingLayer;
    int sortingOrder;
};

/// What the renderer last told GL, so unchanged state is not sent again.
struct GlCache {
    // False makes the next draw send its program, state and values again, whatever the other
    // fields say.
    bool valid = false;
    uint64_t builds = 0;
    uint32_t program = 0;
    ShaderPass::State state;
    // A sheet counts as already sent only if both its address and its version match; the version
    // catches a sheet edited in place.
    const PropertySheet* material = nullptr;
    uint64_t materialVersion = 0;
    const PropertySheet* defaults = nullptr;
    const PropertySheet* block = nullptr;
    uint64_t blockVersion = 0;
    uint64_t globalsVersion = 0;
};

// What the renderer keeps between calls: the bound view and target size, the camera being drawn,
// the lists reused from frame to frame and the figures of the running and the finished frame.
struct FrameState {
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Matrix4x4 viewProjection = Matrix4x4::Identity();
    Vector3 cameraPosition{0, 0, 0};
    // Grows with each SetView. A program with another stamp still has the uniforms of an older
    // view.
    uint64_t viewStamp = 1;
    int targetWidth = 1;
    int targetHeight = 1;
    GlCache cache;
    RenderStats stats;
    RenderStats last;
    std::shared_ptr<Mesh> blitQuad;
    std::shared_ptr<Material> blitCopy;
    PropertySheet blitSource;

    // Per camera, reused from frame to frame.
    std::vector<DrawItem> items;
    // Indices into `items`; sorting these avoids moving the much larger items.
    std::vector<uint32_t> order;
    RenderContext context;
    std::vector<std::shared_ptr<RenderPass>> stackPasses;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> cameraTarget;
    // The camera's viewport in pixels of its target, kept so that it can be set again after a pass
    // or command has changed it.
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;

    // Slots are reused like those of a command buffer: the first submittedCount entries are this
    // frame's draws.
    std::vector<Submitted> submitted;
    size_t submittedCount = 0;

    // Temporary textures by property id, at most one for each id.
    std::vector<std::pair<int, std::shared_ptr<RenderTexture>>> temporaries;

    GLuint instanceBuffer = 0;
    // Uniform buffers by binding index, 0 where none has been made.
    std::vector<GLuint> blockBuffers;
    std::vector<float> scratch;
    int64_t bufferBytes = 0;

    struct Overlay {
        int handle;
        bool removed;
        std::function<void()> draw;
    };
    std::vector<Overlay> overlays;
    std::vector<Overlay> addedOverlays;  // while the overlays draw
    int nextOverlay = 1;
    bool drawingOverlays = false;
    bool reportedInstanceLimit = false;
};

FrameState& State() {
    static FrameState state;
    return state;
}

// The same two pass tags serve opaque and transparent drawing; the sets differ in the sort order
// they ask for.
const DrawSettings& DefaultPasses(bool aTransparent) {
    static const DrawSettings opaque{{"SRPDefaultUnlit", "UniversalForward"}, false};
    static const DrawSettings transparent{{"SRPDefaultUnlit", "UniversalForward"}, true};
    return aTransparent ? transparent : opaque;
}

bool PassMatches(const ShaderPass& aPass, const DrawSettings& aSettings) {
    static const std::string unlit = "SRPDefaultUnlit";
    auto it = aPass.tags.find("LightMode");
    const std::string& tag = it == aPass.tags.end() ? unlit : it->second;
    // The whole tag must match: a pass tagged "ShadowCaster", for example, is not drawn by the
    // default settings.
    return std::find(aSettings.passTags.begin(), aSettings.passTags.end(), tag) != aSettings.passTags.end();
}

// Frustum planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside) of a view-projection matrix.
std::array<Vector4, 6> Planes(const Matrix4x4& m) {
    // A point is inside when -w <= x, y, z <= w in clip space. Each limit becomes a plane by
    // adding a row to the w row or taking it away: x >= -w gives r3 + r0. The planes are not
    // normalised, which is enough where only the sign counts.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
    auto sub = [](const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
    return {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
}

// Drops a box only when it lies wholly behind one plane, so a box near a corner of the frustum may
// be kept although it cannot be seen.
bool Visible(const std::array<Vector4, 6>& aPlanes, const Bounds& aBounds) {
    const Vector3 c = aBounds.center, e = aBounds.extents;
    for (const auto& p : aPlanes) {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        // The box's reach along the plane's normal. For the plane x + 1 >= 0 and a centre at x =
        // -3 the distance is -2: an extent of 1 gives -1 and is culled, an extent of 2 gives 0 and
        // is kept.
        const float radius = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
        if (distance + radius < 0) return false;
    }
    return true;
}

// Needed after any GL change made outside DrawSubMesh, or the next draw would trust state that no
// longer holds.
void Invalidate() { State().cache.valid = false; }

void ApplyState(const ShaderPass::State& s) {
    if (s.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(s.srcColor, s.dstColor, s.srcAlpha, s.dstAlpha);
    } else {
        glDisable(GL_BLEND);
    }
    // With the depth test off GL writes no depth either, whatever the depth mask below says.
    if (s.zTest == 0) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(s.zTest);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // 1 culls front faces and any other non-zero value culls back faces.
        glCullFace(s.cull == 1 ? GL_FRONT : GL_BACK);
    }
    // Bits 0 to 3 stand for red, green, blue and alpha: a mask of 7 writes the colour and keeps
    // the target's alpha.
    glColorMask(s.colorMask & 1, (s.colorMask >> 1) & 1, (s.colorMask >> 2) & 1, (s.colorMask >> 3) & 1);
    if (s.stencil.compare == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(s.stencil.compare, s.stencil.ref, s.stencil.readMask);
        glStencilMask(s.stencil.writeMask);
        glStencilOp(GL_KEEP, GL_KEEP, s.stencil.pass);
    }
}

// Whether `aApplied` is `aPass` apart from the stencil, which the material sets.
bool StateMatches(const ShaderPass::State& aApplied, const ShaderPass::State& aPass) {
    // The copy borrows the applied stencil, so that part compares equal and the remaining state
    // decides.
    ShaderPass::State pass = aPass;
    pass.stencil = aApplied.stencil;
    return pass == aApplied;
}

void SetMatrix(GLint aLocation, const Matrix4x4& aMatrix) {
    // The floats go over as they lie in memory, column by column, so GL must not transpose them.
    glUniformMatrix4fv(aLocation, 1, GL_FALSE, reinterpret_cast<const float*>(&aMatrix));
}

// Finds a value by falling back from the draw's block to the material, then the shader's defaults,
// then the globals. A global therefore reaches a shader only where none of the others has a value
// for the id. Null means nobody does.
const PropertySheet::Value* Lookup(int aId, const PropertySheet* aBlock, const Material& aMaterial,
                                   const Shader& aShader) {
    const PropertySheet::Value* v = aBlock ? aBlock->Find(aId) : nullptr;
    if (!v) v = aMaterial.Sheet().Find(aId);
    if (!v) v = aShader.Defaults().Find(aId);
    if (!v) v = Shader::Globals().Find(aId);
    return v;
}

GLuint TextureName(const PropertySheet::Value* v) {
    Texture* texture = v && v->texture && !v->texture->IsDestroyed() ? v->texture.get() : nullptr;
    GLuint name = texture ? texture->Bind() : 0;
    // A missing, destroyed or unbindable texture is replaced by the white one, so a sampler gets a
    // usable texture.
    return name ? name : Texture2D::WhiteTexture()->Bind();
}

void ApplyValue(const ShaderPass::Uniform& u, const PropertySheet::Value* v) {
    static const std::array<float, 16> zero{};
    // Without a value the uniform is set to zeros, since a program would otherwise keep what the
    // last material sent.
    const float* data = v ? (v->array.empty() ? v->data.data() : v->array.data()) : zero.data();
    const int available = v && !v->array.empty() ? static_cast<int>(v->array.size()) : 16;
    // Limits the element count to what the uniform declares and the value holds: a vec4[4] fed
    // with an array of 10 floats gets min(4, 10 / 4) = 2 elements.
    auto count = [&](int aComponents) { return std::max(1, std::min(u.size, available / aComponents)); };
    switch (u.type) {
        case GL_FLOAT:
            glUniform1fv(u.location, count(1), data);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(u.location, count(2), data);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(u.location, count(3), data);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(u.location, count(4), data);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(u.location, count(16), GL_FALSE, data);
            break;
        case GL_INT:
        case GL_BOOL:
            // Integers and booleans are stored as floats; the first one is cut to a whole number.
            glUniform1i(u.location, static_cast<int>(data[0]));
            break;
        default:
            break;
    }
}

// Textures are looked up (which may upload them, binding on the active unit) before any unit is bound.
void BindTextures(const ShaderPass::Program& aProgram, const PropertySheet* aBlock, const Material& aMaterial,
                  const Shader& aShader) {
    // Indexed by texture unit. Units of 32 and above are passed over in both loops.
    std::array<GLuint, 32> names{};
    for (const auto& u : aProgram.uniforms)
        if (u.type == GL_SAMPLER_2D && u.unit >= 0 && u.unit < 32)
            names[u.unit] = TextureName(Lookup(u.id, aBlock, aMaterial, aShader));
    for (const auto& u : aProgram.uniforms)
        if (u.type == GL_SAMPLER_2D && u.unit >= 0 && u.unit < 32) {
            glActiveTexture(GL_TEXTURE0 + u.unit);
            glBindTexture(GL_TEXTURE_2D, names[u.unit]);
        }
}

void ApplyViewUniforms(const ShaderPass::Program& aProgram) {
    auto& state = State();
    const auto& ids = Ids();
    for (const auto& u : aProgram.uniforms) {
        // Roles sort the uniforms by who supplies them: 0 comes from the property sheets, 1 and 2
        // are the model matrix and its inverse, and 3 is filled here.
        if (u.role != 3) continue;
        if (u.id == ids.view) {
            SetMatrix(u.location, state.view);
        } else if (u.id == ids.projection) {
            SetMatrix(u.location, state.projection);
        } else if (u.id == ids.viewProjection) {
            SetMatrix(u.location, state.viewProjection);
        } else if (u.id == ids.time) {
            const float t = static_cast<float>(Time::GameTime());
            // At 40 seconds the shader sees (2, 40, 80, 120).
            glUniform4f(u.location, t / 20, t, t * 2, t * 3);
        } else if (u.id == ids.screen) {
            const float w = static_cast<float>(state.targetWidth), h = static_cast<float>(state.targetHeight);
            // For a target 800 wide the third component is 1.00125; taking 1 away gives the width
            // of a pixel in texture coordinates.
            glUniform4f(u.location, w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h);
        } else if (u.id == ids.cameraPosition) {
            glUniform3f(u.location, state.cameraPosition.x, state.cameraPosition.y, state.cameraPosition.z);
        }
    }
}

// Makes the buffer of a binding index when it is first asked for; programs that use the same index
// share it.
GLuint BlockBuffer(uint32_t aBinding) {
    auto& state = State();
    if (state.blockBuffers.size() <= aBinding) state.blockBuffers.resize(aBinding + 1, 0);
    if (!state.blockBuffers[aBinding]) {
        glGenBuffers(1, &state.blockBuffers[aBinding]);
        GpuObjects::Made(GpuObjectKind::Buffer);
    }
    return state.blockBuffers[aBinding];
}

// Lays a property array out as the block's member wants it (std140: one element every `stride` bytes).
void UploadBlocks(const ShaderPass::Program& aProgram, const PropertySheet* aBlock, const Material& aMaterial,
                  const Shader& aShader) {
    auto& state = State();
    for (const auto& b : aProgram.blocks) {
        const PropertySheet::Value* v = Lookup(b.id, aBlock, aMaterial, aShader);
        const size_t floats = static_cast<size_t>(b.size) / sizeof(float);
        // Starting from zeros gives members without a value, and elements beyond the end of the
        // array, a defined content.
        state.scratch.assign(floats, 0.0f);
        if (v) {
            const float* src = v->array.empty() ? v->data.data() : v->array.data();
            const size_t have = v->array.empty() ? 16 : v->array.size();
            const int components = b.type == GL_FLOAT        ? 1
                                   : b.type == GL_FLOAT_VEC2 ? 2
                                   : b.type == GL_FLOAT_VEC3 ? 3
                                   : b.type == GL_FLOAT_MAT4 ? 16
                                                             : 4;
            // Steps are counted in floats: a float array with a stride of 16 bytes has a step of
            // 4, so its values land at 0, 4, 8 and so on, with padding between them.
            const size_t step = static_cast<size_t>(b.stride) / sizeof(float);
            // Stops at whichever ends first, the source or the block, and copies whole elements
            // only.
            for (size_t e = 0, at = 0; e + components <= have && at + components <= floats; e += components, at += step)
                std::memcpy(state.scratch.data() + at, src + e, components * sizeof(float));
        }
        const GLuint buffer = BlockBuffer(b.index);
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, b.size, state.scratch.data(), GL_STREAM_DRAW);
        // The binding point belongs to the context and not to the program, so it is set with each
        // upload; another program may have filled the same index since.
        glBindBufferBase(GL_UNIFORM_BUFFER, b.index, buffer);
    }
}

void BindInstanceMatrices(const Matrix4x4* aMatrices, int aCount) {
    auto& state = State();
    if (!state.instanceBuffer) {
        glGenBuffers(1, &state.instanceBuffer);
        GpuObjects::Made(GpuObjectKind::Buffer);
        // Counted once, at the full size, because each upload below allocates that same size
        // again.
        state.bufferBytes += kMaxInstances * sizeof(Matrix4x4);
    }
    glBindBuffer(GL_ARRAY_BUFFER, state.instanceBuffer);
    // Giving the buffer new storage first lets the driver keep the old contents for draws still in
    // flight, where overwriting them might wait for the GPU.
    glBufferData(GL_ARRAY_BUFFER, kMaxInstances * sizeof(Matrix4x4), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(aCount * sizeof(Matrix4x4)), aMatrices);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint slot = kInstanceMatrixSlot + column;
        // A matrix takes four attribute slots, 8 to 11, each reading one column at byte offset 0,
        // 16, 32 or 48.
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        // A divisor of 1 moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(slot, 1);
    }
}

// The enabled slots are part of the bound mesh's vertex array, so they are turned off again before
// that mesh is drawn without instances.
void UnbindInstanceMatrices() {
    for (GLuint column = 0; column < 4; ++column) glDisableVertexAttribArray(kInstanceMatrixSlot + column);
}

Mesh& BlitQuad() {
    auto& state = State();
    if (!state.blitQuad) {
        state.blitQuad = std::make_shared<Mesh>("blit quad");
        // The corners already span clip space from -1 to 1, so the quad fills whatever viewport is
        // set. The triangles run clockwise, like the front faces that UseCameraView sets.
        state.blitQuad->Vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        state.blitQuad->Uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        state.blitQuad->Triangles({0, 1, 2, 0, 2, 3});
    }
    return *state.blitQuad;
}

Material* BlitCopy() {
    auto& state = State();
    if (!state.blitCopy) {
        auto shader = Shader::Find("Hidden/Blit");
        // Nothing is stored on failure, so a later blit looks for the shader again.
        if (!shader) return nullptr;
        state.blitCopy = std::make_shared<Material>(shader);
    }
    return state.blitCopy.get();
}

// Binds a render texture, or the screen buffer for null, and records its size. The viewport is
// left as it was; callers set it from the recorded size.
void BindFramebuffer(RenderTexture* aTarget) {
    auto& state = State();
    GLuint fbo = GraphicsDevice::ScreenFramebuffer();
    state.targetWidth = GraphicsDevice::Width();
    state.targetHeight = GraphicsDevice::Height();
    if (aTarget) {
        fbo = aTarget->Framebuffer();
        state.targetWidth = aTarget->Width();
        state.targetHeight = aTarget->Height();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void SetView(const Matrix4x4& aView, const Matrix4x4& aProjection) {
    auto& state = State();
    state.view = aView;
    state.projection = aProjection;
    state.viewProjection = aProjection * aView;
    // The view matrix maps world to camera space, so the translation of its inverse is the
    // camera's position in the world.
    state.cameraPosition = Matrix4x4::Inverse(aView).position();
    // Makes each program fetch the view uniforms again at its next draw.
    ++state.viewStamp;
}

// The camera being drawn: its target bound with its viewport, and its view.
void BindCameraTarget() {
    auto& state = State();
    BindFramebuffer(state.cameraTarget.get());
    glViewport(state.viewportX, state.viewportY, state.viewportW, state.viewportH);
}

void UseCameraView() {
    auto& state = State();
    // Outside a camera there is nothing to go back to, and the view set last stays.
    if (!state.camera) return;
    SetView(state.camera->WorldToCameraMatrix(), state.camera->ProjectionMatrix());
    // Clockwise triangles face the camera in this left-handed space.
    glFrontFace(GL_CW);
}

std::shared_ptr<RenderTexture> FindTemporary(int aNameId) {
    for (const auto& [id, texture] : State().temporaries)
        if (id == aNameId) return texture;
    return nullptr;
}

// Gives one texture back and removes its entry. An unknown id does nothing, which lets
// GetTemporary call this without checking first.
void ReleaseTemporary(int aNameId) {
    auto& temporaries = State().temporaries;
    for (auto it = temporaries.begin(); it != temporaries.end(); ++it)
        if (it->first == aNameId) {
            RenderTexture::ReleaseTemporary(it->second);
            temporaries.erase(it);
            return;
        }
}

// The render texture an id names now; null for the screen buffer.
std::shared_ptr<RenderTexture> Resolve(const RenderTargetId& aId) {
    switch (aId.kind) {
        case RenderTargetId::Kind::Texture:
            return aId.texture;
        case RenderTargetId::Kind::Temporary:
            // Looked up at the moment of use, so the same id can stand for different textures as a
            // buffer takes and releases them.
            return FindTemporary(aId.nameId);
        case RenderTargetId::Kind::Camera:
        default:
            return State().cameraTarget;
    }
}

void BindTargetId(const RenderTargetId& aId) {
    auto& state = State();
    // The camera's target comes with the camera's own viewport, which may be a part of it; any
    // other target is drawn over its full size.
    if (aId.kind == RenderTargetId::Kind::Camera) {
        BindCameraTarget();
        return;
    }
    auto texture = Resolve(aId);
    // A released or never taken temporary ends here. Falling back to the camera's target leaves a
    // valid framebuffer for the commands that follow.
    if (!texture || texture->IsDestroyed()) {
        EngineLog::Error("a command names a render target that does not exist; the camera's is used");
        BindCameraTarget();
        return;
    }
    BindFramebuffer(texture.get());
    glViewport(0, 0, state.targetWidth, state.targetHeight);
}

// Draws a texture over the bound target's viewport with every pass (aPass -1) or one pass.
void DrawBlit(Texture& aSource, Material* aMaterial, int aPass) {
    auto& state = State();
    Material* material = aMaterial ? aMaterial : BlitCopy();
    if (!material) return;
    ++state.stats.passes;
    // The source is only borrowed for this draw.
    state.blitSource.SetTexture(Ids().mainTex, std::shared_ptr<Texture>(std::shared_ptr<Texture>(), &aSource));
    // A material without a shader gives zero passes, and nothing is drawn.
    auto shader = material->GetShader();
    const int passes = shader ? shader->PassCount() : 0;
    for (int p = 0; p < passes; ++p)
        if (aPass < 0 || p == aPass)
            Graphics::DrawSubMesh(BlitQuad(), 0, *material, p, Matrix4x4::Identity(), &state.blitSource);
    // Drops the borrowed pointer, which would dangle once the source is destroyed.
    state.blitSource.SetTexture(Ids().mainTex, nullptr);
    glBindVertexArray(0);
}

// The screen buffer is no texture: what is read from it is first copied into a temporary one.
std::shared_ptr<RenderTexture> CopyOfScreen() {
    auto copy = RenderTexture::GetTemporary(GraphicsDevice::Width(), GraphicsDevice::Height());
    const GLuint fbo = copy->Framebuffer();
    // Without a framebuffer there is nothing to copy into; the texture is still returned so that
    // the caller can release it.
    if (!fbo) return copy;
    // Splits the read and draw bindings. The caller must bind a target afterwards, which sets both
    // again, as RunBlit does.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GraphicsDevice::ScreenFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, GraphicsDevice::Width(), GraphicsDevice::Height(), 0, 0, GraphicsDevice::Width(),
                      GraphicsDevice::Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return copy;
}

void RunBlit(const CommandBuffer::Command& c) {
    std::shared_ptr<Texture> source;
    std::shared_ptr<RenderTexture> screenCopy;
    // A sheet on a blit carries a plain texture as its source; render textures come by id.
    if (c.hasSheet) {
        source = c.sheet.GetTexture(Ids().mainTex);
    } else {
        auto resolved = Resolve(c.source);
        if (resolved) {
            source = resolved;
        } else if (c.source.kind == RenderTargetId::Kind::Camera) {
            screenCopy = CopyOfScreen();
            source = screenCopy;
        }
    }
    if (!source || source->IsDestroyed()) {
        EngineLog::Error("a blit reads a texture that does not exist; it is left out");
        return;
    }
    // Sampling a texture while drawing into it gives undefined results in GL.
    if (source == Resolve(c.target) && c.target.kind != RenderTargetId::Kind::Camera) {
        EngineLog::Error("a blit reads and writes the same texture; it is left out");
        return;
    }
    // Bound only now, because CopyOfScreen above changes the framebuffer bindings.
    BindTargetId(c.target);
    DrawBlit(*source, c.material.get(), c.pass);
    // Given back after the draw, so the pool cannot hand it out again while it is being read.
    if (screenCopy) RenderTexture::ReleaseTemporary(screenCopy);
}

void ClearBound(bool aDepth, bool aColor, const Color& aColorValue) {
    auto& state = State();
    // glClear ignores the viewport but obeys the scissor, so the scissor keeps a camera that
    // covers half the target from clearing the other half.
    glEnable(GL_SCISSOR_TEST);
    GLint viewport[4] = {0, 0, state.targetWidth, state.targetHeight};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Clears obey the write masks as well: a depth mask left off by a transparent draw would keep
    // the depth buffer as it was.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    GLbitfield bits = 0;
    if (aDepth) bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (aColor) {
        glClearColor(aColorValue.r, aColorValue.g, aColorValue.b, aColorValue.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    // The masks set above differ from what the cache may hold.
    Invalidate();
}

void DrawCommand(const CommandBuffer::Command& c) {
    Material& material = *c.material;
    auto shader = material.GetShader();
    // The buffer keeps the objects' memory alive, but they may have been destroyed between
    // recording and running.
    if (!shader || material.IsDestroyed() || c.mesh->IsDestroyed()) return;
    const PropertySheet* sheet = c.hasSheet ? &c.sheet : nullptr;
    const Matrix4x4* instances = c.count > 0 ? c.matrices.data() : nullptr;
    // A pass named by number is drawn whatever its tag says.
    if (c.pass >= 0) {
        Graphics::DrawSubMesh(*c.mesh, c.subMesh, material, c.pass, c.matrix, sheet, instances, c.count);
        return;
    }
    // With no pass given, those with a default tag are drawn in the shader's order. Only the tags
    // of the settings matter here, as there is nothing to sort.
    for (int p = 0; p < shader->PassCount(); ++p)
        if (PassMatches(*shader->GetPass(p), DefaultPasses(false)))
            Graphics::DrawSubMesh(*c.mesh, c.subMesh, material, p, c.matrix, sheet, instances, c.count);
}

// Runs the commands in recorded order and leaves target, view, keywords and globals as the last
// ones set them. Callers put the camera's target and view back; keywords and globals stay changed.
void RunCommands(const CommandBuffer& aCmd) {
    auto& state = State();
    const CommandBuffer::Command* commands = aCmd.Commands();
    for (int i = 0; i < aCmd.CommandCount(); ++i) {
        const auto& c = commands[i];
        switch (c.op) {
            case CommandBuffer::Command::Op::SetTarget:
                BindTargetId(c.target);
                break;
            case CommandBuffer::Command::Op::ClearTarget:
                ClearBound(c.flag, c.flag2, c.color);
                break;
            case CommandBuffer::Command::Op::SetViewProjection:
                SetView(c.matrix, c.matrix2);
                break;
            case CommandBuffer::Command::Op::SetGlobals:
                // Merged and not replaced, so globals that the command does not name keep their
                // values.
                Shader::Globals().Merge(c.sheet);
                break;
            case CommandBuffer::Command::Op::SetGlobalTarget:
                Shader::Globals().SetTexture(c.nameId, Resolve(c.target));
                break;
            case CommandBuffer::Command::Op::Keyword:
                if (c.flag)
                    Shader::EnableKeyword(c.keyword);
                else
                    Shader::DisableKeyword(c.keyword);
                break;
            case CommandBuffer::Command::Op::GetTemporary: {
                // Returning the earlier texture first keeps one entry for each id, on which
                // FindTemporary and ReleaseTemporary rely.
                ReleaseTemporary(c.nameId);
                int w = c.width, h = c.height;
                // One missing dimension replaces both: a request for 512 by 0 takes the full width
                // and height of the target.
                if (w <= 0 || h <= 0) {
                    w = state.cameraTarget ? state.cameraTarget->Width() : GraphicsDevice::Width();
                    h = state.cameraTarget ? state.cameraTarget->Height() : GraphicsDevice::Height();
                }
                auto texture = RenderTexture::GetTemporary(w, h, c.depthBits, c.format, c.filter);
                texture->Framebuffer();  // made now, so binding it later changes nothing else
                state.temporaries.emplace_back(c.nameId, texture);
                Shader::Globals().SetTexture(c.nameId, texture);
                // The binding goes back to the camera's target, so a recording that draws
                // elsewhere sets its target after taking its temporaries.
                glBindFramebuffer(GL_FRAMEBUFFER, state.cameraTarget ? state.cameraTarget->Framebuffer()
                                                                     : GraphicsDevice::ScreenFramebuffer());
                break;
            }
            case CommandBuffer::Command::Op::ReleaseTemporary:
                ReleaseTemporary(c.nameId);
                break;
            case CommandBuffer::Command::Op::Blit:
                RunBlit(c);
                break;
            case CommandBuffer::Command::Op::Draw:
                DrawCommand(c);
                break;
        }
    }
    // Unbinding keeps later buffer calls from altering the last mesh's vertex array.
    glBindVertexArray(0);
}

// Culls the live renderers and this frame's submitted draws for the camera being drawn.
void Cull(Camera& aCamera) {
    auto& state = State();
    state.items.clear();
    // Uses the view that UseCameraView has set, so this must run after it and before a pass
    // changes the view.
    const auto planes = Planes(state.viewProjection);
    const Vector3 eye = state.cameraPosition;
    const Vector3 forward = aCamera.CameraToWorldMatrix().MultiplyVector(Vector3(0, 0, 1));
    const int mask = aCamera.CullingMask();
    auto depthOf = [&](const Vector3& aPoint) {
        const Vector3 d = aPoint - eye;
        // Depth along the view direction and not the straight distance, so objects side by side on
        // a plane facing the camera sort as equally far.
        return d.x * forward.x + d.y * forward.y + d.z * forward.z;
    };
    for (Renderer* r : Renderer::AllLive()) {
        auto* owner = r->Owner().get();
        if (!owner || !((mask >> owner->Layer()) & 1)) continue;
        // Comes before the mesh and matrix are read, so the renderer can bring them up to date for
        // this camera.
        r->PrepareDraw(aCamera);
        Mesh* mesh = r->DrawnMesh();
        if (!mesh) continue;
        const Matrix4x4 model = r->DrawMatrix();
        const Bounds bounds = r->BoundsIn(model);
        if (!Visible(planes, bounds)) continue;
        // Only ever set here; RenderFrame clears the mark once per frame, so it tells whether any
        // camera saw the renderer.
        r->MarkVisible(true);
        const float distance = depthOf(bounds.center);
        const auto& materials = r->MaterialList();
        // A sub-mesh needs a material at its own index: a mesh with 3 sub-meshes and 2 materials
        // gives at most 2 items.
        const int subMeshes = std::min(mesh->SubMeshCount(), static_cast<int>(materials.size()));
        const int sortingLayer = SortingLayer::GetLayerValueFromID(r->SortingLayerID());
        for (int i = 0; i < subMeshes; ++i)
            if (materials[i] && !materials[i]->IsDestroyed())
                state.items.push_back({r, nullptr, mesh, i, materials[i].get(), model, materials[i]->RenderQueue(),
                                       distance, owner->Layer(), sortingLayer, r->SortingOrder()});
    }
    for (size_t i = 0; i < state.submittedCount; ++i) {
        const Submitted& s = state.submitted[i];
        // The layer is clamped to 0 to 31 when the draw is submitted, which keeps this shift in
        // range.
        if ((s.camera && s.camera != &aCamera) || !((mask >> s.layer) & 1)) continue;
        if (s.mesh->IsDestroyed() || s.material->IsDestroyed()) continue;
        // Submitted draws are not tested against the frustum. They sort by the model matrix's
        // position, with sorting layer and order 0; for an instanced draw that position is the
        // origin, whatever its matrices are.
        state.items.push_back({nullptr, &s, s.mesh.get(), s.subMesh, s.material.get(), s.model,
                               s.material->RenderQueue(), depthOf(s.model.position()), s.layer, 0, 0});
    }
}

// Draws the culled items that pass the filter. It leaves the item list as it is, so passes may
// call it several times for one camera with different settings.
void DrawItems(const DrawSettings& aSettings, const DrawFilter& aFilter) {
    auto& state = State();
    auto& order = state.order;
    order.clear();
    for (uint32_t i = 0; i < state.items.size(); ++i) {
        const DrawItem& item = state.items[i];
        if (item.queue < aFilter.queueMin || item.queue > aFilter.queueMax || !((aFilter.layerMask >> item.layer) & 1))
            continue;
        order.push_back(i);
    }
    const auto& items = state.items;
    if (aSettings.transparentSort)
        std::sort(order.begin(), order.end(), [&](uint32_t ia, uint32_t ib) {
            const DrawItem &a = items[ia], &b = items[ib];
            if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            if (a.queue != b.queue) return a.queue < b.queue;
            // Farther first, so that nearer transparent surfaces blend over those behind them:
            // distance 10 is drawn before 4.
            if (a.distance != b.distance) return a.distance > b.distance;
            // std::sort does not keep the order of equal items; comparing indices does, and stops
            // ties from flickering between frames.
            return ia < ib;
        });
    else
        std::sort(order.begin(), order.end(), [&](uint32_t ia, uint32_t ib) {
            const DrawItem &a = items[ia], &b = items[ib];
            if (a.queue != b.queue) return a.queue < b.queue;
            // Nearer first, so that the depth test can reject hidden pixels of what is drawn
            // later.
            if (a.distance != b.distance) return a.distance < b.distance;
            return ia < ib;
        });
    for (uint32_t index : order) {
        const DrawItem& item = items[index];
        Shader* shader = item.material->GetShader().get();
        if (!shader) continue;
        const PropertySheet* block =
            item.renderer ? item.renderer->DrawBlock() : (item.submitted->hasSheet ? &item.submitted->sheet : nullptr);
        const Matrix4x4* instances =
            item.submitted && item.submitted->count > 0 ? item.submitted->matrices.data() : nullptr;
        const int count = item.submitted ? item.submitted->count : 0;
        // All matching passes of one item are drawn before the next item.
        for (int p = 0; p < shader->PassCount(); ++p)
            if (PassMatches(*shader->GetPass(p), aSettings))
                Graphics::DrawSubMesh(*item.mesh, item.subMesh, *item.material, p, item.model, block, instances, count);
    }
    glBindVertexArray(0);
}

// Hands out a reused slot with the sheet and count reset, since these decide how the draw is read.
// The callers must fill in the mesh, material, model, layer, sub-mesh and camera themselves.
Submitted& NextSubmitted() {
    auto& state = State();
    if (state.submittedCount == state.submitted.size()) state.submitted.emplace_back();
    Submitted& s = state.submitted[state.submittedCount++];
    s.hasSheet = false;
    s.count = 0;
    return s;
}

void ClearSubmitted() {
    auto& state = State();
    for (size_t i = 0; i < state.submittedCount; ++i) {
        state.submitted[i].mesh.reset();
        state.submitted[i].material.reset();
    }
    state.submittedCount = 0;
}

// Runs the passes from `aNext` whose event is below `aLimit`; returns the first one not run.
size_t RunPassesBelow(size_t aNext, int aLimit) {
    auto& state = State();
    auto& passes = state.context.Passes();
    for (; aNext < passes.size() && static_cast<int>(passes[aNext]->Event()) < aLimit; ++aNext) {
        passes[aNext]->Execute(state.context);
        // A pass may leave another target, viewport or view behind, and the next one expects the
        // camera's.
        BindCameraTarget();
        UseCameraView();
        Invalidate();
    }
    return aNext;
}

// Runs and empties the buffer so that the next callback can record into it, then goes back to the
// camera's target and view.
void RunStep(CommandBuffer& aCmd) {
    RunCommands(aCmd);
    aCmd.Clear();
    BindCameraTarget();
    UseCameraView();
    Invalidate();
}

void DrawOneCamera(Camera& aCamera, const std::shared_ptr<RenderTexture>& aTarget, bool aOverlay) {
    auto& state = State();
    state.camera = &aCamera;
    state.cameraTarget = aTarget;
    // Bound before the viewport is worked out, because this sets the target size used below.
    BindFramebuffer(aTarget.get());
    // The viewport rect over the target drawn into, which for an overlay is its base camera's.
    const Rect v = aCamera.ViewportRect();
    const float w = static_cast<float>(state.targetWidth), h = static_cast<float>(state.targetHeight);
    const float x0 = std::clamp(v.x, 0.0f, 1.0f) * w, y0 = std::clamp(v.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f) * w, y1 = std::clamp(v.y + v.height, 0.0f, 1.0f) * h;
    // Both edges are clamped before the size is taken: on a target 800 wide, x -0.25 with width
    // 0.5 gives edges 0 and 200, so the visible part is 200 pixels wide and not 400.
    state.viewportX = static_cast<int>(std::lround(x0));
    state.viewportY = static_cast<int>(std::lround(y0));
    state.viewportW = static_cast<int>(std::lround(x1 - x0));
    state.viewportH = static_cast<int>(std::lround(y1 - y0));
    // A camera with no visible area runs no passes and clears nothing.
    if (state.viewportW <= 0 || state.viewportH <= 0) return;
    glViewport(state.viewportX, state.viewportY, state.viewportW, state.viewportH);
    ++state.stats.passes;
    Invalidate();

    const CameraClearFlags flags = aCamera.ClearFlags();
    if (flags != CameraClearFlags::Nothing) {
        // An overlay clears depth and stencil but keeps the colour, because the base camera's
        // picture is already in the target.
        const bool color = !aOverlay && (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox);
        ClearBound(true, color, aCamera.BackgroundColor());
    }
    UseCameraView();

    // The passes that the pipeline's features enqueue for this camera, ordered by event.
    RenderContext& context = state.context;
    // Empties the pass list and sets the target's size and format before the features see the
    // context.
    context.Begin(aCamera, aTarget);
    if (auto asset = RenderPipelineAsset::Current())
        for (const auto& feature : asset->FeatureList())
            if (feature->IsActive()) feature->AddRenderPasses(context);
    auto& passes = context.Passes();
    // Insertion sort keeps the enqueue order within one event and allocates nothing.
    for (size_t i = 1; i < passes.size(); ++i)
        for (size_t j = i; j > 0 && passes[j]->Event() < passes[j - 1]->Event(); --j)
            std::swap(passes[j], passes[j - 1]);
    // Gathers each pass once across the whole stack, so that its end-of-stack callback runs a
    // single time even if several cameras used it.
    for (const auto& pass : passes)
        if (std::find(state.stackPasses.begin(), state.stackPasses.end(), pass) == state.stackPasses.end())
            state.stackPasses.push_back(pass);

    auto cmd = CommandBufferPool::Get("camera set-up");
    // Each pass's set-up commands run before the next pass is asked, so a later pass finds the
    // temporaries and globals of an earlier one ready.
    for (const auto& pass : passes) {
        pass->OnCameraSetup(*cmd, context);
        pass->Configure(*cmd, context);
        RunStep(*cmd);
    }
    // Set-up comes first; the item list belongs to this camera only from here on.
    Cull(aCamera);
    size_t next = RunPassesBelow(0, static_cast<int>(RenderPassEvent::AfterOpaques));
    // Queues up to 2500 are drawn as opaque and 2501 and above as transparent, so each item falls
    // on one side.
    DrawItems(DefaultPasses(false), DrawFilter{0, 2500, -1});
    next = RunPassesBelow(next, static_cast<int>(RenderPassEvent::AfterSky));
    next = RunPassesBelow(next, static_cast<int>(RenderPassEvent::AfterTransparents));
    DrawItems(DefaultPasses(true), DrawFilter{2501, 1 << 30, -1});
    // The limit is meant to lie above any event, so the passes that are left run now.
    RunPassesBelow(next, 1 << 30);
    // Clean-up waits until all passes have run, because a later pass may still read what an
    // earlier one made.
    for (const auto& pass : passes) {
        pass->OnCameraCleanup(*cmd);
        pass->FrameCleanup(*cmd);
        RunStep(*cmd);
    }
    CommandBufferPool::Release(cmd);
    // Releases the context's hold on the passes; those still needed are kept by stackPasses.
    passes.clear();
}

void DrawStack(Camera& aBase) {
    auto& state = State();
    // Overlays draw into the base camera's target and their own is not consulted.
    auto target = aBase.TargetTexture();
    if (target && target->IsDestroyed()) return;
    state.stackPasses.clear();
    DrawOneCamera(aBase, target, false);
    // The stack holds weak references, so cameras that are gone are skipped. So are disabled ones,
    // those no longer of the overlay type and the base itself.
    for (const auto& weak : aBase.StackList()) {
        auto overlay = weak.lock();
        if (!overlay || overlay.get() == &aBase || !overlay->IsActiveAndEnabled() ||
            overlay->RenderType() != CameraRenderType::Overlay)
            continue;
        DrawOneCamera(*overlay, target, true);
    }
    if (!state.stackPasses.empty()) {
        auto cmd = CommandBufferPool::Get("camera stack");
        for (const auto& pass : state.stackPasses) {
            pass->OnFinishCameraStack(*cmd);
            RunStep(*cmd);
        }
        CommandBufferPool::Release(cmd);
    }
    state.stackPasses.clear();
    // A null camera is how ExecuteCommandBuffer tells that no camera is being drawn.
    state.camera = nullptr;
    state.cameraTarget = nullptr;
    // Temporaries that no step gave back return to the pool with the stack.
    while (!state.temporaries.empty()) ReleaseTemporary(state.temporaries.back().first);
}

void DrawScreenOverlays() {
    auto& state = State();
    if (state.overlays.empty()) return;
    BindFramebuffer(nullptr);
    state.viewportX = state.viewportY = 0;
    state.viewportW = state.targetWidth;
    state.viewportH = state.targetHeight;
    glViewport(0, 0, state.targetWidth, state.targetHeight);
    // Depth and stencil left by the cameras would hide parts of the overlays; the colour stays as
    // the picture beneath them.
    ClearBound(true, false, Color());
    // One unit is one pixel of the screen buffer, and depths from -1000 to 1000 are kept.
    SetView(Matrix4x4::Identity(), Matrix4x4::Ortho(0, static_cast<float>(state.targetWidth), 0,
                                                    static_cast<float>(state.targetHeight), -1000, 1000));
    glFrontFace(GL_CW);
    // A drawer may add or remove drawers, itself too: while the list is walked, removed ones are only
    // marked and added ones wait; both take effect after the walk.
    state.drawingOverlays = true;
    for (size_t i = 0; i < state.overlays.size(); ++i) {
        if (!state.overlays[i].removed && state.overlays[i].draw) state.overlays[i].draw();
        // A drawer may have changed the target, viewport or view; each one starts from the same
        // set-up.
        BindFramebuffer(nullptr);
        glViewport(0, 0, state.targetWidth, state.targetHeight);
        SetView(Matrix4x4::Identity(), Matrix4x4::Ortho(0, static_cast<float>(state.targetWidth), 0,
                                                        static_cast<float>(state.targetHeight), -1000, 1000));
        Invalidate();
    }
    state.drawingOverlays = false;
    std::erase_if(state.overlays, [](const auto& entry) { return entry.removed; });
    // Appended after the removal, so drawers keep the order in which they were added, which is
    // also their drawing order.
    for (auto& added : state.addedOverlays) state.overlays.push_back(std::move(added));
    state.addedOverlays.clear();
}

}  // namespace

void RenderContext::Begin(Camera& aCamera, const std::shared_ptr<RenderTexture>& aTarget) {
    mCamera = &aCamera;
    mTarget = aTarget;
    mWidth = aTarget ? aTarget->Width() : GraphicsDevice::Width();
    mHeight = aTarget ? aTarget->Height() : GraphicsDevice::Height();
    mFormat = aTarget ? aTarget->Format() : RenderTextureFormat::ARGB32;
    mPasses.clear();
}

void RenderContext::EnqueuePass(const std::shared_ptr<RenderPass>& aPass) {
    // Null and a pass already in the list are ignored, so a pass runs at most once per camera.
    if (aPass && std::find(mPasses.begin(), mPasses.end(), aPass) == mPasses.end()) mPasses.push_back(aPass);
}

// Unlike RunStep it does not clear the buffer; the caller still owns the recording and may run it
// again.
void RenderContext::ExecuteCommandBuffer(CommandBuffer& aCmd) {
    RunCommands(aCmd);
    BindCameraTarget();
    UseCameraView();
    Invalidate();
}

void RenderContext::DrawRenderers(const DrawSettings& aSettings, const DrawFilter& aFilter) {
    DrawItems(aSettings, aFilter);
}

void Graphics::ActiveTargetSize(int& aWidth, int& aHeight) {
    auto active = RenderTexture::Active();
    aWidth = active ? active->Width() : GraphicsDevice::Width();
    aHeight = active ? active->Height() : GraphicsDevice::Height();
}

// Goes back to the render texture that the caller made active, or to the screen buffer when there
// is none. The viewport does not change.
void Graphics::BindActiveTarget() {
    if (!GraphicsDevice::IsOpen()) return;
    BindFramebuffer(RenderTexture::Active().get());
}

void Graphics::RestoreTarget() {
    BindActiveTarget();
    Invalidate();
}

// Frees what the renderer made in the context, so it must run while that context is still open.
// The objects are made again on first use after a new device opens.
void Graphics::ReleaseDeviceObjects() {
    auto& state = State();
    Shader::ReleasePrograms();
    if (state.blitQuad) state.blitQuad->Destroy();
    state.blitQuad = nullptr;
    state.blitCopy = nullptr;
    ClearSubmitted();
    state.temporaries.clear();
    if (state.instanceBuffer) {
        glDeleteBuffers(1, &state.instanceBuffer);
        GpuObjects::Deleted(GpuObjectKind::Buffer);
    }
    // Indices that were never used hold 0 and must not be counted as deleted.
    for (GLuint buffer : state.blockBuffers) {
        if (!buffer) continue;
        glDeleteBuffers(1, &buffer);
        GpuObjects::Deleted(GpuObjectKind::Buffer);
    }
    state.instanceBuffer = 0;
    state.blockBuffers.clear();
    state.bufferBytes = 0;
    Invalidate();
}

namespace {

/// Hands a finished frame's figures to the profiler, under the names its readers ask for.
void PublishStats(const RenderStats& aStats) {
    // Static, so the names are not built again every frame.
    static const std::string kSetPass = "SetPass Calls Count", kDrawCalls = "Draw Calls Count",
                             kBatches = "Batches Count", kTriangles = "Triangles Count", kVertices = "Vertices Count",
                             kPasses = "Render Passes Count", kGfxUsed = "Gfx Used Memory",
                             kGfxReserved = "Gfx Reserved Memory";
    Profiler::SetCounter(kSetPass, aStats.setPassCalls);
    Profiler::SetCounter(kDrawCalls, aStats.drawCalls);
    Profiler::SetCounter(kBatches, aStats.batches);
    Profiler::SetCounter(kTriangles, aStats.triangles);
    Profiler::SetCounter(kVertices, aStats.vertices);
    Profiler::SetCounter(kPasses, aStats.passes);
    // Every byte the renderer holds is in use: it keeps no reserve of its own.
    Profiler::SetCounter(kGfxUsed, static_cast<double>(aStats.graphicsMemory));
    Profiler::SetCounter(kGfxReserved, static_cast<double>(aStats.graphicsMemory));
}

}  // namespace

// The figures of the last complete frame; FrameStats gives the running ones, which are partial
// until RenderFrame ends.
RenderStats Graphics::LastFrameStats() { return State().last; }
RenderStats Graphics::FrameStats() { return State().stats; }

void Graphics::RenderFrame() {
    auto& state = State();
    state.stats = {};
    // Before any camera draws, so that all of them see the same scene settings.
    RenderSettings::ApplyGlobals();
    for (Renderer* r : Renderer::AllLive()) r->MarkVisible(false);
    if (GraphicsDevice::IsOpen())
        for (Camera* camera : Camera::DrawingOrder())
            if (camera->RenderType() == CameraRenderType::Base) DrawStack(*camera);
    if (GraphicsDevice::IsOpen()) DrawScreenOverlays();
    // Runs even with the device closed, so submitted draws do not pile up over frames that are not
    // drawn.
    ClearSubmitted();
    state.stats.graphicsMemory = Texture::TotalGpuMemory() + Mesh::TotalGpuMemory() + state.bufferBytes;
    state.last = state.stats;
    PublishStats(state.last);
    BindActiveTarget();
}

// Draws one camera at once, outside the frame loop, without its overlay stack. The draws submitted
// so far this frame are included and stay in the list for RenderFrame.
void Graphics::RenderCamera(Camera& aCamera) {
    if (!GraphicsDevice::IsOpen()) return;
    auto& state = State();
    auto target = aCamera.TargetTexture();
    if (target && target->IsDestroyed()) return;
    state.stackPasses.clear();
    DrawOneCamera(aCamera, target, false);
    // End-of-stack callbacks belong to DrawStack; here the gathered passes are just let go.
    state.stackPasses.clear();
    state.camera = nullptr;
    state.cameraTarget = nullptr;
    while (!state.temporaries.empty()) ReleaseTemporary(state.temporaries.back().first);
    BindActiveTarget();
}

// The one place that issues mesh draws. It binds the mesh, sends what differs from the cache in
// the order program, fixed state, view, values, and then draws. False means nothing was drawn: the
// shader, pass, program or sub-mesh is not available.
bool Graphics::DrawSubMesh(Mesh& aMesh, int aSubMesh, Material& aMaterial, int aPass, const Matrix4x4& aModel,
                           const PropertySheet* aBlock, const Matrix4x4* aInstances, int aCount) {
    Shader* shader = aMaterial.GetShader().get();
    if (!shader || aMaterial.IsDestroyed()) return false;
    const ShaderPass* pass = shader->GetPass(aPass);
    if (!pass) return false;
    auto& state = State();
    const bool instanced = aInstances && aCount > 0;
    // The recording methods refuse such counts, so this catches direct callers. The draw is cut to
    // fit the instance buffer and the error is reported once.
    if (instanced && aCount > kMaxInstances) {
        if (!state.reportedInstanceLimit)
            EngineLog::Error("mesh '" + aMesh.Name() + "': an instanced draw of " + std::to_string(aCount) +
                             " instances is cut to 1023");
        state.reportedInstanceLimit = true;
        aCount = kMaxInstances;
    }
    const ShaderPass::Program* program = shader->GetProgram(aPass, aMaterial.Keywords(), instanced);
    if (!program) return false;
    Mesh::DrawRange range;
    if (!aMesh.BindForDraw(aSubMesh, range)) return false;

    auto& cache = state.cache;
    // GL may give a deleted program's id to a new one, so after any build an equal id proves
    // nothing and the whole cache is dropped.
    if (cache.builds != Shader::ProgramBuilds()) {
        cache.valid = false;
        cache.builds = Shader::ProgramBuilds();
    }
    const bool programChanged = !cache.valid || cache.program != program->id;
    if (programChanged) {
        glUseProgram(program->id);
        cache.program = program->id;
        ++state.stats.setPassCalls;
    }
    // The pass's fixed-function state, with the material's stencil over it.
    const ShaderPass::Stencil& stencil = aMaterial.StencilState();
    // Program and fixed state are compared apart, because materials that share a program can still
    // differ in stencil.
    if (!cache.valid || !(cache.state.stencil == stencil) || !StateMatches(cache.state, pass->state)) {
        cache.state = pass->state;
        cache.state.stencil = stencil;
        ApplyState(cache.state);
    }
    // Set after both checks above have used the old value; the program, state and values are
    // brought up to date in this call.
    cache.valid = true;
    // Uniforms are stored in the program, so one that was in use before and has seen this view
    // needs no update while it stays bound.
    if (programChanged || program->viewStamp != state.viewStamp) {
        ApplyViewUniforms(*program);
        program->viewStamp = state.viewStamp;
    }
    const PropertySheet& sheet = aMaterial.Sheet();
    const PropertySheet& globals = Shader::Globals();
    // Values are sent again when the program, a sheet or the globals changed. Three draws in a row
    // with one material and no block count as 1 set-pass call, 1 batch and 3 draw calls.
    const bool valuesChanged = programChanged || cache.material != &sheet || cache.materialVersion != sheet.Version() ||
                               cache.defaults != &shader->Defaults() || cache.block != aBlock ||
                               (aBlock && cache.blockVersion != aBlock->Version()) ||
                               cache.globalsVersion != globals.Version();
    if (valuesChanged) {
        ++state.stats.batches;
        for (const auto& u : program->uniforms)
            if (u.role == 0 && u.type != GL_SAMPLER_2D) ApplyValue(u, Lookup(u.id, aBlock, aMaterial, *shader));
        UploadBlocks(*program, aBlock, aMaterial, *shader);
        cache.material = &sheet;
        cache.materialVersion = sheet.Version();
        cache.defaults = &shader->Defaults();
        cache.block = aBlock;
        cache.blockVersion = aBlock ? aBlock->Version() : 0;
        cache.globalsVersion = globals.Version();
    }
    // Textures are outside the cache and are bound for each draw.
    BindTextures(*program, aBlock, aMaterial, *shader);
    // The model matrix changes from draw to draw, so it is sent without a check. Instanced draws
    // take theirs from the vertex slots.
    if (!instanced)
        for (const auto& u : program->uniforms) {
            if (u.role == 1)
                SetMatrix(u.location, aModel);
            else if (u.role == 2)
                SetMatrix(u.location, Matrix4x4::Inverse(aModel));
        }

    // 36 indices are 12 triangles, and 10 instances of them count as 120. Lines and other modes
    // add none.
    const int triangles = range.mode == GL_TRIANGLES ? range.count / 3 : 0;
    if (instanced) {
        BindInstanceMatrices(aInstances, aCount);
        glDrawElementsInstanced(range.mode, range.count, range.indexType, reinterpret_cast<const void*>(range.offset),
                                aCount);
        UnbindInstanceMatrices();
        state.stats.vertices += aMesh.VertexCount() * aCount;
        state.stats.triangles += triangles * aCount;
    } else {
        // With an index buffer bound, the last argument is a byte offset into it and not an
        // address.
        glDrawElements(range.mode, range.count, range.indexType, reinterpret_cast<const void*>(range.offset));
        state.stats.vertices += aMesh.VertexCount();
        state.stats.triangles += triangles;
    }
    ++state.stats.drawCalls;
    return true;
}

void Graphics::Blit(Texture& aSource, RenderTexture* aTarget, Material* aMaterial, int aPass) {
    if (!GraphicsDevice::IsOpen()) return;
    auto& state = State();
    if (aTarget && aTarget == &aSource) {
        EngineLog::Error("a blit reads and writes the same texture; it is left out");
        return;
    }
    BindFramebuffer(aTarget);
    glViewport(0, 0, state.targetWidth, state.targetHeight);
    DrawBlit(aSource, aMaterial, aPass);
    // Puts the active target back, but the viewport stays at the size of the blit's target.
    BindActiveTarget();
}

// Draws at once into whatever target, viewport and view are bound, without culling or sorting.
void Graphics::DrawMeshNow(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aSubMesh, int aPass) {
    if (!GraphicsDevice::IsOpen()) return;
    DrawSubMesh(aMesh, aSubMesh, aMaterial, aPass, aMatrix, nullptr);
    glBindVertexArray(0);
}

void Graphics::DrawMesh(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aLayer, Camera* aCamera,
                        int aSubMesh, const MaterialPropertyBlock* aBlock) {
    auto mesh = SharedFrom(&aMesh);
    auto material = SharedFrom(&aMaterial);
    if (!mesh || !material) return;
    Submitted& s = NextSubmitted();
    s.mesh = mesh;
    s.material = material;
    s.model = aMatrix;
    s.subMesh = aSubMesh;
    // Kept within the 32 bits of the culling mask: layer 40 becomes 31.
    s.layer = std::clamp(aLayer, 0, 31);
    s.camera = aCamera;
    if (aBlock && !aBlock->IsEmpty()) {
        s.hasSheet = true;
        s.sheet = aBlock->Sheet();
    }
}

void Graphics::DrawMeshInstanced(Mesh& aMesh, int aSubMesh, Material& aMaterial,
                                 const std::vector<Matrix4x4>& aMatrices, int aCount,
                                 const MaterialPropertyBlock* aBlock, int aLayer, Camera* aCamera) {
    // For 4 matrices, counts of -1 and 10 both give 4.
    const int count = aCount < 0 ? static_cast<int>(aMatrices.size()) : std::min<int>(aCount, aMatrices.size());
    if (count > kMaxInstances) {
        EngineLog::Error("mesh '" + aMesh.Name() + "': an instanced draw of " + std::to_string(count) +
                         " instances is refused; one draw takes at most 1023");
        return;
    }
    // A count of 0 would be read as a plain draw later, so it ends here.
    if (count <= 0) return;
    auto mesh = SharedFrom(&aMesh);
    auto material = SharedFrom(&aMaterial);
    if (!mesh || !material) return;
    Submitted& s = NextSubmitted();
    s.mesh = mesh;
    s.material = material;
    s.model = Matrix4x4::Identity();
    // Copied, so the caller may reuse its list before the frame is drawn.
    s.matrices.assign(aMatrices.begin(), aMatrices.begin() + count);
    s.count = count;
    s.subMesh = aSubMesh;
    s.layer = std::clamp(aLayer, 0, 31);
    s.camera = aCamera;
    if (aBlock && !aBlock->IsEmpty()) {
        s.hasSheet = true;
        s.sheet = aBlock->Sheet();
    }
}

void Graphics::ExecuteCommandBuffer(CommandBuffer& aCmd) {
    if (!GraphicsDevice::IsOpen()) return;
    auto& state = State();
    // A pass may call this while its camera is drawn; the camera's target and view then apply and
    // its temporaries live on until the stack ends.
    const bool inCamera = state.camera != nullptr;
    if (!inCamera) {
        // The active render texture plays the part of the camera's target, so commands that name
        // that target also work outside a camera.
        state.cameraTarget = RenderTexture::Active();
        BindFramebuffer(state.cameraTarget.get());
        state.viewportX = state.viewportY = 0;
        state.viewportW = state.targetWidth;
        state.viewportH = state.targetHeight;
        glViewport(0, 0, state.targetWidth, state.targetHeight);
    }
    // Other code may have changed GL since the last draw, so the first command starts from a full
    // set-up.
    Invalidate();
    RunCommands(aCmd);
    if (inCamera) {
        BindCameraTarget();
        UseCameraView();
    } else {
        state.cameraTarget = nullptr;
        while (!state.temporaries.empty()) ReleaseTemporary(state.temporaries.back().first);
        BindActiveTarget();
    }
    Invalidate();
}

int Graphics::AddScreenOverlay(std::function<void()> aDraw) {
    auto& state = State();
    // Handles count up from 1 and are not given out again, so an old handle cannot remove a newer
    // overlay.
    const int handle = state.nextOverlay++;
    (state.drawingOverlays ? state.addedOverlays : state.overlays).push_back({handle, false, std::move(aDraw)});
    return handle;
}

void Graphics::RemoveScreenOverlay(int aHandle) {
    auto& state = State();
    // Marking is enough while the list is being walked: DrawScreenOverlays skips marked entries
    // and erases them afterwards. An unknown handle changes nothing.
    for (auto& entry : state.overlays)
        if (entry.handle == aHandle) entry.removed = true;
    // A waiting entry can be erased directly, even during the walk, because only the main list is
    // being walked.
    std::erase_if(state.addedOverlays, [&](const auto& entry) { return entry.handle == aHandle; });
    if (!state.drawingOverlays) std::erase_if(state.overlays, [](const auto& entry) { return entry.removed; });
}

}  // namespace Engine
