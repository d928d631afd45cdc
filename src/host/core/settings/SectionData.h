#pragma once

#include <string>
#include <vector>

#include "host/core/settings/ConfInfo.h"

namespace Quorvalin::Framework::Config {

/// One section of a settings file: its name and its entries in file order.
struct SectionData {
    SectionData() = default;
    explicit SectionData(std::string aSectionName) : SectionName(std::move(aSectionName)) {}

    std::string SectionName;
    std::vector<ConfInfo> ConfInfoList;
};

}  // namespace Quorvalin::Framework::Config
