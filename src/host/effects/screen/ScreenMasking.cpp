/*
 * Draws a mask by giving the object's renderer a private material copy and its filter the quad
 * shared by all masks. OnCreated sets this up; the queue, colour and texture setters then change
 * only the copy, and do nothing when there was no template to copy.
 */
#include "host/effects/screen/ScreenMasking.h"

#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework {

std::shared_ptr<Engine::Mesh> ScreenMasking::MeshModel() {
    // The static pointer can still hold a quad that has been destroyed, in which case a new one is
    // built.
    if (mMeshModel && !mMeshModel->IsDestroyed()) return mMeshModel;
    auto quad = std::make_shared<Engine::Mesh>("ScreenMask");
    quad->Vertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    quad->Uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Two triangles share the diagonal from corner 1 to corner 3, and both run counter-clockwise
    // in the xy plane.
    quad->Triangles({0, 1, 3, 3, 1, 2});
    quad->Bounds(Engine::Bounds::FromMinMax({-499999.5f, -499999.5f, -499999.5f}, {499999.5f, 499999.5f, 499999.5f}));
    mMeshModel = quad;
    return mMeshModel;
}

void ScreenMasking::OnCreated() {
    auto owner = Owner();
    // A renderer or filter that is already assigned is kept.
    if (owner && !mMeshRenderer) mMeshRenderer = owner->Get<Engine::MeshRenderer>();
    if (owner && !mMeshFilter) mMeshFilter = owner->Get<Engine::MeshFilter>();
    if (mMaterialTemplete) mMaterial = Engine::Material::CopyOf(*mMaterialTemplete);
    if (mMeshRenderer) mMeshRenderer->SharedMaterial(mMaterial);
    if (mMeshFilter) mMeshFilter->SharedMesh(MeshModel());
}

int ScreenMasking::RenderQueue() const { return mMaterial ? mMaterial->RenderQueue() : -1; }

void ScreenMasking::RenderQueue(int aQueue) {
    if (mMaterial) mMaterial->RenderQueue(aQueue);
}

void ScreenMasking::SetColor(const Engine::Color& aColor) {
    if (mMaterial) mMaterial->SetColor(Uniforms::_Color, aColor);
}

void ScreenMasking::SetTexture(const std::shared_ptr<Engine::Texture>& aTexture) {
    if (!mMaterial) return;
    mMaterial->SetKeyword(Uniforms::_TextureMacro, aTexture != nullptr);
    mMaterial->SetTexture(Uniforms::_MainTex, aTexture);
}

}  // namespace Quorvalin::Framework
