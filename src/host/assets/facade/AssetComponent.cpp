/*
 * Loads assets through the asset manager for a component and collects the references, so that they
 * can be given up together. Synchronous and asynchronous loads both end in Keep, which fills
 * AssetRefList; a preload is an asynchronous load with an empty callback. Destruction empties the
 * list first and then sets HasBeDestroy, which a late asynchronous result checks before it touches
 * the list.
 */
#include "host/assets/facade/AssetComponent.h"

#include <algorithm>
#include <cctype>

#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Log.h"
#include "host/assets/runtime/AssetReferencePool.h"
#include "host/settings/AppConfig.h"
#include "platform/engine/bundle/Asset.h"

namespace Quorvalin::Framework {
namespace {

using AssetManager::AssetReference;
using AssetManager::Log;

// An empty text counts as blank, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which bytes of non-ASCII paths
// would give where char is signed.
bool IsBlank(const std::string& aText) {
    return std::all_of(aText.begin(), aText.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A missing settings section counts as off.
bool DisposeOnDestroy() {
    auto section = Game::AppConfig::Instance().AssetConf();
    return section && section->DisposeAssetAssetComponent();
}

}  // namespace

void AssetComponent::LoadAssetAsync(const std::string& aAssetPath, ActionAsset aCallback) {
    auto manager = AssetManager::AssetMgr::Instance();
    if (IsBlank(aAssetPath) || !manager) {
        Log::Warn(Name() + " LoadAssetAsync fail. AssetPath is null or whitespace.");
        if (aCallback) aCallback(nullptr);
        return;
    }
    // Weak, so a load under way does not keep the component alive; the callback locks it and finds
    // null if the component has gone.
    std::weak_ptr<AssetComponent> self = std::static_pointer_cast<AssetComponent>(shared_from_this());
    manager->LoadAssetAsync(aAssetPath,
                            AssetManager::ActionAssetReference(
                                [self, aAssetPath, aCallback](const std::shared_ptr<AssetReference>& aReference) {
                                    auto component = self.lock();
                                    if (!component || component->HasBeDestroy || component->IsDestroyed()) {
                                        Log::Info(aAssetPath + " Async asset load callback call after destroy.");
                                        if (aCallback) aCallback(nullptr);
                                        return;
                                    }
                                    if (aReference && aReference->Asset()) {
                                        component->Keep(aReference);
                                        if (aCallback) aCallback(aReference->Asset());
                                        return;
                                    }
                                    Log::Warn(component->Name() + " LoadAssetAsync " + aAssetPath + " fail!");
                                    if (aCallback) aCallback(nullptr);
                                }),
                            2);
}

std::shared_ptr<Engine::Asset> AssetComponent::LoadAssetSync(const std::string& aAssetPath) {
    auto manager = AssetManager::AssetMgr::Instance();
    if (IsBlank(aAssetPath) || !manager) {
        Log::Warn(Name() + " LoadAssetSync fail. AssetPath is null or whitespace.");
        return nullptr;
    }
    auto reference = manager->LoadAssetSync(aAssetPath, 2);
    if (!reference) return nullptr;
    Keep(reference);
    return reference->Asset();
}

void AssetComponent::PreloadAsset(const std::string& aAssetPath) { LoadAssetAsync(aAssetPath, {}); }

void AssetComponent::Keep(const std::shared_ptr<AssetReference>& aReference) {
    // Compared by pointer. A reference delivered twice is entered once, so RemoveAllAssetRef gives
    // it back once.
    if (std::find(AssetRefList.begin(), AssetRefList.end(), aReference) == AssetRefList.end())
        AssetRefList.push_back(aReference);
}

void AssetComponent::RemoveAllAssetRef() {
    // Read once, so that the whole list is treated the same way.
    const bool dispose = DisposeOnDestroy();
    for (auto& reference : AssetRefList) {
        if (dispose)
            AssetReference::Pool()->Restore(reference);
        else
            reference->Abandon();  // the count stays with the asset, not with a reference freed later
    }
    AssetRefList.clear();
}

void AssetComponent::OnDestroyed() {
    RemoveAllAssetRef();
    HasBeDestroy = true;
}

}  // namespace Quorvalin::Framework
