/*
 * Supplies two columns for a profiler record, pairing a fixed list of names with counts read from
 * the asset store at each call.
 */
#include "host/devtools/profiler/CustomProfiler.h"

#include <fmt/format.h>

#include "host/assets/facade/AssetMgr.h"
#include "host/assets/runtime/RuntimeResourceStore.h"

namespace Quorvalin::Tools {

std::vector<std::string> CustomProfiler::GetProfilerDataNames() { return {"BundleCount", "AssetCount"}; }

void CustomProfiler::AddProfilerDataLine(std::string& sb) {
    int assets = 0;
    int bundles = 0;
    if (auto facade = Framework::AssetMgr::Instance())
        if (auto store = facade->RuntimeResStore()) std::tie(assets, bundles) = store->GetAssetUsageCount();
    // The store returns assets first, so the order is swapped to match the names.
    fmt::format_to(std::back_inserter(sb), "{} {}", bundles, assets);
}

}  // namespace Quorvalin::Tools
