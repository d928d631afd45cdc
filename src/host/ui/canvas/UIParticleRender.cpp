/*
 * Turns a particle system into a canvas graphic by baking it to a mesh ahead of each canvas
 * render. OnCreated finds the system and its renderer, OnEnabled makes the mesh and hooks
 * UpdateMesh, and OnDisabled undoes both. Trails need a second graphic, since each graphic hands
 * over one mesh: SetUpTrail puts another instance of this class on a child object, and that
 * instance bakes from the same system and renderer. mIsTrail tells the two roles apart throughout.
 */
#include "host/ui/canvas/UIParticleRender.h"

#include "host/core/log/Log.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::UI {

// Shared by all these graphics and read on each bake, so a change reaches them at their next
// update.
bool UIParticleRender::FixMeshAlignment = true;
const std::string UIParticleRender::sIdMainTex = "_MainTex";

void UIParticleRender::OnCreated() {
    Engine::Graphic::OnCreated();
    RaycastTarget(false);
    // A trail graphic was given its system by DrawTrailsOf; a search here would look on the child
    // object instead of the one that has the system.
    if (mIsTrail) return;
    const auto owner = Owner();
    auto system = owner->Get<Engine::ParticleSystem>();
    if (!system) return;
    auto renderer = owner->Get<Engine::ParticleSystemRenderer>();
    mParticleSystem = system;
    mParticleSystemRenderer = renderer;
    // Only the mesh render mode needs a mesh of its own, so the other modes pass without one.
    if (renderer && renderer->RenderMode() == Engine::ParticleRenderMode::Mesh && !renderer->Mesh()) {
        HasErr = true;
        Log::Fatal("ParticleSystem " + owner->Name() + " is missing mesh!");
    }
}

void UIParticleRender::DrawTrailsOf(const std::shared_ptr<Engine::ParticleSystem>& aSystem,
                                    const std::shared_ptr<Engine::ParticleSystemRenderer>& aRenderer) {
    mIsTrail = true;
    mParticleSystem = aSystem;
    mParticleSystemRenderer = aRenderer;
}

void UIParticleRender::SetUpTrail() {
    const auto system = mParticleSystem.lock();
    // A trail graphic stops here, or it would build trails of its own without end. A trail child
    // that still lives is kept, so disabling and enabling again adds no second one. Trails
    // switched on later get their child at the next enable.
    if (mIsTrail || !system || !mTrailRender.expired() || !system->Trails().Enabled) return;
    const auto owner = Owner();
    auto child = std::make_shared<Engine::SceneObject>(owner->Name() + "_Trail");
    child->Layer(owner->Layer());
    auto& transform = child->GetTransform();
    // Parented without keeping the world pose, then set to the neutral local pose, so that the
    // trail mesh lines up with the particle mesh.
    transform.SetParent(&owner->GetTransform(), false);
    transform.LocalPosition(Engine::Vector3(0, 0, 0));
    transform.LocalRotation(Engine::Quaternion::Identity());
    transform.LocalScale(Engine::Vector3(1, 1, 1));
    child->Add<Engine::RectTransform>();
    auto trail = std::make_shared<UIParticleRender>();
    // Must come before the component is added: OnCreated relies on mIsTrail to leave the system
    // and renderer set here alone.
    trail->DrawTrailsOf(system, mParticleSystemRenderer.lock());
    child->AddComponentInstance(trail);
    mTrailRender = trail;
}

void UIParticleRender::OnEnabled() {
    Engine::Graphic::OnEnabled();
    mMesh = std::make_shared<Engine::Mesh>("UIParticleRender");
    SetUpTrail();
    Engine::Canvas::WillRenderCanvases.Add(Engine::Delegate<void()>::Bind(this, &UIParticleRender::UpdateMesh));
    // The renderer is switched off but still needed as the source of the bake. The trail graphic
    // shares it and leaves the switching to its parent.
    if (auto renderer = mParticleSystemRenderer.lock(); renderer && !mIsTrail) renderer->Enabled(false);
}

void UIParticleRender::OnDisabled() {
    Engine::Canvas::WillRenderCanvases.Remove(Engine::Delegate<void()>::Bind(this, &UIParticleRender::UpdateMesh));
    // Takes the mesh away from the canvas before this graphic drops its own hold on it; OnEnabled
    // makes a new one.
    CustomMesh(nullptr);
    mMesh = nullptr;
    Engine::Graphic::OnDisabled();
}

