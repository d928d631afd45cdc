#pragma once

#include <string>

#include "base/Object.h"

namespace Engine {

class AssetBundle;

/// An object loaded from a bundle. Unloading its bundle with its objects destroys it.
///
/// A plain Asset stands for an asset made of parts (docs/formats/bundle.md): it has a name and its
/// parts are its sub-assets.
class Asset : public Object {
public:
    QV_NO_SCRIPT explicit Asset(std::string aName);
    ~Asset() override;

    /// The object name: the file name without its last extension.
    QV_PROPERTY std::string Name() const { return mName; }
    std::string ToString() const override;

private:
    friend class AssetBundle;
    void Kill() { MarkDestroyed(); }

    std::string mName;
};

}  // namespace Engine
