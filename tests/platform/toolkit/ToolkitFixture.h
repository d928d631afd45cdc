#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/toolkit/package/UIPackage.h"

namespace Toolkit {

/// The headless surface with a camera clearing it, and a package "Hud" whose atlas (32x32: the
/// top half red, the bottom half blue, seen as an image) is handed over when it is asked for.
class ToolkitTest : public Engine::CanvasTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Adds the package described by `aJson`; assets are answered from `mAssets` by name.
    std::shared_ptr<UIPackage> Add(const std::string& aJson);
    /// The colour at stage point (x, y): pixels, y down from the top.
    static Engine::Color At(float aX, float aY) {
        return Pixel(static_cast<int>(aX), kHeight - 1 - static_cast<int>(aY));
    }
    /// A click at stage point (x, y).
    void Click(float aX, float aY);

    static const char* const kHud;
    std::shared_ptr<Engine::Texture2D> mAtlas;
    std::vector<std::string> mRequests;  // "name ext type" of every resource asked for
    bool mAnswer = true;                 // answer requests at once
};

}  // namespace Toolkit
