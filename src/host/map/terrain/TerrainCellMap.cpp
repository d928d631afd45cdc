/*
 * Stores the cell names in one list, row after row, and turns a column and row into a position in
 * it.
 */
#include "host/map/terrain/TerrainCellMap.h"

#include "host/map/terrain/Log.h"

namespace Quorvalin::SlgTerrain {

std::string TerrainCellMap::Get(int aX, int aZ) const { return (*this)(aX, aZ); }

const std::string& TerrainCellMap::operator()(int aX, int aZ) const {
    // Static, because the operator returns a reference that has to outlive the call.
    static const std::string kNone;
    if (aZ < 0 || aZ >= mRowNum) {
        Log::Fatal("invalid z:" + std::to_string(aZ));
        return mCellMap.empty() ? kNone : mCellMap.front();
    }
    if (aX < 0 || aX >= mColNum) {
        Log::Fatal("invalid row:" + std::to_string(aX));
        return mCellMap.empty() ? kNone : mCellMap.front();
    }
    // With 30 columns, x 2 and z 3 give 2 + 3 * 30 = 92.
    size_t index = static_cast<size_t>(aX) + static_cast<size_t>(aZ) * static_cast<size_t>(mColNum);
    // Assign does not compare the list's length with rows times columns, so a short list is caught
    // here.
    return index < mCellMap.size() ? mCellMap[index] : kNone;
}

void TerrainCellMap::Assign(std::vector<std::string> aNames, int aRowNum, int aColNum) {
    mCellMap = std::move(aNames);
    mRowNum = aRowNum;
    mColNum = aColNum;
}

}  // namespace Quorvalin::SlgTerrain
