/*
 * Joins the UI toolkit to the host: it installs widget factories, starts component creation, and
 * turns files into bytes or textures. All state is static. CreateObjectAsync stores each callback
 * under a fresh handle and looks it up again on completion, so Reset stops delivery by clearing
 * the map. Asynchronous byte and texture loads both go through ReadShared, which keeps one map
 * entry per path while its read runs; the synchronous load reads the file itself. Both texture
 * loads then use DecodeInto and, on request, FixTransparency.
 */
#include "host/ui/GuiMgr.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/Error.h"
#include "host/ui/gui/BLoader.h"
#include "host/ui/skeletal/SkeletonAssets.h"
#include "host/ui/skeletal/SpineGraph.h"
#include "platform/toolkit/package/MovieClipFrame.h"
#include "platform/toolkit/package/UIObjectFactory.h"

namespace Quorvalin::Framework {

std::optional<std::string> GuiMgr::UIRelPath;
bool GuiMgr::UseBundle = false;
int32_t GuiMgr::CompHandler = 0;
std::map<int, ActionGComponent> GuiMgr::CompHandlerDict;
std::map<std::string, std::pair<std::shared_ptr<std::vector<uint8_t>>, Engine::Task<int>>> GuiMgr::LocalExternalDict;

namespace {

// The code comes in as a value, so a caller's errno is captured before the text building here can
// change it.
Engine::Error FileError(const std::string& aPath, int aErrno) {
    return Engine::Error("cannot read " + aPath + ": " + std::strerror(aErrno));
}

// Decodes the file's bytes into `aTexture`, which takes the file's name; bytes that are no image
// are an error that names the file, not a texture of one pixel handed on as if it were the picture.
void DecodeInto(Engine::Texture2D& aTexture, const std::vector<uint8_t>& aBytes, const std::string& aPath) {
    // The stem drops the folder and the last extension only: "ui/hero.big.png" gives the name
    // "hero.big".
    aTexture.Name(std::filesystem::path(aPath).stem().string());
    if (!aTexture.LoadImage(aBytes)) throw Engine::Error("cannot read " + aPath + ": not a readable image");
}

}  // namespace

void GuiMgr::InitOnLaunch(const std::string& aUIRelPath, bool aUseBundle) {
    Toolkit::UIObjectFactory::SetLoaderExtension([] { return std::make_shared<Gui::BLoader>(); });
    Toolkit::UIObjectFactory::SetGraphExtension([] { return std::make_shared<Gui::SpineGraph>(); });
    Gui::SkeletonAssets::Install();
    UIRelPath = aUIRelPath;
    UseBundle = aUseBundle;
}

std::shared_ptr<Toolkit::UIPackage> GuiMgr::AddPackage(const std::vector<uint8_t>& descData,
                                                       const std::string& assetNamePrefix,
                                                       const Toolkit::LoadResourceAsync& loadFunc) {
    return Toolkit::UIPackage::AddPackage(descData, assetNamePrefix, loadFunc);
}

std::shared_ptr<Toolkit::NTexture> GuiMgr::CreateEmptyNTexture(Toolkit::PackageItem& aItem) {
    auto texture = std::make_shared<Toolkit::NTexture>();
    texture->Region(Engine::Rect(0, 0, static_cast<float>(aItem.width), static_cast<float>(aItem.height)));
    return texture;
}

void GuiMgr::ReleasePackageAtlas(Toolkit::PackageItem& aItem) {
    // Held in a local because the loop clears textures across the package, and later items must
    // still be compared with this atlas.
    const auto atlas = aItem.Texture();
    const auto package = aItem.Owner();
    if (!package) return;
    for (const auto& item : package->Items()) {
        const auto texture = item->Texture();
        // A match is either the atlas itself or a texture whose Root() is the atlas.
        const bool ownsAtlas = texture && (texture == atlas || texture->Root() == atlas);
        if (ownsAtlas) item->Texture(nullptr);
        if (item->Frames().empty()) continue;
        for (const auto& frame : item->Frames()) {
            const auto root = frame->texture ? frame->texture->Root() : nullptr;
            if (root == atlas || texture == atlas) {
                // One frame on the atlas drops the item's whole frame list; the loop must then
                // stop, since the list it walks has been cleared.
                item->ClearFrames();
                break;
            }
        }
    }
}

void GuiMgr::CreateObjectAsync(Toolkit::UIPackage& aPackage, const std::string& aComponentName,
                               const ActionGComponent& aCallback) {
    const int handle = CompHandler++;
    CompHandlerDict[handle] = aCallback;
    // The lambda holds the handle, not the callback. If creation 5 is pending when Reset clears
    // the map, its lookup fails and the object is disposed; as Reset leaves the counter alone, a
    // creation started afterwards gets 6 or higher and cannot be confused with it.
    aPackage.CreateObjectAsync(aComponentName, [handle](const std::shared_ptr<Toolkit::GObject>& aObject) {
        const auto it = CompHandlerDict.find(handle);
        if (it == CompHandlerDict.end()) {
            if (aObject) aObject->Dispose();
            return;
        }
        // A copy, since the callback may itself lead to Reset, which clears the map and would
        // destroy the stored delegate while it runs.
        const ActionGComponent callback = it->second;
        // An object that is not a GComponent reaches the callback as null.
        if (callback) callback(std::dynamic_pointer_cast<Toolkit::GComponent>(aObject));
    });
}

Engine::Task<std::shared_ptr<std::vector<uint8_t>>> GuiMgr::ReadShared(const std::string& aFilePath) {
    Engine::Task<std::shared_ptr<std::vector<uint8_t>>> result;
    if (const auto it = LocalExternalDict.find(aFilePath); it != LocalExternalDict.end()) {
        auto buffer = it->second.first;
        // Joins the read already running. Its buffer may still be filling, so it is handed on only
        // once that read's task has finished.
        it->second.second.Then([buffer, result](const Engine::Task<int>& aRead) {
            if (aRead.IsFaulted())
                result.SetError(aRead.Exception());
            else
                result.SetResult(buffer);
        });
        return result;
    }
    std::error_code error;
    // Checked before opening, because some platforms let a directory be opened as a stream. A
    // directory leaves `error` clear and is reported as ENOENT.
    if (!std::filesystem::is_regular_file(aFilePath, error)) {
        result.SetError(std::make_exception_ptr(FileError(aFilePath, error ? error.value() : ENOENT)));
        return result;
    }
    auto file = std::make_shared<std::ifstream>(aFilePath, std::ios::binary | std::ios::ate);
    if (!file->is_open()) {
        result.SetError(std::make_exception_ptr(FileError(aFilePath, errno)));
        return result;
    }
    const std::streamoff length = file->tellg();
    file->seekg(0);
    // tellg gives -1 when it fails; the clamp turns that into an empty buffer instead of a huge
    // unsigned size.
    auto buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(length > 0 ? length : 0));
    // The worker shares ownership of the stream and the buffer, so both outlive this call. It
    // leaves LocalExternalDict alone, which keeps the map free of locking.
    auto read = Engine::Task<int>::Run([file, buffer, aFilePath] {
        file->read(reinterpret_cast<char*>(buffer->data()), static_cast<std::streamsize>(buffer->size()));
        const auto count = static_cast<int>(file->gcount());
        const bool failed = file->bad();
        file->close();
        if (failed) throw FileError(aFilePath, EIO);
        return count;
    });
    // Entered before the continuation is attached: were the continuation to run at once, its erase
    // would otherwise come before this insert and leave a finished read in the map.
    LocalExternalDict[aFilePath] = {buffer, read};
    // Comparing buffers spares an entry that a different read has put under the same path. The
    // erase comes before the result is set, so a caller that reacts by asking again starts a new
    // read.
    read.Then([aFilePath, buffer, result](const Engine::Task<int>& aRead) {
        // Removed after success and failure alike: a later call reads the file afresh.
        if (const auto it = LocalExternalDict.find(aFilePath);
            it != LocalExternalDict.end() && it->second.first == buffer)
            LocalExternalDict.erase(it);
        if (aRead.IsFaulted())
            result.SetError(aRead.Exception());
        else
            result.SetResult(buffer);
    });
    return result;
}

