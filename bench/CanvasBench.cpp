// The canvas's batching: many images of one texture draw as one.
#include <memory>
#include <vector>

#include "Bench.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Quorvalin::Bench {
namespace {

/// Draw calls of a frame that shows `aImages` images of one texture on an overlay canvas.
double CanvasDrawCalls(int aImages) {
    Engine::FrameLoop::Reset();
    // The device stays open between measurements, so the 320 by 240 size counts only when this
    // call is the one that opens it. Where no device can be opened, both sides of the goal measure
    // 0.
    if (!Engine::GraphicsDevice::IsOpen() && !Engine::GraphicsDevice::Open(320, 240, true)) return 0;
    auto texture = std::make_shared<Engine::Texture2D>(8, 8);
    auto canvas = std::make_shared<Engine::SceneObject>("canvas");
    canvas->Add<Engine::Canvas>();
    for (int i = 0; i < aImages; ++i) {
        auto cell = std::make_shared<Engine::SceneObject>("cell");
        cell->GetTransform().SetParent(&canvas->GetTransform(), false);
        auto image = cell->Add<Engine::Image>();
        image->Texture(texture);
        auto rect = cell->Get<Engine::RectTransform>();
        rect->SizeDelta(Engine::Vector2(6, 6));
        // Columns come from i % 40 and rows from the integer division i / 40. Image 41 lands in
        // column 1, row 1, at (-133, -93), and 1,000 images fill 40 columns and 25 rows. A pitch
        // of 7 for a size of 6 leaves a gap of 1, so no two images overlap.
        rect->AnchoredPosition(
            Engine::Vector2(static_cast<float>(i % 40) * 7 - 140, static_cast<float>(i / 40) * 7 - 100));
    }
    Engine::FrameLoop::RunFrame(0.016);
    // Read before the reset below, while the frame just run is still the last one.
    const int draws = Engine::Graphics::LastFrameStats().drawCalls;
    Engine::FrameLoop::Reset();
    return draws;
}

}  // namespace

std::vector<Goal> CanvasGoals() {
    // Both sides return draw counts rather than nanoseconds. A limit of 1.0 means 1,000 images may
    // take no more draw calls than a single one.
    return {
        {"draw calls: 1,000 canvas images of one texture vs 1", 1.0, [] { return CanvasDrawCalls(1000); },
         [] { return CanvasDrawCalls(1); }},
    };
}

}  // namespace Quorvalin::Bench
