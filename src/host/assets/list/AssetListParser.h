#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/assets/list/BundleFileInfo.h"

namespace Quorvalin::AssetManager::ResourceProvider {

using BundleFileMap = std::map<std::string, BundleFileInfo>;
using ResFileMap = std::map<std::string, std::map<std::string, ResFileInfo>>;
using ExtraInfoMap = std::map<std::string, std::vector<std::string>>;

/// Reads and writes the text of an asset list (docs/formats/asset-list.md).
///
/// Every file name and resource type must be a plain name: not empty, no "/" or "\", not "." or
/// "..", so that no name leads outside the folder it is joined to. Sizes are 64-bit.
class AssetListParser {
public:
    /// Parses `aContent` into three new maps; false, with the reason logged, when it is not a list.
    static bool ParseAssetList(const std::string& aContent, BundleFileMap& aBundleMap, ResFileMap& aResMap,
                               ExtraInfoMap& aExtraMap);
    /// The text of a list; the extra lists are sorted in place.
    static std::string Serialize(const std::string& aVersion, const BundleFileMap& aBundleMap,
                                 const ResFileMap& aResMap, ExtraInfoMap& aExtraMap);
    /// The text between the last two dots of a file name; empty with fewer than two dots.
    static std::string ParseHashInFileName(const std::string& aFileName);
    /// The name without its hash part and one of its dots; empty with fewer than two dots.
    static std::string RemoveHashInFileName(const std::string& aFileName);
    /// Whether the name may be joined to a folder: not empty, no separator, not "." or "..".
    static bool IsPlainName(const std::string& aName);
};

}  // namespace Quorvalin::AssetManager::ResourceProvider
