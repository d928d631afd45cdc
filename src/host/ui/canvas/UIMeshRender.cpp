/*
 * Lets a canvas graphic stand in for an object's mesh renderer. OnCreated finds the filter and
 * renderer and turns the renderer off; from then on the renderer only supplies the material and
 * texture. While the graphic is enabled, UpdateMesh runs ahead of the canvas render and passes on
 * the filter's shared mesh. Both components are held weakly, so each use locks them first and
 * copes with their being gone.
 */
#include "host/ui/canvas/UIMeshRender.h"

#include "host/core/log/Log.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::Framework::UI {

void UIMeshRender::OnCreated() {
    Engine::Graphic::OnCreated();
    RaycastTarget(false);
    const auto owner = Owner();
    auto filter = owner->Get<Engine::MeshFilter>();
    if (!filter) {
        Log::Fatal("Can't find MeshFilter in object {0}!", owner->Name());
        return;
    }
    auto renderer = owner->Get<Engine::MeshRenderer>();
    if (!renderer) {
        Log::Fatal("Can't find MeshRenderer in object {0}!", owner->Name());
        return;
    }
    mMeshFilter = filter;
    mMeshRenderer = renderer;
    renderer->Enabled(false);
    // UpdateMesh hands nothing over while HasErr is set, even if the filter gets a mesh later.
    if (!filter->SharedMesh()) {
        HasErr = true;
        Log::Fatal("MeshRender " + owner->Name() + " is missing mesh or material!");
    }
}

void UIMeshRender::OnEnabled() {
    Engine::Graphic::OnEnabled();
    Engine::Canvas::WillRenderCanvases.Add(Engine::Delegate<void()>::Bind(this, &UIMeshRender::UpdateMesh));
}

void UIMeshRender::OnDisabled() {
    // Binds the same object and method as OnEnabled so that the entry matches; left in place, it
    // would go on updating a disabled graphic.
    Engine::Canvas::WillRenderCanvases.Remove(Engine::Delegate<void()>::Bind(this, &UIMeshRender::UpdateMesh));
    Engine::Graphic::OnDisabled();
}

void UIMeshRender::UpdateMesh() {
    const auto filter = mMeshFilter.lock();
    if (HasErr || !filter || mMeshRenderer.expired()) return;
    // Compares mesh objects, not their contents: a swapped mesh is taken up at the next canvas
    // render, and an unchanged one is not handed over again.
    if (CustomMesh() != filter->SharedMesh()) CustomMesh(filter->SharedMesh());
}

std::shared_ptr<Engine::Texture> UIMeshRender::MainTexture() const {
    const auto renderer = mMeshRenderer.lock();
    const auto material = renderer ? renderer->SharedMaterial() : nullptr;
    if (material && material->MainTexture()) return material->MainTexture();
    return Engine::Texture2D::WhiteTexture();
}

std::shared_ptr<Engine::Material> UIMeshRender::MaterialForRendering() const {
    const auto renderer = mMeshRenderer.lock();
    const auto material = renderer ? renderer->MaterialInstance() : nullptr;
    return material ? material : Engine::Graphic::MaterialForRendering();
}

}  // namespace Quorvalin::Framework::UI
