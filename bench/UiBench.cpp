// The UI layer's frame costs: a screen of a thousand widgets from one atlas, drawn and held still,
// and thousands of sprite animations stepping.
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Bench.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "host/ui/sprites/SpriteAnimClip.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Bench {
namespace {

constexpr int kStillFrames = 300;

// A package whose component "Screen" holds `aWidgets` images, alternately of two regions of one
// atlas, in rows of 40.
std::string ScreenPackage(int aWidgets) {
    // Stays empty for zero widgets, which still leaves a valid empty array in the description.
    std::string children;
    for (int i = 0; i < aWidgets; ++i) {
        if (i) children += ",";
        // The divisions are whole-number ones, and each widget has a cell of 8 by 8. Widget 41
        // shows "top" at x 8, y 8. The last of 1,000 sits at x 312, y 192, so with its size of 6
        // it still fits the 320 by 240 screen.
        children += R"({"type": "image", "src": ")" + std::string(i % 2 ? "top" : "bottom") + R"(", "x": )" +
                    std::to_string(i % 40 * 8) + R"(, "y": )" + std::to_string(i / 40 * 8) +
                    R"(, "width": 6, "height": 6})";
    }
    // The two images are the upper and lower half of the same 32 by 32 atlas, so neighbouring
    // widgets differ in region but not in texture.
    return R"({"id": "bench01", "name": "Bench", "items": [
      {"id": "a0", "type": "atlas", "name": "atlas0", "file": "atlas0.png", "width": 32, "height": 32},
      {"id": "top", "type": "image", "name": "top", "atlas": "a0", "rect": [0, 0, 32, 16]},
      {"id": "bottom", "type": "image", "name": "bottom", "atlas": "a0", "rect": [0, 16, 32, 16]},
      {"id": "s1", "type": "component", "name": "Screen", "width": 320, "height": 240, "children": [)" +
           children + "]}]}";
}

/// Opens the surface and shows the screen of `aWidgets` widgets on the stage; false without a surface.
bool ShowScreen(int aWidgets) {
    Engine::FrameLoop::Reset();
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(320, 240, true)) return false;
    const std::string description = ScreenPackage(aWidgets);
    // A blank texture stands for the atlas file: the loader callback below hands it over, so
    // nothing is read from disk. The callback captures the pointer by value and so keeps the
    // texture alive.
    auto atlas = std::make_shared<Engine::Texture2D>(32, 32);
    auto package = Toolkit::UIPackage::AddPackage(
        std::vector<uint8_t>(description.begin(), description.end()), "ui/",
        [atlas](std::string, std::string, std::string, std::shared_ptr<Toolkit::PackageItem> aItem) {
            aItem->Owner()->SetItemAsset(*aItem, atlas);
        });
    if (!package) return false;
    if (auto screen = package->CreateObject("Screen")) Toolkit::Stage::Instance().Root()->AddChild(screen);
    // A few frames let the work of a first showing finish before the callers start to measure.
    for (int i = 0; i < 5; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
    return true;
}

// Takes the widgets off the stage before removing the package they were made from. A caller runs
// it after its last reading.
void CloseScreen() {
    Toolkit::Stage::Instance().Root()->RemoveChildren();
    Toolkit::UIPackage::RemoveAllPackages();
    Engine::FrameLoop::Reset();
}

/// Draw calls of one frame of the screen.
double ScreenDrawCalls(int aWidgets) {
    if (!ShowScreen(aWidgets)) return 0;
    Engine::FrameLoop::RunFrame(1.0 / 60);
    // Read before CloseScreen, while the last frame is still the one that drew the screen.
    const int draws = Engine::Graphics::LastFrameStats().drawCalls;
    CloseScreen();
    return draws;
}

/// Allocations over kStillFrames frames of the screen held still, plus one.
double StillScreenAllocations(int aWidgets) {
    if (!ShowScreen(aWidgets)) return 0;
    long count = 0;
    {
        // Counts only while it is in scope, so the total is copied out inside the block and the
        // clean-up below is left out.
        Engine::Testing::ThreadAllocationScope counting;
        for (int i = 0; i < kStillFrames; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
        count = counting.Count();
    }
    CloseScreen();
    // A screen that allocates nothing gives 1 and not 0, so a ratio of two such results is still
    // defined.
    return static_cast<double>(count + 1);
}

/// Allocations over 40 frames of `aAnimations` directional sprite animations stepping (half of
/// them looping, half ending and calling back), plus one.
double SpriteStepAllocations(int aAnimations) {
    using namespace Framework::SpriteAsset;
    Engine::FrameLoop::Reset();
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    // One set of six sprites serves every clip and direction, so the number of textures does not
    // grow with the number of animations.
    for (int i = 0; i < 6; ++i)
        sprites.push_back(Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(8, 4), Engine::Rect(0, 0, 8, 4),
                                                 Engine::Vector2(0.5f, 0.5f)));
    // Builds a clip whose frame sets are filled by hand and marked as loaded, so no asset has to
    // be fetched.
    const auto clip = [&](const std::string& aName, bool aLoop) {
        auto made = std::make_shared<SpriteAnimClip>(aName, 0.05f, aLoop);
        made->AllFrames().resize(8);
        for (const auto& set : made->AllRuntimeFrames()) {
            set->SpriteArr = sprites;
            set->IsLoaded = true;
        }
        return made;
    };
    std::vector<std::shared_ptr<Engine::SceneObject>> objects;
    for (int i = 0; i < aAnimations; ++i) {
        auto object = std::make_shared<Engine::SceneObject>("troop");
        auto anim = std::make_shared<SpriteAnim>();
        // Each object gets two clips of its own; only the sprites in them are shared.
        anim->Animations() = {clip("walk", true), clip("attack", false)};
        object->AddComponentInstance(anim);
        // Odd objects play the looping "walk", even ones "attack", which ends. The callback does
        // nothing, but it puts the cost of calling back into the count.
        anim->Play(i % 2 ? "walk" : "attack", SpriteAnim::Callback([] {}));
        // Directions run from 0 to 15 and start over, so object 17 gets 1. As 16 is even, "walk"
        // always falls on odd directions and "attack" on even ones.
        anim->SetSpriteDir(i % 16);
        objects.push_back(object);
    }
    // Two frames outside the count take the allocations of starting up.
    for (int i = 0; i < 2; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
    long count = 0;
    {
        Engine::Testing::ThreadAllocationScope counting;
        for (int i = 0; i < 40; ++i) Engine::FrameLoop::RunFrame(1.0 / 60);
        count = counting.Count();
    }
    // Lets go of the objects after the count has been taken, so freeing them does not affect it.
    objects.clear();
    Engine::FrameLoop::Reset();
    return static_cast<double>(count + 1);
}

}  // namespace

// Each pair runs the same function at two sizes, so the second gives the base cost of a frame: one
// widget, or no animations at all.
std::vector<Goal> UiGoals() {
    return {
        {"draw calls: 1,000 widgets of one atlas vs one, at most 5", 5.0, [] { return ScreenDrawCalls(1000); },
         [] { return ScreenDrawCalls(1); }},
        {"allocations/300 frames+1: still screen of 1,000 widgets vs 1", 1.0,
         [] { return StillScreenAllocations(1000); }, [] { return StillScreenAllocations(1); }},
        {"allocations/40 frames+1: 5,000 sprite animations vs none", 1.0, [] { return SpriteStepAllocations(5000); },
         [] { return SpriteStepAllocations(0); }},
    };
}

}  // namespace Quorvalin::Bench
