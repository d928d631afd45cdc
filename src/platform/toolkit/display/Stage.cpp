/*
 * Builds the toolkit's camera, canvas, parking object and root component on first use, then drives
 * the tree each frame. Instance is the entry point that creates the stage; TouchOnUI and
 * RemoveScreens only look at an existing one. OnFrame fits the root to the camera's pixel size,
 * runs the registered steps and then walks the visible objects from the root down, handing each
 * the combined alpha of those above it.
 */
#include "platform/toolkit/display/Stage.h"

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/GraphicRaycaster.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Toolkit {
namespace {

// A weak reference does not keep the stage alive, and lets Instance build a new one once the old
// is gone.
std::weak_ptr<Stage> gStage;

// The camera stands far from the world's origin so that no game camera sees the canvas.
const Engine::Vector3 kCameraPosition(0, -100000, -1000);

bool UnderStage(const Engine::SceneObject* aObject, const Engine::SceneObject* aRoot) {
    for (; aObject; aObject = aObject->Parent())
        if (aObject == aRoot) return true;
    return false;
}

}  // namespace

Stage& Stage::Instance() {
    if (auto stage = gStage.lock(); stage && !stage->IsDestroyed() && stage->Owner()) return *stage;
    auto object = std::make_shared<Engine::SceneObject>("Stage");
    object->KeepOnSceneLoad(true);
    object->Layer(kLayer);
    auto stage = object->Add<Stage>();
    // Must be stored before Build: display objects made there call Instance from their
    // constructor, which would otherwise start building another stage.
    gStage = stage;
    stage->Build();
    return *stage;
}

void Stage::Build() {
    auto object = Owner();
    auto cameraObject = std::make_shared<Engine::SceneObject>("UICamera");
    cameraObject->Tag("UICamera");
    cameraObject->Layer(kLayer);
    cameraObject->GetTransform().SetParent(&object->GetTransform(), false);
    cameraObject->GetTransform().Position(kCameraPosition);
    auto camera = cameraObject->Add<Engine::Camera>();
    camera->Orthographic(true);
    camera->ClearFlags(Engine::CameraClearFlags::Depth);
    // The camera draws this one layer only, so whatever is to appear on the stage has to be on it.
    camera->CullingMask(1 << kLayer);
    camera->Depth(100);
    camera->NearClipPlane(0.3f);
    camera->FarClipPlane(1000);
    mCamera = camera;

    auto canvasObject = std::make_shared<Engine::SceneObject>("StageCanvas");
    canvasObject->Layer(kLayer);
    canvasObject->GetTransform().SetParent(&object->GetTransform(), false);
    auto canvas = canvasObject->Add<Engine::Canvas>();
    canvas->RenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->WorldCamera(camera.get());
    // The plane has to lie between the near and far clip distances set above, 0.3 and 1000.
    canvas->PlaneDistance(100);
    canvasObject->Add<Engine::GraphicRaycaster>();
    mCanvas = canvas;
    // An event system that is already current is used as it is.
    if (!Engine::EventSystem::Current()) {
        auto events = std::make_shared<Engine::SceneObject>("EventSystem");
        events->GetTransform().SetParent(&object->GetTransform(), false);
        events->Add<Engine::EventSystem>();
    }

    // Has to exist before the root is made, because a display object's constructor parents itself
    // here. Being inactive, it keeps everything under it inactive too.
    mParking = std::make_shared<Engine::SceneObject>("Parking");
    mParking->GetTransform().SetParent(&object->GetTransform(), false);
    mParking->SetActive(false);

    mRoot = std::make_shared<GComponent>();
    mRoot->Name("GRoot");
    auto rootObject = mRoot->DisplayObject()->GameObject();
    rootObject->GetTransform().SetParent(&canvasObject->GetTransform(), false);
    auto rect = rootObject->Get<Engine::RectTransform>();
    // Replaces the top-left anchors from the display object's constructor. With the anchors on
    // opposite corners, a size delta of zero means as large as the canvas.
    rect->AnchorMin(Engine::Vector2(0, 0));
    rect->AnchorMax(Engine::Vector2(1, 1));
    rect->SizeDelta(Engine::Vector2(0, 0));
    rect->AnchoredPosition(Engine::Vector2(0, 0));
}

std::shared_ptr<Engine::Camera> Stage::StageCamera() const {
    auto camera = mCamera.lock();
    return camera && !camera->IsDestroyed() ? camera : nullptr;
}

std::shared_ptr<Engine::Canvas> Stage::StageCanvas() const {
    auto canvas = mCanvas.lock();
    return canvas && !canvas->IsDestroyed() ? canvas : nullptr;
}

Engine::Vector2 Stage::Size() const {
    const auto camera = StageCamera();
    // Without a live camera the size is zero, and OnFrame passes that on to the root.
    if (!camera) return Engine::Vector2(0, 0);
    return Engine::Vector2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
}

bool Stage::TouchOnUI() {
    auto stage = gStage.lock();
    auto* events = Engine::EventSystem::Current();
    if (!stage || stage->IsDestroyed() || !events || !stage->mRoot) return false;
    const auto root = stage->mRoot->DisplayObject()->GameObject();
    const auto on = [&](int aId) {
        const auto data = events->GetPointerData(aId);
        if (!data) return false;
        // Either match is enough: a press that began on the interface still counts after the
        // pointer has slid off it.
        return UnderStage(data->pointerPress.get(), root.get()) ||
               UnderStage(data->pointerCurrentRaycast.gameObject.get(), root.get());
    };
    // While any touch is down only the touches decide; pointer -1 is asked when there are none.
    if (Engine::Input::TouchCount() > 0) {
        for (const auto& touch : Engine::Input::Touches())
            if (on(touch.fingerId)) return true;
        return false;
    }
    return on(-1);
}

void Stage::RemoveScreens() {
    auto stage = gStage.lock();
    if (stage && !stage->IsDestroyed() && stage->mRoot) stage->mRoot->RemoveChildren();
}

void Stage::OnFrame() {
    const float delta = Engine::Time::DeltaTime();
    if (mRoot) {
        const Engine::Vector2 size = Size();
        mRoot->SetSize(size.x, size.y);
    }
    // The steps run after the root is sized and before the walk, so the walk already sees what
    // they change.
    for (size_t i = 0; i < mSteps.size(); ++i) mSteps[i](delta);
    if (mRoot) Walk(*mRoot, 1, delta);
}

void Stage::Walk(GObject& aObject, float aParentAlpha, float aDeltaTime) {
    // A hidden or disposed object ends the walk for its whole subtree, so nothing below it is
    // updated.
    if (aObject.IsDisposed() || !aObject.Visible()) return;
    UpdateContext context{aParentAlpha, aDeltaTime};
    aObject.Update(context);
    auto* component = dynamic_cast<GComponent*>(&aObject);
    if (!component) return;
    // An object's context leaves out its own alpha. Under a root of alpha 1, a panel of 0.5 gets
    // 1, a component of 0.5 inside it gets 0.5, and that component's children get 0.25. Reading
    // alpha after Update lets a change made there reach the children in the same frame.
    const float alpha = aParentAlpha * aObject.Alpha();
    for (int i = 0; i < component->NumChildren(); ++i) Walk(*component->GetChildAt(i), alpha, aDeltaTime);
}

}  // namespace Toolkit
