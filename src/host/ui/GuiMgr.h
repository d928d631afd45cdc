#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Delegate.h"
#include "base/Task.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/toolkit/package/NTexture.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Framework {

using ActionGComponent = Engine::Delegate<void(std::shared_ptr<Toolkit::GComponent>)>;

/// The host's front to the UI toolkit: packages, components made over frames under handles that
/// a reset voids, shared file reads, textures from files. Main thread only; every member static.
class GuiMgr {
public:
    /// The UI path given at launch; only the scripts read it.
    static std::optional<std::string> UIRelPath;
    /// The launch flag of bundled UI; only the scripts read it.
    static bool UseBundle;
    /// The next component handle; never rewound.
    static int32_t CompHandler;
    /// Callbacks of the creations started under each handle, until a reset.
    QV_NO_SCRIPT static std::map<int, ActionGComponent> CompHandlerDict;
    /// Reads in progress by path as passed: the buffer and the task of the read (bytes read).
    QV_NO_SCRIPT static std::map<std::string, std::pair<std::shared_ptr<std::vector<uint8_t>>, Engine::Task<int>>>
        LocalExternalDict;

    /// Makes every loader widget of packages a BLoader and every graph widget the skeletal graph,
    /// lets templates' skeletons load their files through the asset manager, and keeps the launch
    /// settings.
    static void InitOnLaunch(const std::string& aUIRelPath, bool aUseBundle);
    /// Adds the package described by `descData` (see Toolkit.UIPackage.AddPackage).
    static std::shared_ptr<Toolkit::UIPackage> AddPackage(const std::vector<uint8_t>& descData,
                                                          const std::string& assetNamePrefix,
                                                          const Toolkit::LoadResourceAsync& loadFunc);
    /// A texture without a native texture whose region is the item's size.
    static std::shared_ptr<Toolkit::NTexture> CreateEmptyNTexture(Toolkit::PackageItem& aItem);
    /// Detaches the atlas texture of `aItem` from every item of its package.
    static void ReleasePackageAtlas(Toolkit::PackageItem& aItem);
    /// Makes component `aComponentName` of `aPackage` over frames and hands it to `aCallback`,
    /// unless a reset came first: then the component is disposed unseen.
    static void CreateObjectAsync(Toolkit::UIPackage& aPackage, const std::string& aComponentName,
                                  const ActionGComponent& aCallback);
    /// Reads a whole file on a worker; calls for one path while its read runs share it. Fails with
    /// the file's error; a failed read is forgotten, so a later call tries again.
    static Engine::Task<std::vector<uint8_t>> LoadExternalFileAsync(const std::string& aFilePath);
    /// The shared read behind LoadExternalFileAsync: every caller of one read gets one buffer.
    QV_NO_SCRIPT static Engine::Task<std::shared_ptr<std::vector<uint8_t>>> ReadShared(const std::string& aFilePath);
    /// Reads and decodes the image file at once, named after the file; throws the file's error, or
    /// one naming the file when its bytes are no image.
    static std::shared_ptr<Engine::Texture2D> LoadTextureSync(const std::string& aFilePath,
                                                              bool aFixTransparency = true);
    /// The same, reading through LoadExternalFileAsync; the task fails with those errors.
    static Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadTextureAsync(const std::string& aFilePath,
                                                                             bool aFixTransparency = true);
    /// Gives fully transparent pixels the colour of their first opaque neighbour (left, right,
    /// the row below, the row above), keeping their alpha.
    static void FixTransparency(Engine::Texture2D& texture);
    /// Forgets the loaders' script callbacks, voids every pending creation handle and returns the
    /// cached skeleton files.
    static void Reset();

private:
    struct Rgba {
        uint8_t r, g, b, a;
    };
    static bool TryAdjacent(Rgba& pixel, const Rgba& adjacent);
};

}  // namespace Quorvalin::Framework
