#pragma once

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "base/Color.h"
#include "base/Vector2.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

class Camera;

/// A headless 160x120 surface, a camera clearing it, input hooked to the surface's events, and
/// helpers that build canvases, push window events and read pixels.
class CanvasTest : public EngineTest {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    void SetUp() override;
    void TearDown() override;

    /// A camera at (0, 0, -10) looking along +z, clearing to black.
    Camera& MakeCamera(bool aOrthographic = true);
    /// A canvas with a graphic raycaster, and an event system beside it.
    Canvas& MakeCanvas(RenderMode aMode = RenderMode::ScreenSpaceOverlay);
    /// A child of `aParent` whose rectangle of `aSize` is centred at `aCentre` of the parent's
    /// rectangle (in canvas units from the parent's lower-left corner).
    std::shared_ptr<SceneObject> Child(SceneObject& aParent, const std::string& aName, const Vector2& aCentre,
                                       const Vector2& aSize);
    template <class T>
    std::shared_ptr<T> Place(SceneObject& aParent, const std::string& aName, const Vector2& aCentre,
                             const Vector2& aSize) {
        return Child(aParent, aName, aCentre, aSize)->Add<T>();
    }

    /// Mouse events at screen pixel (x, y) from the bottom left, as the window would send them.
    static void PushMouseMove(float aX, float aY);
    static void PushMouseButton(bool aDown, float aX, float aY, int aButton = 1);
    static void PushFinger(uint32_t aType, int64_t aFinger, float aX, float aY);
    static void PushText(const std::string& aText);
    static void PushKey(bool aDown, int aSdlKey);
    /// Runs frames until the pushed events have been taken in and processed once.
    void Settle() { Frames(2); }

    static Color Pixel(int aX, int aY);
    /// The screen as it stands, four times enlarged, as `aName`.png in the folder that
    /// QUORVALIN_TEST_PICTURES names; nothing when it names none.
    static void Save(const std::string& aName);
    static void ExpectColor(const Color& aActual, const Color& aExpected, const std::string& aWhere = "");

    std::shared_ptr<SceneObject> mCanvasObject;
};

}  // namespace Engine
