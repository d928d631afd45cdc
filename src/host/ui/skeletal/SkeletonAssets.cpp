/*
 * Loads skeleton files with their textures and shares the parsed data between users. The cache
 * holds the data weakly but the asset references strongly, so it can notice that the last user is
 * gone and then return the assets. Load does this sweep before it looks up its own key. Install
 * connects Load and the alpha handling to the skeleton component and the object wrapper.
 */
#include "host/ui/skeletal/SkeletonAssets.h"

#include <map>
#include <vector>

#include "base/Error.h"
#include "host/assets/core/AssetMgr.h"
#include "host/core/log/Log.h"
#include "host/ui/gui/BGoWrapper.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace Quorvalin::Framework::Gui {
namespace {

struct Cached {
    std::weak_ptr<Skeleton::SkeletonData> data;
    std::vector<std::shared_ptr<AssetManager::AssetReference>> references;
};

std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> cache;
    return cache;
}

// Safe to repeat: the list is emptied, so no reference is disposed twice.
void Release(Cached& aEntry) {
    for (auto& reference : aEntry.references)
        if (reference) reference->Dispose();
    aEntry.references.clear();
}

}  // namespace

std::shared_ptr<Skeleton::SkeletonData> SkeletonAssets::Load(const std::string& aKey) {
    // Files that no skeleton uses any more give their assets back.
    for (auto it = Cache().begin(); it != Cache().end();) {
        // The requested key is left out of the sweep, as its entry is dealt with below; erase
        // returns the next position, so only kept entries advance by hand.
        if (it->first == aKey || !it->second.data.expired()) {
            ++it;
            continue;
        }
        Release(it->second);
        it = Cache().erase(it);
    }
    auto& entry = Cache()[aKey];
    if (auto data = entry.data.lock()) return data;
    // The data has expired but its old references may remain; they go back before the reload adds
    // new ones.
    Release(entry);
    auto manager = AssetManager::AssetMgr::Instance();
    if (!manager) return nullptr;
    auto text = [&](const std::string& aAssetKey) -> std::shared_ptr<Engine::TextAsset> {
        auto reference = manager->LoadAssetSync(aAssetKey, 2);
        if (!reference) return nullptr;
        // Recorded before the cast, so an asset of the wrong type is also returned by Release.
        entry.references.push_back(reference);
        return std::dynamic_pointer_cast<Engine::TextAsset>(reference->Asset());
    };
    auto file = text(aKey);
    if (!file) {
        Log::Fatal("skeleton " + aKey + " cannot be loaded.");
        Release(entry);
        return nullptr;
    }
    const auto slash = aKey.rfind('/');
    // The slash is kept: "a/b/hero.json" gives "a/b/", and the texture name "hero" becomes
    // "a/b/hero.png". A key without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? "" : aKey.substr(0, slash + 1);
    try {
        std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures;
        for (const auto& name : Skeleton::SkeletonData::TextureNames(file->Text(), aKey)) {
            auto picture = text(folder + name + ".png");
            auto texture = std::make_shared<Engine::Texture2D>(1, 1);
            // One bad texture fails the whole skeleton; the handler below then returns the assets
            // loaded so far, and the next Load tries again.
            if (!picture || !texture->LoadImage(picture->Data()))
                throw Engine::Error("skeleton " + aKey + ": texture " + folder + name + ".png cannot be loaded");
            texture->Name(name);
            textures[name] = texture;
        }
        auto data = Skeleton::SkeletonData::Parse(file->Text(), aKey, textures);
        // Stored weakly, so the caller's pointer is what keeps the data cached.
        entry.data = data;
        return data;
    } catch (const Engine::Error& e) {
        Log::Fatal(std::string(e.what()));
        Release(entry);
        return nullptr;
    }
}

void SkeletonAssets::Install() {
    Skeleton::SkeletonAnimation::SetDataLoader(&SkeletonAssets::Load);
    BGoWrapper::FindSkeleton = [](Engine::SceneObject& aObject) -> std::shared_ptr<Engine::Component> {
        auto found = aObject.GetAllInChildren<Skeleton::SkeletonAnimation>();
        return found.empty() ? nullptr : found.front();
    };
    BGoWrapper::SetSkeletonAlpha = [](Engine::Component& aComponent, float aAlpha) {
        // The cast relies on FindSkeleton above, which returns only this component type.
        auto& animation = static_cast<Skeleton::SkeletonAnimation&>(aComponent);
        // Skips the rebuild when the alpha has not changed, as this is called on each update of
        // the wrapper.
        if (!animation.Skeleton() || animation.Skeleton()->color.a == aAlpha) return;
        animation.Skeleton()->color.a = aAlpha;
        // A step of zero time applies the new colour without moving the animation on.
        animation.UpdateSkeleton(0);
    };
}

void SkeletonAssets::Clear() {
    // Dropping an entry does not dispose its references, so they are released before the map is
    // cleared.
    for (auto& [key, entry] : Cache()) Release(entry);
    Cache().clear();
}

}  // namespace Quorvalin::Framework::Gui