void UIParticleRender::UpdateMesh() {
    const auto system = mParticleSystem.lock();
    const auto renderer = mParticleSystemRenderer.lock();
    Engine::Canvas* canvas = Canvas();
    if (HasErr || !system || !renderer || !canvas || !mMesh) return;
    Engine::Camera* camera = canvas->WorldCamera();
    // A canvas without a camera of its own bakes for the main camera. With neither, the bake is
    // skipped and the mesh keeps its last contents.
    if (!camera) camera = Engine::Camera::Main();
    if (camera) {
        const auto& transform = *system->GetTransform();
        Engine::Matrix4x4 m = Engine::Matrix4x4::Zero();
        bool useTransform = false;
        const auto space = system->Main().SimulationSpace;
        // Local simulation: the bake applies the transform, and m takes scale and then rotation
        // out again, because the canvas object brings its own. With scale (2, 2, 2) and no
        // rotation, a baked (4, 0, 0) becomes (2, 0, 0).
        if (space == Engine::ParticleSimulationSpace::Local) {
            const Engine::Vector3 s = transform.LossyScale();
            m = Engine::Matrix4x4::Inverse(Engine::Matrix4x4::Rotate(transform.Rotation())) *
                Engine::Matrix4x4::Scale(Engine::Vector3(1 / s.x, 1 / s.y, 1 / s.z));
            useTransform = true;
        } else if (space == Engine::ParticleSimulationSpace::World) {
            // World simulation: the full inverse, position included, brings world points into the
            // system's space. For an unrotated, unscaled system at (10, 0, 0), the point (12, 0,
            // 0) becomes (2, 0, 0).
            m = Engine::Matrix4x4::Inverse(
                Engine::Matrix4x4::TRS(transform.Position(), transform.Rotation(), transform.LossyScale()));
        }
        const auto alignment = renderer->Alignment();
        // These meshes are baked without the transform and their vertices stay as baked; m is not
        // applied to them.
        const bool keep =
            FixMeshAlignment && renderer->RenderMode() == Engine::ParticleRenderMode::Mesh &&
            space == Engine::ParticleSimulationSpace::Local &&
            (alignment == Engine::ParticleAlignment::Local || alignment == Engine::ParticleAlignment::World);
        if (keep) useTransform = false;
        // Cleared even when no particle is alive, so the last ones vanish instead of staying on
        // screen.
        mMesh->Clear();
        if (system->ParticleCount() > 0) {
            if (mIsTrail)
                renderer->BakeTrailsMesh(*mMesh, *camera, useTransform);
            else
                renderer->BakeMesh(*mMesh, *camera, useTransform);
            if (!keep) {
                mVerticeList = mMesh->Vertices();
                for (auto& v : mVerticeList) v = m.MultiplyPoint3x4(v);
                mMesh->Vertices(mVerticeList);
                mVerticeList.clear();
            }
        }
    }
    // The mesh object is the same on every update; passing null in between makes the second call a
    // change of value and not a repeat.
    CustomMesh(nullptr);
    CustomMesh(mMesh);
}

std::shared_ptr<Engine::Texture> UIParticleRender::MainTexture() const {
    // OnCreated looks for the system just once, so a system added later is picked up here; until
    // then UpdateMesh returns early.
    if (mParticleSystem.expired()) {
        if (const auto owner = Owner()) {
            mParticleSystem = owner->Get<Engine::ParticleSystem>();
            mParticleSystemRenderer = owner->Get<Engine::ParticleSystemRenderer>();
        }
        return Engine::Texture2D::WhiteTexture();
    }
    const auto system = mParticleSystem.lock();
    const auto renderer = mParticleSystemRenderer.lock();
    if (!system || !renderer) return Engine::Texture2D::WhiteTexture();
    const auto sheet = system->TextureSheet();
    // The first sprite alone decides the texture, whichever sprite a particle shows. Trails skip
    // the sheet and use their own material.
    if (!mIsTrail && sheet.Enabled && sheet.Mode == Engine::ParticleSheetMode::Sprites && !sheet.Sprites.empty() &&
        sheet.Sprites[0])
        return sheet.Sprites[0]->GetTexture();
    // A material without the main texture property falls through to the white texture.
    const auto material = mIsTrail ? renderer->TrailMaterial() : renderer->MaterialInstance();
    if (material && material->HasProperty(sIdMainTex) && material->MainTexture()) return material->MainTexture();
    return Engine::Texture2D::WhiteTexture();
}

std::shared_ptr<Engine::Material> UIParticleRender::MaterialForRendering() const {
    const auto renderer = mParticleSystemRenderer.lock();
    const auto material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material : Engine::Graphic::MaterialForRendering();
}

}  // namespace Quorvalin::Framework::UI
