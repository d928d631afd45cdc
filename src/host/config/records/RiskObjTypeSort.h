#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvalin::Game::Config {

/// The sort weight and initial object of one risk object type.
/// A text-payload record: its fields, in this order, are the columns of its table and of its CSV
/// file; a new one holds 0, empty texts and empty arrays.
struct RiskObjTypeSort {
    int64_t Id = 0;
    int64_t ObjType = 0;
    std::string TypeDesc;
    int64_t SortingWeight = 0;
    int64_t InitialObjectId = 0;
    std::string version;
};

}  // namespace Quorvalin::Game::Config
