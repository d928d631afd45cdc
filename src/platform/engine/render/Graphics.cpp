#include "platform/engine/render/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Gl.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

struct Builtins {
    int objectToWorld = Shader::PropertyToID("_ObjectToWorld");
    int worldToObject = Shader::PropertyToID("_WorldToObject");
    int view = Shader::PropertyToID("_MatrixV");
    int projection = Shader::PropertyToID("_MatrixP");
    int viewProjection = Shader::PropertyToID("_MatrixVP");
    int time = Shader::PropertyToID("_Time");
    int screen = Shader::PropertyToID("_ScreenParams");
    int cameraPosition = Shader::PropertyToID("_WorldSpaceCameraPos");
    int mainTex = Shader::PropertyToID("_MainTex");
};

const Builtins& Ids() {
    static const Builtins ids;
    return ids;
}

struct FrameState {
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    Matrix4x4 viewProjection = Matrix4x4::Identity();
    Vector3 cameraPosition{0, 0, 0};
    int targetWidth = 1;
    int targetHeight = 1;
    uint32_t program = 0;
    RenderStats stats;
    RenderStats last;
    std::shared_ptr<Mesh> blitQuad;
    std::shared_ptr<Material> blitCopy;
};

FrameState& State() {
    static FrameState state;
    return state;
}

bool DrawsInCameraPass(const ShaderPass& aPass) {
    auto it = aPass.tags.find("LightMode");
    return it == aPass.tags.end() || it->second == "SRPDefaultUnlit" || it->second == "UniversalForward";
}

// Frustum planes (a, b, c, d with a*x + b*y + c*z + d >= 0 inside) of a view-projection matrix.
std::array<Vector4, 6> Planes(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); };
    auto sub = [](const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); };
    return {add(r3, r0), sub(r3, r0), add(r3, r1), sub(r3, r1), add(r3, r2), sub(r3, r2)};
}

bool Visible(const std::array<Vector4, 6>& aPlanes, const Bounds& aBounds) {
    const Vector3 c = aBounds.center, e = aBounds.extents;
    for (const auto& p : aPlanes) {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        const float radius = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
        if (distance + radius < 0) return false;
    }
    return true;
}

void ApplyState(const ShaderPass::State& s) {
    if (s.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(s.srcColor, s.dstColor, s.srcAlpha, s.dstAlpha);
    } else {
        glDisable(GL_BLEND);
    }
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
        glCullFace(s.cull == 1 ? GL_FRONT : GL_BACK);
    }
    glColorMask(s.colorMask & 1, (s.colorMask >> 1) & 1, (s.colorMask >> 2) & 1, (s.colorMask >> 3) & 1);
}

void SetMatrix(GLint aLocation, const Matrix4x4& aMatrix) {
    glUniformMatrix4fv(aLocation, 1, GL_FALSE, reinterpret_cast<const float*>(&aMatrix));
}

void ApplyUniform(const ShaderPass::Uniform& u, const PropertySheet::Value* v, int& aUnit) {
    static const std::array<float, 16> zero{};
    const float* data = v ? (v->array.empty() ? v->data.data() : v->array.data()) : zero.data();
    const int available = v && !v->array.empty() ? static_cast<int>(v->array.size()) : 16;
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
            glUniform1i(u.location, static_cast<int>(data[0]));
            break;
        case GL_SAMPLER_2D: {
            Texture* texture = v && v->texture && !v->texture->IsDestroyed() ? v->texture.get() : nullptr;
            GLuint name = texture ? texture->Bind() : 0;
            if (!name) name = Texture2D::WhiteTexture()->Bind();
            glActiveTexture(GL_TEXTURE0 + u.unit);
            glBindTexture(GL_TEXTURE_2D, name);
            ++aUnit;
            break;
        }
        default:
            break;
    }
}

struct DrawItem {
    Renderer* renderer;
    Mesh* mesh;
    int subMesh;
    Material* material;
    Matrix4x4 model;
    int queue;
    float distance;
};

Mesh& BlitQuad() {
    auto& state = State();
    if (!state.blitQuad) {
        state.blitQuad = std::make_shared<Mesh>("blit quad");
        state.blitQuad->Vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        state.blitQuad->Uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        state.blitQuad->Triangles({0, 1, 2, 0, 2, 3});
    }
    return *state.blitQuad;
}

void BindTarget(RenderTexture* aTarget) {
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

}  // namespace