Engine::Task<std::vector<uint8_t>> GuiMgr::LoadExternalFileAsync(const std::string& aFilePath) {
    Engine::Task<std::vector<uint8_t>> result;
    // The shared buffer is copied into the result, so a caller may change its bytes without
    // touching those of others who joined the same read.
    ReadShared(aFilePath).Then([result](const Engine::Task<std::shared_ptr<std::vector<uint8_t>>>& aRead) {
        if (aRead.IsFaulted())
            result.SetError(aRead.Exception());
        else
            result.SetResult(*aRead.Result());
    });
    return result;
}

std::shared_ptr<Engine::Texture2D> GuiMgr::LoadTextureSync(const std::string& aFilePath, bool aFixTransparency) {
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    std::error_code error;
    if (!std::filesystem::is_regular_file(aFilePath, error)) throw FileError(aFilePath, error ? error.value() : ENOENT);
    std::ifstream file(aFilePath, std::ios::binary);
    if (!file.is_open()) throw FileError(aFilePath, errno);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw FileError(aFilePath, EIO);
    DecodeInto(*texture, bytes, aFilePath);
    if (aFixTransparency) FixTransparency(*texture);
    return texture;
}

Engine::Task<std::shared_ptr<Engine::Texture2D>> GuiMgr::LoadTextureAsync(const std::string& aFilePath,
                                                                          bool aFixTransparency) {
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    Engine::Task<std::shared_ptr<Engine::Texture2D>> result;
    ReadShared(aFilePath).Then([texture, result, aFixTransparency,
                                aFilePath](const Engine::Task<std::shared_ptr<std::vector<uint8_t>>>& aRead) {
        if (aRead.IsFaulted()) {
            result.SetError(aRead.Exception());
            return;
        }
        // An error thrown out of this continuation would leave `result` unfinished, so a decoding
        // failure is stored in the task instead.
        try {
            DecodeInto(*texture, *aRead.Result(), aFilePath);
        } catch (const Engine::Error&) {
            result.SetError(std::current_exception());
            return;
        }
        if (aFixTransparency) FixTransparency(*texture);
        result.SetResult(texture);
    });
    return result;
}

