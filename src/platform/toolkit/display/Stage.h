#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Vector2.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Toolkit {

class GComponent;
class GObject;

/// The toolkit's stage: a canvas drawn by its own camera (tagged "UICamera", on the layer "UI"),
/// the root component that screens are added to, and the frame step that animates the display
/// tree. Made on first use; it survives scene loads. Main thread only.
class Stage : public Engine::Component {
public:
    static constexpr int kLayer = 5;

    /// The stage, made on first use (again after the scene runtime was torn down).
    QV_PROPERTY static Stage& Instance();

    /// The root component, as large as the screen.
    QV_PROPERTY std::shared_ptr<GComponent> Root() const { return mRoot; }
    QV_PROPERTY std::shared_ptr<Engine::Camera> StageCamera() const;
    QV_PROPERTY std::shared_ptr<Engine::Canvas> StageCanvas() const;
    /// Screen size in pixels.
    QV_PROPERTY Engine::Vector2 Size() const;
    /// Whether the current touch (or the mouse) is on an object of the stage: set once the pointer
    /// system has sent the frame's events.
    QV_PROPERTY static bool TouchOnUI();

    /// Takes out and disposes every widget on the root (the screens of the scripts that are being
    /// torn down); nothing when there is no stage.
    static void RemoveScreens();

    /// Where display objects that are on no parent wait: an inactive object under the stage.
    QV_NO_SCRIPT Engine::SceneObject& Parking() const { return *mParking; }
    /// Work to run once a frame before the display tree is updated (tweens, creations over frames).
    QV_NO_SCRIPT void AddFrameStep(std::function<void(float)> aStep) { mSteps.push_back(std::move(aStep)); }

protected:
    void OnFrame() override;

private:
    void Build();
    static void Walk(GObject& aObject, float aParentAlpha, float aDeltaTime);

    std::shared_ptr<GComponent> mRoot;
    std::shared_ptr<Engine::SceneObject> mParking;
    std::weak_ptr<Engine::Camera> mCamera;
    std::weak_ptr<Engine::Canvas> mCanvas;
    std::vector<std::function<void(float)>> mSteps;
};

}  // namespace Toolkit
