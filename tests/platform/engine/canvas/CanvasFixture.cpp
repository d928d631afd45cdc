/*
 * Opens and closes the surface a canvas test runs on, and gives the test its scene, its input and
 * its readings. A test makes a camera and a canvas, hangs children on mCanvasObject, pushes
 * events, runs frames and then reads pixels. The push helpers merely queue SDL events, so nothing
 * reacts until frames run. Points count from the bottom left and are turned to the window's
 * top-left origin on the way into SDL.
 */
#include "CanvasFixture.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/engine/canvas/GraphicRaycaster.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

// The engine comes up first, then the surface, then input. If the surface fails to open, the fatal
// check ends the setup and the test body does not run. SDL's queue belongs to the whole process,
// so it is emptied of events left from before.
void CanvasTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(GraphicsDevice::Open(kWidth, kHeight, true));
    Input::Reset();
    Input::Install();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// Runs against the order of setup: the canvas is let go before the engine is torn down, and
// shaders are unloaded while the device is still open.
void CanvasTest::TearDown() {
    mCanvasObject = nullptr;
    EngineTest::TearDown();
    Input::Reset();
    Shader::UnloadAll();
    GraphicsDevice::Close();
}

// The local pointer ends with the call, so the returned reference relies on the engine keeping the
// object.
Camera& CanvasTest::MakeCamera(bool aOrthographic) {
    auto object = std::make_shared<SceneObject>("camera");
    object->GetTransform().Position(Vector3(0, 0, -10));
    auto camera = object->Add<Camera>();
    camera->Orthographic(aOrthographic);
    camera->BackgroundColor(Color(0, 0, 0, 1));
    return *camera;
}

// Each call replaces mCanvasObject with the newest canvas. The event system is made just once,
// when none is current, so further canvases share it.
Canvas& CanvasTest::MakeCanvas(RenderMode aMode) {
    mCanvasObject = std::make_shared<SceneObject>("canvas");
    auto canvas = mCanvasObject->Add<Canvas>();
    canvas->RenderMode(aMode);
    mCanvasObject->Add<GraphicRaycaster>();
    if (!EventSystem::Current()) std::make_shared<SceneObject>("events")->Add<EventSystem>();
    return *canvas;
}

std::shared_ptr<SceneObject> CanvasTest::Child(SceneObject& aParent, const std::string& aName, const Vector2& aCentre,
                                               const Vector2& aSize) {
    auto object = std::make_shared<SceneObject>(aName);
    object->GetTransform().SetParent(&aParent.GetTransform(), false);
    auto rect = object->Add<RectTransform>();
    // With both anchors on the parent's lower-left corner, the size delta is the full size and the
    // anchored position counts from that corner.
    rect->AnchorMin(Vector2(0, 0));
    rect->AnchorMax(Vector2(0, 0));
    rect->SizeDelta(aSize);
    rect->AnchoredPosition(aCentre);
    return object;
}

namespace {

// Window coordinates: the top-left origin of the window; the surface is the window's size.
int WindowY(float aY) { return static_cast<int>(std::lround(CanvasTest::kHeight - aY)); }

}  // namespace

void CanvasTest::PushMouseMove(float aX, float aY) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(std::lround(aX));
    e.motion.y = WindowY(aY);
    SDL_PushEvent(&e);
}

void CanvasTest::PushMouseButton(bool aDown, float aX, float aY, int aButton) {
    SDL_Event e{};
    e.type = aDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<uint8_t>(aButton);
    e.button.state = aDown ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(std::lround(aX));
    e.button.y = WindowY(aY);
    SDL_PushEvent(&e);
}

// SDL gives touches as fractions of the window from its top left: (80, 90) becomes (0.5, 0.25).
void CanvasTest::PushFinger(uint32_t aType, int64_t aFinger, float aX, float aY) {
    SDL_Event e{};
    e.type = aType;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = aFinger;
    e.tfinger.x = aX / kWidth;
    e.tfinger.y = 1 - aY / kHeight;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void CanvasTest::PushText(const std::string& aText) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event was zeroed and the last byte is left alone, so the text stays terminated; longer
    // text is cut.
    std::strncpy(e.text.text, aText.c_str(), sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

void CanvasTest::PushKey(bool aDown, int aSdlKey) {
    SDL_Event e{};
    e.type = aDown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = aDown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = aSdlKey;
    SDL_PushEvent(&e);
}

// Row 0 is the bottom row, with four bytes a pixel: (55, 60) starts at (60 * 160 + 55) * 4 =
// 38620. The coordinates must lie on the surface. Each call reads the whole screen.
Color CanvasTest::Pixel(int aX, int aY) {
    const auto pixels = GraphicsDevice::ReadScreenPixels();
    const size_t at = (static_cast<size_t>(aY) * kWidth + static_cast<size_t>(aX)) * 4;
    return Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f);
}

// Allows two and a half steps of 255 for rounding. Alpha is not compared.
void CanvasTest::ExpectColor(const Color& aActual, const Color& aExpected, const std::string& aWhere) {
    const float tolerance = 2.5f / 255;
    EXPECT_NEAR(aActual.r, aExpected.r, tolerance) << aWhere;
    EXPECT_NEAR(aActual.g, aExpected.g, tolerance) << aWhere;
    EXPECT_NEAR(aActual.b, aExpected.b, tolerance) << aWhere;
}

void CanvasTest::Save(const std::string& aName) { SaveScreenPicture(aName, kWidth, kHeight); }

}  // namespace Engine
