#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/runtime/AssetReference.h"
#include "host/assets/runtime/AssetReferencePool.h"

namespace Quorvalin::Framework {

/// Objects loaded once for the life of the process, failed loads included, with the references
/// that keep them. Main thread.
template <class T>
class QV_NO_SCRIPT AssetCache {
public:
    /// The stored object of `aPath` (null included), else a load at once through the manager.
    std::shared_ptr<T> LoadPersistentAsset(const std::string& aPath) {
        if (auto it = mObjDict.find(aPath); it != mObjDict.end()) return it->second;
        std::shared_ptr<T> value;
        if (auto manager = AssetManager::AssetMgr::Instance()) {
            auto reference = manager->LoadAssetSync(aPath, 2);
            if (reference) {
                value = std::dynamic_pointer_cast<T>(reference->Asset());
                bool held = false;
                for (auto& kept : mAssetRefList) held = held || kept == reference;
                if (!held) mAssetRefList.push_back(std::move(reference));
            }
        }
        mObjDict[aPath] = value;
        return value;
    }

    /// Forgets every object and gives every reference back.
    void ClearCachedAsset() {
        mObjDict.clear();
        for (auto& reference : mAssetRefList) AssetManager::AssetReference::Pool()->Restore(reference);
        mAssetRefList.clear();
    }

    int Count() const { return static_cast<int>(mObjDict.size()); }

private:
    std::map<std::string, std::shared_ptr<T>> mObjDict;
    std::vector<std::shared_ptr<AssetManager::AssetReference>> mAssetRefList;
};

}  // namespace Quorvalin::Framework
