/*
 * Gives the toolkit tests a drawn screen, a two-coloured atlas and a way to build packages from
 * JSON text, and clears the toolkit's shared state after each test. SetUp puts a camera and the
 * atlas on top of the canvas fixture. Add registers a package whose callback records each resource
 * request and, while mAnswer is true, answers it with the atlas. Click turns a stage point into
 * mouse events, so input takes the same path as a real window's.
 */
#include "ToolkitFixture.h"

#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/FontManager.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIObjectFactory.h"
#include "platform/toolkit/tween/GTween.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Toolkit {

// A panel 100x60 at the top left: a red image (the atlas's top half) at (10, 10) 40x20, a button
// of blue background with a title at (60, 10) 30x20, a green graph at (10, 40) 20x10 and a loader
// of the image item at (40, 40) 20x10.
const char* const ToolkitTest::kHud = R"({
  "id": "hud01", "name": "Hud",
  "items": [
    {"id": "a0", "type": "atlas", "name": "atlas0", "file": "atlas0.png", "width": 32, "height": 32},
    {"id": "top", "type": "image", "name": "top", "atlas": "a0", "rect": [0, 0, 32, 16]},
    {"id": "bottom", "type": "image", "name": "bottom", "atlas": "a0", "rect": [0, 16, 32, 16]},
    {"id": "run", "type": "movieclip", "name": "run", "interval": 0.1,
     "frames": [{"atlas": "a0", "rect": [0, 0, 32, 16]}, {"atlas": "a0", "rect": [0, 16, 32, 16]}]},
    {"id": "b1", "type": "component", "name": "Button1", "width": 30, "height": 20,
     "children": [{"type": "image", "name": "bg", "src": "bottom", "width": 30, "height": 20},
                  {"type": "text", "name": "title", "text": "OK", "width": 30, "height": 20, "color": "#ffffff"}]},
    {"id": "p1", "type": "component", "name": "Panel", "width": 100, "height": 60,
     "controllers": [{"name": "state", "pages": ["up", "down"]}],
     "children": [
       {"type": "image", "name": "picture", "src": "top", "x": 10, "y": 10, "width": 40, "height": 20,
        "gears": {"color": {"controller": "state", "pages": {"down": "#808080"}}}},
       {"type": "button", "name": "ok", "src": "Button1", "text": "Go", "x": 60, "y": 10},
       {"type": "graph", "name": "fill", "x": 10, "y": 40, "width": 20, "height": 10, "fill": "#00ff00"},
       {"type": "loader", "name": "icon", "url": "ui://Hud/top", "x": 40, "y": 40, "width": 20, "height": 10}
     ]}
  ]
})";

void ToolkitTest::SetUp() {
    CanvasTest::SetUp();
    MakeCamera();
    mAtlas = std::make_shared<Engine::Texture2D>(32, 32);
    // Texture rows count from the bottom, so y >= 16 is the upper half as seen on screen. That is
    // the region package rects call [0, 0, 32, 16], since they count from the top.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            mAtlas->SetPixel(x, y, y >= 16 ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 0, 1, 1));
    mAtlas->Apply();
}

// Tweens, packages, fonts and factory entries are reached through static calls and would carry
// over into the next test. They go before the canvas fixture underneath is taken down.
void ToolkitTest::TearDown() {
    GTween::Clear();
    UIPackage::RemoveAllPackages();
    FontManager::Clear();
    UIObjectFactory::Clear();
    mAtlas = nullptr;
    CanvasTest::TearDown();
}

// A malformed description makes AddPackage throw, and the exception passes through to the caller.
// The callback holds this, so the package must not ask for resources after the fixture is gone;
// TearDown removes all packages.
std::shared_ptr<UIPackage> ToolkitTest::Add(const std::string& aJson) {
    const std::vector<uint8_t> bytes(aJson.begin(), aJson.end());
    return UIPackage::AddPackage(
        bytes, "ui/",
        [this](std::string aName, std::string aExtension, std::string aType, std::shared_ptr<PackageItem> aItem) {
            mRequests.push_back(aName + " " + aExtension + " " + aType);
            // Whatever resource is asked for, the answer is mAtlas. The flag is read for each
            // request, so a test may change it after adding the package.
            if (mAnswer) aItem->Owner()->SetItemAsset(*aItem, mAtlas);
        });
}

void ToolkitTest::Click(float aX, float aY) {
    const float y = static_cast<float>(kHeight) - aY;
    PushMouseMove(aX, y);
    PushMouseButton(true, aX, y);
    // The press is processed before the release is sent, so the two arrive as separate steps.
    Settle();
    PushMouseButton(false, aX, y);
    Settle();
}

}  // namespace Toolkit
