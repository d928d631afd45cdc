// UI packages: a package description with its atlases, images, movie clips and components, added,
// each component made into widgets and disposed, and removed.

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "base/Error.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"
#include "platform/toolkit/widget/GObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::ConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    using Toolkit::UIPackage;
    static const auto atlas = std::make_shared<Engine::Texture2D>(32, 32);
    std::shared_ptr<UIPackage> package;
    try {
        package = UIPackage::AddPackage(
            std::vector<uint8_t>(aData, aData + aSize), "ui/",
            [](std::string, std::string, std::string, std::shared_ptr<Toolkit::PackageItem> aItem) {
                aItem->Owner()->SetItemAsset(*aItem, atlas);
            });
    } catch (const Engine::Error&) {
        return 0;
    }
    if (package) {
        for (const auto& item : package->Items())
            if (item->type == Toolkit::PackageItemType::Component)
                if (auto object = package->CreateObject(item->name)) object->Dispose();
    }
    UIPackage::RemoveAllPackages();
    // Disposed widgets leave their scene objects at the end of the frame, as in the game.
    Engine::FrameLoop::RunFrame(0.02);
    return 0;
}
