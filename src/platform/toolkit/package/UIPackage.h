#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Object.h"

namespace Toolkit {

class GObject;
class PackageItem;

/// Asks the game for a resource of a package: (asset name, extension with its dot, expected type
/// "Texture2D", "Font" or "Object", the item). The game answers with UIPackage.SetItemAsset.
using LoadResourceAsync = Engine::Delegate<void(std::string, std::string, std::string, std::shared_ptr<PackageItem>)>;
/// Receives an object made over frames.
using CreateObjectCallback = Engine::Delegate<void(std::shared_ptr<GObject>)>;

/// A UI package: items described by JSON bytes (docs/formats/ui-package.md), with their textures,
/// fonts and widget trees. Packages are kept by id and name until removed. Main thread only.
class UIPackage : public Engine::Object {
public:
    /// The most widgets one creation builds, the component itself included. A component that
    /// would build more is not made: the creation gives null and logs an error that names the
    /// package and the component.
    static constexpr int kMaxWidgets = 10000;

    /// Adds the package that `aDescription` describes; asset names are `aAssetNamePrefix` + the
    /// file's name without extension. A package of the same id is replaced. Throws an error that
    /// names the package when the description is malformed.
    static std::shared_ptr<UIPackage> AddPackage(const std::vector<uint8_t>& aDescription,
                                                 const std::string& aAssetNamePrefix,
                                                 const LoadResourceAsync& aLoadFunc);
    /// By id or name; null when none.
    static std::shared_ptr<UIPackage> GetById(const std::string& aId);
    static std::shared_ptr<UIPackage> GetByName(const std::string& aName);
    /// Removes the package of that id or name; objects made from it stay.
    static void RemovePackage(const std::string& aIdOrName);
    static void RemoveAllPackages();
    static std::vector<std::shared_ptr<UIPackage>> GetPackages();
    /// The item at "ui://package/item" (ids or names); null when none.
    static std::shared_ptr<PackageItem> GetItemByURL(const std::string& aUrl);
    /// Makes the component `aResName` of package `aPackageName` at once; null when unknown or
    /// refused.
    static std::shared_ptr<GObject> CreateObject(const std::string& aPackageName, const std::string& aResName);

    QV_PROPERTY std::string Id() const { return mId; }
    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY std::string AssetNamePrefix() const { return mPrefix; }
    QV_PROPERTY std::vector<std::shared_ptr<PackageItem>> Items() const { return mItems; }
    /// By id, or by name; null when none.
    std::shared_ptr<PackageItem> GetItem(const std::string& aId) const;
    std::shared_ptr<PackageItem> GetItemByName(const std::string& aName) const;

    /// Makes the object of item `aResName` (a name) at once; null when there is none or it would
    /// build more than kMaxWidgets widgets.
    std::shared_ptr<GObject> CreateObject(const std::string& aResName);
    /// Makes it over frames, a few dozen widgets a frame, and hands it to `aCallback` when done.
    /// An unknown name hands over null at the next frame, a refused component (kMaxWidgets) null
    /// when it is found out.
    void CreateObjectAsync(const std::string& aResName, const CreateObjectCallback& aCallback);
    /// Hands an asset asked for by the resource callback to `aItem`: a texture for an atlas or an
    /// image, a font for a font, anything for another item.
    void SetItemAsset(PackageItem& aItem, const std::shared_ptr<Engine::Object>& aAsset);

    /// Asks the resource callback for `aItem`'s asset unless it is asked already.
    QV_NO_SCRIPT void RequestAsset(PackageItem& aItem, const std::string& aType);

private:
    std::string mId;
    std::string mName;
    std::string mPrefix;
    LoadResourceAsync mLoadFunc;
    std::vector<std::shared_ptr<PackageItem>> mItems;
};

}  // namespace Toolkit