void Graphics::ActiveTargetSize(int& aWidth, int& aHeight) {
    auto active = RenderTexture::Active();
    aWidth = active ? active->Width() : GraphicsDevice::Width();
    aHeight = active ? active->Height() : GraphicsDevice::Height();
}

void Graphics::BindActiveTarget() {
    if (!GraphicsDevice::IsOpen()) return;
    BindTarget(RenderTexture::Active().get());
}

void Graphics::ReleaseDeviceObjects() {
    auto& state = State();
    Shader::ReleasePrograms();
    if (state.blitQuad) state.blitQuad->Destroy();
    state.blitQuad = nullptr;
    state.blitCopy = nullptr;
    state.program = 0;
}

RenderStats Graphics::LastFrameStats() { return State().last; }
RenderStats Graphics::FrameStats() { return State().stats; }

void Graphics::RenderFrame() {
    auto& state = State();
    state.stats = {};
    for (Renderer* r : Renderer::AllLive()) r->MarkVisible(false);
    for (Camera* camera : Camera::AllCameras()) RenderCamera(*camera);
    state.stats.graphicsMemory = Texture::TotalGpuMemory() + Mesh::TotalGpuMemory();
    state.last = state.stats;
    BindActiveTarget();
}

bool Graphics::DrawSubMesh(Mesh& aMesh, int aSubMesh, Material& aMaterial, int aPass, const Matrix4x4& aModel,
                           const PropertySheet* aBlock) {
    auto shader = aMaterial.GetShader();
    if (!shader || aMaterial.IsDestroyed()) return false;
    const ShaderPass* pass = shader->GetPass(aPass);
    const ShaderPass::Program* program = pass ? shader->GetProgram(aPass, aMaterial.Keywords()) : nullptr;
    if (!program) return false;
    Mesh::DrawRange range;
    if (!aMesh.BindForDraw(aSubMesh, range)) return false;
    auto& state = State();
    if (state.program != program->id) {
        glUseProgram(program->id);
        state.program = program->id;
        ++state.stats.setPassCalls;
    }
    ApplyState(pass->state);
    const auto& ids = Ids();
    int unit = 0;
    for (const auto& u : program->uniforms) {
        if (u.id == ids.objectToWorld) {
            SetMatrix(u.location, aModel);
        } else if (u.id == ids.worldToObject) {
            SetMatrix(u.location, Matrix4x4::Inverse(aModel));
        } else if (u.id == ids.view) {
            SetMatrix(u.location, state.view);
        } else if (u.id == ids.projection) {
            SetMatrix(u.location, state.projection);
        } else if (u.id == ids.viewProjection) {
            SetMatrix(u.location, state.viewProjection);
        } else if (u.id == ids.time) {
            const float t = static_cast<float>(Time::GameTime());
            glUniform4f(u.location, t / 20, t, t * 2, t * 3);
        } else if (u.id == ids.screen) {
            glUniform4f(u.location, static_cast<float>(state.targetWidth), static_cast<float>(state.targetHeight),
                        1.0f + 1.0f / static_cast<float>(state.targetWidth),
                        1.0f + 1.0f / static_cast<float>(state.targetHeight));
        } else if (u.id == ids.cameraPosition) {
            glUniform3f(u.location, state.cameraPosition.x, state.cameraPosition.y, state.cameraPosition.z);
        } else {
            const PropertySheet::Value* v = aBlock ? aBlock->Find(u.id) : nullptr;
            if (!v) v = aMaterial.Sheet().Find(u.id);
            if (!v) v = shader->Defaults().Find(u.id);
            if (!v) v = Shader::Globals().Find(u.id);
            ApplyUniform(u, v, unit);
        }
    }
    glDrawElements(range.mode, range.count, range.indexType, reinterpret_cast<const void*>(range.offset));
    ++state.stats.drawCalls;
    state.stats.vertices += aMesh.VertexCount();
    if (range.mode == GL_TRIANGLES) state.stats.triangles += range.count / 3;
    return true;
}

