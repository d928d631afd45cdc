#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::SlgTerrain {

/// Which cell name stands at each cell position, row by row along z.
class TerrainCellMap {
public:
    QV_PROPERTY int RowNum() const { return mRowNum; }
    QV_PROPERTY int ColNum() const { return mColNum; }
    /// The name at column `aX`, row `aZ`. Outside the map: a Fatal line and the first entry (empty
    /// for an empty map).
    std::string Get(int aX, int aZ) const;
    QV_NO_SCRIPT const std::string& operator()(int aX, int aZ) const;

    QV_NO_SCRIPT const std::vector<std::string>& Names() const { return mCellMap; }
    QV_NO_SCRIPT void Assign(std::vector<std::string> aNames, int aRowNum, int aColNum);

private:
    std::vector<std::string> mCellMap;
    int mRowNum = 0;
    int mColNum = 0;
};

}  // namespace Quorvalin::SlgTerrain