bool GuiMgr::TryAdjacent(Rgba& pixel, const Rgba& adjacent) {
    if (adjacent.a == 0) return false;
    pixel.r = adjacent.r;
    pixel.g = adjacent.g;
    pixel.b = adjacent.b;
    return true;
}

// Works in place and in one pass. Filled pixels keep alpha 0 and so never serve as a source
// themselves: colour spreads by one pixel only. In a single row with alphas 0, 0, 255, the middle
// pixel takes the colour of the right one, while the left pixel stays as it was. Formats other
// than RGBA32 are left untouched, since the cast to Rgba relies on four bytes per pixel.
void GuiMgr::FixTransparency(Engine::Texture2D& texture) {
    if (texture.Format() != Engine::TextureFormat::RGBA32) return;
    const int w = texture.Width(), h = texture.Height();
    auto* pixels = reinterpret_cast<Rgba*>(texture.RawTextureData());
    if (!pixels || w <= 0 || h <= 0) return;
    const auto at = [&](int x, int y) -> Rgba& {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba& p = at(x, y);
            if (p.a != 0) continue;
            (x > 0 && TryAdjacent(p, at(x - 1, y))) || (x < w - 1 && TryAdjacent(p, at(x + 1, y))) ||
                (y > 0 && TryAdjacent(p, at(x, y - 1))) || (y < h - 1 && TryAdjacent(p, at(x, y + 1)));
        }
    texture.Apply(true);
}

// Reads in LocalExternalDict are not touched, so file loads under way still finish for their
// callers.
void GuiMgr::Reset() {
    Gui::BLoader::Reset();
    CompHandlerDict.clear();
    // Skeleton files and textures go back before the asset manager's own reset.
    Gui::SkeletonAssets::Clear();
}

}  // namespace Quorvalin::Framework