void Graphics::RenderCamera(Camera& aCamera) {
    if (!GraphicsDevice::IsOpen()) return;
    auto& state = State();
    auto target = aCamera.TargetTexture();
    if (target && target->IsDestroyed()) return;
    BindTarget(target.get());
    const Rect pixels = aCamera.PixelRect();
    const int x = static_cast<int>(pixels.x), y = static_cast<int>(pixels.y);
    const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    ++state.stats.passes;

    const CameraClearFlags flags = aCamera.ClearFlags();
    if (flags != CameraClearFlags::Nothing) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox) {
            const Color c = aCamera.BackgroundColor();
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    state.view = aCamera.WorldToCameraMatrix();
    state.projection = aCamera.ProjectionMatrix();
    state.viewProjection = state.projection * state.view;
    state.cameraPosition = aCamera.CameraToWorldMatrix().position();
    // Clockwise triangles face the camera in this left-handed space.
    glFrontFace(GL_CW);

    const auto planes = Planes(state.viewProjection);
    const Vector3 eye = state.cameraPosition;
    const Vector3 forward = aCamera.CameraToWorldMatrix().MultiplyVector(Vector3(0, 0, 1));
    std::vector<DrawItem> items;
    const int mask = aCamera.CullingMask();
    for (Renderer* r : Renderer::AllLive()) {
        auto owner = r->Owner();
        if (!owner || !((mask >> owner->Layer()) & 1)) continue;
        r->PrepareForCamera(aCamera);
        Mesh* mesh = r->DrawnMesh();
        if (!mesh) continue;
        const Bounds bounds = r->Bounds();
        if (!Visible(planes, bounds)) continue;
        r->MarkVisible(true);
        const Matrix4x4 model = r->LocalToWorldMatrix();
        const Vector3 d = bounds.center - eye;
        const float distance = d.x * forward.x + d.y * forward.y + d.z * forward.z;
        const auto materials = r->SharedMaterials();
        const int subMeshes = std::min(mesh->SubMeshCount(), static_cast<int>(materials.size()));
        for (int i = 0; i < subMeshes; ++i)
            if (materials[i] && !materials[i]->IsDestroyed())
                items.push_back({r, mesh, i, materials[i].get(), model, materials[i]->RenderQueue(), distance});
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aOpaque = a.queue <= 2500, bOpaque = b.queue <= 2500;
        if (aOpaque != bOpaque) return aOpaque;
        if (aOpaque) {
            if (a.queue != b.queue) return a.queue < b.queue;
            return a.distance < b.distance;
        }
        if (a.renderer->SortingLayerID() != b.renderer->SortingLayerID())
            return a.renderer->SortingLayerID() < b.renderer->SortingLayerID();
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder())
            return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    for (const auto& item : items) {
        auto shader = item.material->GetShader();
        if (!shader) continue;
        for (int p = 0; p < shader->PassCount(); ++p)
            if (DrawsInCameraPass(*shader->GetPass(p)))
                DrawSubMesh(*item.mesh, item.subMesh, *item.material, p, item.model,
                            item.renderer->HasPropertyBlock() ? &item.renderer->BlockSheet() : nullptr);
    }
    glBindVertexArray(0);
    BindActiveTarget();
}

void Graphics::Blit(Texture& aSource, RenderTexture* aTarget, Material* aMaterial, int aPass) {
    if (!GraphicsDevice::IsOpen()) return;
    auto& state = State();
    if (!aMaterial) {
        if (!state.blitCopy) {
            auto shader = Shader::Find("Hidden/Blit");
            if (!shader) return;
            state.blitCopy = std::make_shared<Material>(shader);
        }
        aMaterial = state.blitCopy.get();
    }
    BindTarget(aTarget);
    glViewport(0, 0, state.targetWidth, state.targetHeight);
    ++state.stats.passes;
    PropertySheet source;
    // The source is only borrowed for this draw.
    source.SetTexture(Ids().mainTex, std::shared_ptr<Texture>(std::shared_ptr<Texture>(), &aSource));
    DrawSubMesh(BlitQuad(), 0, *aMaterial, aPass, Matrix4x4::Identity(), &source);
    glBindVertexArray(0);
    BindActiveTarget();
}

void Graphics::DrawMeshNow(Mesh& aMesh, const Matrix4x4& aMatrix, Material& aMaterial, int aSubMesh, int aPass) {
    if (!GraphicsDevice::IsOpen()) return;
    BindActiveTarget();
    int w = 0, h = 0;
    ActiveTargetSize(w, h);
    glViewport(0, 0, w, h);
    DrawSubMesh(aMesh, aSubMesh, aMaterial, aPass, aMatrix, nullptr);
    glBindVertexArray(0);
}

}  // namespace Engine
