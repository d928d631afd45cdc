#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "host/assets/runtime/AssetReference.h"
#include "platform/engine/bundle/Asset.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework {

/// A component that loads assets and holds their references while it lives. When it is destroyed
/// the references go back (and their counts with them) only if the setting
/// AssetConf.DisposeAssetAssetComponent is on; otherwise the counts stay until the next environment
/// reset. Main thread.
class AssetComponent : public Engine::Component {
public:
    using ActionAsset = Engine::Delegate<void(std::shared_ptr<Engine::Asset>)>;

    /// The callback gets the object, or null (blank path, failed load, or this component destroyed
    /// meanwhile); it runs in a later frame step, or at once for a blank path.
    void LoadAssetAsync(const std::string& aAssetPath, ActionAsset aCallback);
    std::shared_ptr<Engine::Asset> LoadAssetSync(const std::string& aAssetPath);
    void PreloadAsset(const std::string& aAssetPath);
    /// Empties the list, giving the references back when the setting says so.
    void RemoveAllAssetRef();

    /// References this component holds.
    std::vector<std::shared_ptr<AssetManager::AssetReference>> AssetRefList;
    bool HasBeDestroy = false;

protected:
    void OnDestroyed() override;

private:
    void Keep(const std::shared_ptr<AssetManager::AssetReference>& aReference);
};

}  // namespace Quorvalin::Framework
