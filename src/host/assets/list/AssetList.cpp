/*
 * Turns the text of an asset list into maps and answers lookups by asset path, bundle name and
 * resource name. Init keeps the text, Load parses it into the bundle, resource and extra maps, and
 * UpdateRuntimeData derives two lookup maps from the first two. Merging and the setters change
 * only the source maps, so UpdateRuntimeData has to run after them before path and resource-name
 * queries see the change. mMapsSet guards the queries on the bundle map, mRuntimeBuilt those on
 * the derived maps.
 */
#include "host/assets/list/AssetList.h"

#include <algorithm>
#include <regex>

#include "host/assets/core/Log.h"

namespace Quorvalin::AssetManager::ResourceProvider {
namespace {

std::string Trimmed(const std::string& aText) {
    size_t begin = aText.find_first_not_of(" \t\r\n\v\f");
    if (begin == std::string::npos) return {};
    size_t end = aText.find_last_not_of(" \t\r\n\v\f");
    return aText.substr(begin, end - begin + 1);
}

}  // namespace

AssetList::AssetList() = default;
AssetList::~AssetList() = default;

bool AssetList::Init(const std::string& aAssetListContent) {
    if (aAssetListContent.empty()) return false;
    // Without an LF the whole text is taken as the first line. Trimming also drops the CR of a
    // CRLF ending, so "1.2.3\r\n" still matches the pattern below.
    std::string line = Trimmed(aAssetListContent.substr(0, aAssetListContent.find('\n')));
    static const std::regex version("^[0-9]+\\.[0-9]+\\.[0-9]+$");
    if (!std::regex_match(line, version)) {
        Log::Warn("invalid version:" + line);
        return false;
    }
    mVersion = line;
    mContent = aAssetListContent;
    return true;
}

bool AssetList::Load() {
    ResourceProvider::BundleFileMap bundles;
    ResourceProvider::ResFileMap resources;
    ResourceProvider::ExtraInfoMap extras;
    // Parsing goes into locals because the parser clears its outputs first and may leave them half
    // filled when it fails.
    if (!AssetListParser::ParseAssetList(mContent, bundles, resources, extras)) {
        Log::Fatal("parse asset list failed. version:" + mVersion);
        return false;
    }
    mBundleFileMap = std::move(bundles);
    mResFileMap = std::move(resources);
    mExtraInfoMap = std::move(extras);
    mMapsSet = true;
    return UpdateRuntimeData();
}

bool AssetList::UpdateRuntimeData() {
    // The bundles in the order of their paths' prefixes, so that the paths of a list whose bundles
    // hold them sorted arrive in ascending order and each goes in at the end of the map: its build
    // then costs the same per asset in a list of any length.
    std::vector<std::pair<std::string, const BundleFileMap::value_type*>> bundles;
    bundles.reserve(mBundleFileMap.size());
    // A bundle without a root gets an empty prefix rather than "/", since its sub paths are
    // already whole asset paths.
    for (auto& entry : mBundleFileMap)
        bundles.emplace_back(entry.second.AssetPathRoot.empty() ? "" : entry.second.AssetPathRoot + "/", &entry);
    std::stable_sort(bundles.begin(), bundles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::map<std::string, std::string> assets;
    for (const auto& [prefix, entry] : bundles)
        for (const auto& sub : entry->second.AssetSubPathArr) {
            // The hinted try_emplace returns only an iterator, so an unchanged size is what shows
            // that the path was already there.
            const size_t before = assets.size();
            auto it = assets.try_emplace(assets.end(), prefix + sub, entry->first);
            // A path that two bundles list belongs to the later of them in the bundle map, as when
            // the bundles were walked in name order.
            if (assets.size() == before && it->second < entry->first) it->second = entry->first;
        }
    std::map<std::string, std::map<std::string, std::string>> names;
    for (auto& [type, files] : mResFileMap) {
        auto& inner = names[type];
        for (auto& [file, info] : files) {
            // "ui.ab12.png" is filed under "ui.png". A name with fewer than two dots gives an
            // empty result and fails the build.
            std::string bare = AssetListParser::RemoveHashInFileName(file);
            if (bare.empty()) {
                Log::Fatal("invalid file " + file);
                return false;
            }
            // When two files of a type share a bare name, the later in name order wins: of
            // "ui.aa.png" and "ui.bb.png", "ui.png" leads to the second.
            inner[bare] = file;
        }
    }
    // The lookups are replaced only once both are complete, so a refused file name above leaves
    // the earlier ones in use.
    mAssetPath2BundleMap = std::move(assets);
    mResName2FileMap = std::move(names);
    mRuntimeBuilt = true;
    return true;
}

bool AssetList::LoadEmptyAssetList() {
    mBundleFileMap.clear();
    mResFileMap.clear();
    mExtraInfoMap.clear();
    mResName2FileMap.clear();
    mAssetPath2BundleMap.clear();
    // With both flags set, queries on the empty list answer "not found" instead of logging that
    // nothing is loaded.
    mMapsSet = mRuntimeBuilt = true;
    return true;
}

std::string AssetList::Serialize() {
    return AssetListParser::Serialize(mVersion, mBundleFileMap, mResFileMap, mExtraInfoMap);
}

bool AssetList::MergeAssetList(AssetList& aOther) {
    // Each map is merged in a copy and moved back only at the end, so a duplicate bundle or
    // resource file leaves this list untouched.
    ResourceProvider::BundleFileMap bundles = mBundleFileMap;
    for (auto& [name, info] : aOther.mBundleFileMap) {
        if (!bundles.emplace(name, info).second) {
            Log::Fatal("already has bundle " + name);
            return false;
        }
    }
    ResourceProvider::ResFileMap resources = mResFileMap;
    for (auto& [type, files] : aOther.mResFileMap) {
        auto& inner = resources[type];
        for (auto& [file, info] : files) {
            if (!inner.emplace(file, info).second) {
                Log::Fatal("already has resFile:" + file);
                return false;
            }
        }
    }
    ResourceProvider::ExtraInfoMap extras = mExtraInfoMap;
    for (auto& [name, lines] : aOther.mExtraInfoMap) {
        auto& mine = extras[name];
        for (auto& line : lines)
            if (std::find(mine.begin(), mine.end(), line) == mine.end()) mine.push_back(line);
    }
    mBundleFileMap = std::move(bundles);
    mResFileMap = std::move(resources);
    mExtraInfoMap = std::move(extras);
    mMapsSet = true;
    return true;
}

// The bundle map and both lookups stay, so queries keep working. Running UpdateRuntimeData
// afterwards would empty the resource-name lookup, and Load fails until Init supplies a text
// again.
void AssetList::Clean() {
    mContent.clear();
    mResFileMap.clear();
    mExtraInfoMap.clear();
}

bool AssetList::IsAssetExist(const std::string& aAssetKey) {
    if (!mRuntimeBuilt) {
        Log::Fatal("assetlist not load");
        return false;
    }
    return mAssetPath2BundleMap.count(aAssetKey) != 0;
}

bool AssetList::IsBundleExist(const std::string& aBundleName) {
    if (!mMapsSet) {
        Log::Fatal("assetlist not load");
        return false;
    }
    return mBundleFileMap.count(aBundleName) != 0;
}

bool AssetList::GetBundleOfAsset(const std::string& aAssetKey, std::string& aBundleName) {
    // Cleared before any check, so a false result never leaves the caller with a name from an
    // earlier call.
    aBundleName.clear();
    if (!mRuntimeBuilt) {
        Log::Fatal("assetlist not load");
        return false;
    }
    auto it = mAssetPath2BundleMap.find(aAssetKey);
    if (it == mAssetPath2BundleMap.end()) return false;
    aBundleName = it->second;
    return true;
}

bool AssetList::GetDependentBundlesOfBundle(const std::string& aBundleName, std::vector<std::string>& aDepBundleArr) {
    aDepBundleArr.clear();
    if (!mMapsSet) {
        Log::Fatal("assetlist not load");
        return false;
    }
    auto it = mBundleFileMap.find(aBundleName);
    if (it == mBundleFileMap.end()) return false;
    // These are the direct dependencies only. A known bundle without any gives true and an empty
    // array, an unknown one gives false.
    aDepBundleArr = it->second.DepBundles;
    return true;
}

bool AssetList::IsResFileExist(const std::string& aResType, const std::string& aResName) {
    std::string file;
    // aResName is the name without its hash, as in GetResFileByName; a hashed file name is not
    // what this lookup is keyed by.
    return GetResFileByName(aResType, aResName, file);
}

bool AssetList::GetResFileByName(const std::string& aResType, const std::string& aResName, std::string& aFileName) {
    aFileName.clear();
    if (!mRuntimeBuilt) {
        Log::Fatal("assetlist not load");
        return false;
    }
    auto type = mResName2FileMap.find(aResType);
    if (type == mResName2FileMap.end()) return false;
    auto it = type->second.find(aResName);
    if (it == type->second.end()) return false;
    aFileName = it->second;
    return true;
}

// One setter is enough to set mMapsSet, so after SetResFileMap alone IsBundleExist answers from
// whatever the bundle map holds, even if it is empty.
void AssetList::SetBundleFileMap(const std::map<std::string, BundleFileInfo>& aMap) {
    mBundleFileMap = aMap;
    mMapsSet = true;
}

void AssetList::SetResFileMap(const std::map<std::string, std::map<std::string, ResFileInfo>>& aMap) {
    mResFileMap = aMap;
    mMapsSet = true;
}

void AssetList::SetExtraInfoMap(const std::map<std::string, std::vector<std::string>>& aMap) {
    mExtraInfoMap = aMap;
    mMapsSet = true;
}

}  // namespace Quorvalin::AssetManager::ResourceProvider
