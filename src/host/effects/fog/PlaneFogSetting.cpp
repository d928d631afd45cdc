/*
 * Keeps the fog bitmap and the vertex distances in step as cells clear and fog again. Clearing
 * through SetFog lowers the distances at once, since a new clear cell can only bring clear ground
 * nearer. Fogging through SetFog writes just the bit, because the remaining clear cells must be
 * searched again; the caller sets the bits of the whole batch first and then passes its list to
 * CalDisAfterFogGen. Public entry points run the Check functions before they write, and the
 * private helpers rely on that.
 */
#include "host/effects/fog/PlaneFogSetting.h"

#include <algorithm>
#include <cmath>

#include "base/Error.h"
#include "base/Format.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::MatLib {

namespace {

/// Cells of the edge band along one axis; none for a cell size that is not positive.
int32_t EdgeCells(float aEdgeSize, int32_t aGridSize) {
    // The negated test also turns away a NaN edge size. The division drops the fraction: an edge
    // of 5 over cells of 2 gives a band of 2 cells.
    if (aGridSize <= 0 || !(aEdgeSize > 0)) return 0;
    return static_cast<int32_t>(aEdgeSize / static_cast<float>(aGridSize));
}

size_t BitmapBytes(int32_t aNumX, int32_t aNumZ) {
    if (aNumX <= 0 || aNumZ <= 0) return 0;
    // Adding 7 rounds up to whole bytes: 50 x 50 cells are 2500 bits and take 313 bytes.
    return (static_cast<size_t>(aNumX) * static_cast<size_t>(aNumZ) + 7) / 8;
}

}  // namespace

PlaneFogSetting::PlaneFogSetting(const Engine::Rect& aOuterRect, float aInnerDeltaX, float aInnerDeltaZ,
                                 int32_t aGridNumX, int32_t aGridNumZ, int32_t aGridSizeX, int32_t aGridSizeZ,
                                 float aEdgeSize, float aStartFadeTime, float aAlphaFadeTime)
    : InnerDeltaX(aInnerDeltaX),
      InnerDeltaZ(aInnerDeltaZ),
      GridNumX(aGridNumX),
      GridNumZ(aGridNumZ),
      GridSizeX(aGridSizeX),
      GridSizeZ(aGridSizeZ),
      OuterRect(aOuterRect),
      EdgeSize(aEdgeSize),
      StartFadeTime(aStartFadeTime),
      AlphaFadeTime(aAlphaFadeTime) {
    if (aInnerDeltaX < 0 || aInnerDeltaZ < 0)
        Engine::EngineLog::Error(
            Engine::Format("InnderDeltaX {0} and InnerDeltaZ {1} can't be negative!", aInnerDeltaX, aInnerDeltaZ));
    InnerRect = Engine::Rect(aOuterRect.xMin() + aInnerDeltaX, aOuterRect.yMin() + aInnerDeltaZ,
                             static_cast<float>(aGridNumX) * static_cast<float>(aGridSizeX),
                             static_cast<float>(aGridNumZ) * static_cast<float>(aGridSizeZ));
    EdgeGridNumX = EdgeCells(aEdgeSize, aGridSizeX);
    EdgeGridNumZ = EdgeCells(aEdgeSize, aGridSizeZ);
    // A row has one vertex more than it has cells: 50 cells with a band of 4 on each side make 59.
    // A negative cell count is taken as 0, so the vertex lists keep a usable size.
    VertNumWithEdgeX = std::max(aGridNumX, 0) + 2 * EdgeGridNumX + 1;
    VertNumWithEdgeZ = std::max(aGridNumZ, 0) + 2 * EdgeGridNumZ + 1;
    // All bits start as 1, including the spare ones after the last cell, which no cell index
    // reaches.
    mBitMap.assign(BitmapBytes(aGridNumX, aGridNumZ), 255);
    const size_t vertices = static_cast<size_t>(VertNumWithEdgeX) * static_cast<size_t>(VertNumWithEdgeZ);
    mDistanceMap.assign(vertices, 1.0f);
    mVertIndexMap.assign(vertices, -1);
    FillStepLengths();
}

// Rows of EdgeGridNumX + 1 entries, the order in which CalDistance looks up i * (EdgeGridNumX + 1)
// + j.
void PlaneFogSetting::FillStepLengths() {
    mStepLengths.clear();
    for (int32_t i = 0; i <= EdgeGridNumZ; ++i)
        for (int32_t j = 0; j <= EdgeGridNumX; ++j)
            mStepLengths.push_back(std::sqrt(static_cast<float>(i * i + j * j)));
}

bool PlaneFogSetting::IsValid() const {
    // The product is taken in 64 bits so that large grid counts cannot overflow it.
    const int64_t cells = static_cast<int64_t>(GridNumX) * GridNumZ;
    if (!mBitMap.empty() && static_cast<int64_t>(mBitMap.size()) * 8 < cells) {
        Engine::EngineLog::Error(
            Engine::Format("invalid bitmap. len:{0} numX:{1} numZ:{2}", mBitMap.size(), GridNumX, GridNumZ));
        return false;
    }
    // With cells of size 1 and an outer rectangle starting at -100, the grid may start at -99 at
    // the earliest.
    if (InnerRect.xMin() < OuterRect.xMin() + GridSizeX || InnerRect.yMin() < OuterRect.yMin() + GridSizeZ ||
        InnerRect.xMax() > OuterRect.xMax() - GridSizeX || InnerRect.yMax() > OuterRect.yMax() - GridSizeZ) {
        Engine::EngineLog::Error("outerRect too small");
        return false;
    }
    return true;
}

void PlaneFogSetting::CheckCell(int32_t x, int32_t z) const {
    if (x < 0 || x >= GridNumX || z < 0 || z >= GridNumZ)
        throw Engine::Error(
            Engine::Format("cell ({0}, {1}) lies outside the fog grid of {2} x {3} cells", x, z, GridNumX, GridNumZ));
}

void PlaneFogSetting::CheckCellList(const std::vector<int32_t>& aList) const {
    if (aList.size() % 2 != 0)
        throw Engine::Error(Engine::Format("a fog cell list holds pairs x, z; this one has {0} values", aList.size()));
    // Callers run this over the whole list first, so a bad pair at the end is refused before an
    // earlier one has changed a cell.
    for (size_t i = 0; i < aList.size(); i += 2) CheckCell(aList[i], aList[i + 1]);
}

void PlaneFogSetting::CheckLists() const {
    // The numbers are public: a script may have changed one out of step with the others, and every
    // vertex index is reckoned from them.
    if (EdgeGridNumX < 0 || EdgeGridNumZ < 0 || VertNumWithEdgeX != std::max(GridNumX, 0) + 2 * EdgeGridNumX + 1 ||
        VertNumWithEdgeZ != std::max(GridNumZ, 0) + 2 * EdgeGridNumZ + 1)
        throw Engine::Error(
            Engine::Format("the fog's vertex grid of {0} x {1} does not fit {2} x {3} cells with a band of {4} x {5}",
                           VertNumWithEdgeX, VertNumWithEdgeZ, GridNumX, GridNumZ, EdgeGridNumX, EdgeGridNumZ));
    // No bitmap at all is a grid without fog; one that is there must cover the grid.
    if (!mBitMap.empty() && mBitMap.size() < BitmapBytes(GridNumX, GridNumZ))
        throw Engine::Error(Engine::Format("the fog bitmap holds {0} bytes; {1} x {2} cells need {3}", mBitMap.size(),
                                           GridNumX, GridNumZ, BitmapBytes(GridNumX, GridNumZ)));
    const size_t vertices = static_cast<size_t>(VertNumWithEdgeX) * static_cast<size_t>(VertNumWithEdgeZ);
    // These two must match exactly, while the bitmap may be longer than needed: vertex indices are
    // used without further range checks.
    if (mDistanceMap.size() != vertices || mVertIndexMap.size() != vertices)
        throw Engine::Error(Engine::Format("the fog's vertex lists hold {0} and {1} entries; the vertex grid has {2}",
                                           mDistanceMap.size(), mVertIndexMap.size(), vertices));
}

void PlaneFogSetting::CheckBitMap() const {
    if (mBitMap.empty()) throw Engine::Error("the fog setting has no bitmap to set cells in");
}

bool PlaneFogSetting::HasFog(int32_t x, int32_t z) const {
    // Comes before the cell check, so without a bitmap even a cell outside the grid answers false
    // and does not throw.
    if (mBitMap.empty()) return false;
    CheckCell(x, z);
    CheckLists();
    return Bit(x, z);
}

// Does no list check of its own; CalDisAfterFogGen has run CheckLists before asking. Outside
// counts as fogged so that the grid's border alone does not make a corner clear.
bool PlaneFogSetting::FoggedOrOutside(int32_t x, int32_t z) const {
    if (x < 0 || x >= GridNumX || z < 0 || z >= GridNumZ) return true;
    return mBitMap.empty() ? false : Bit(x, z);
}

void PlaneFogSetting::SetFog(int32_t x, int32_t z, bool hasFog) {
    CheckCell(x, z);
    CheckLists();
    CheckBitMap();
    // In a grid 50 cells wide, cell (3, 2) is bit 103: byte 12, mask 128.
    const size_t b = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(GridNumX);
    uint8_t byte = mBitMap[b / 8];
    const auto mask = static_cast<uint8_t>(1u << (b % 8));
    byte = hasFog ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    mBitMap[b / 8] = byte;
    // Must follow the write of the bit only for clearing; after fogging, the distances stay old
    // until CalDisAfterFogGen runs.
    if (!hasFog) CalDistance(x, z);
}

GridFogType PlaneFogSetting::GetGridFogType(int32_t aGridX, int32_t aGridY) const {
    CheckLists();
    // An extended cell also reads the vertices at +1 on both axes, so with 59 vertices in a row
    // the last cell is 57.
    if (aGridX < 0 || aGridY < 0 || aGridX + 1 >= VertNumWithEdgeX || aGridY + 1 >= VertNumWithEdgeZ)
        throw Engine::Error(
            Engine::Format("extended cell ({0}, {1}) lies outside the fog's vertex grid", aGridX, aGridY));
    return FogTypeOf(aGridX, aGridY);
}

int32_t PlaneFogSetting::TransGridVectorToDisMapIndex(int32_t aEdgeX, int32_t aEdgeZ, int32_t aGridX, int32_t aGridZ,
                                                      int32_t deltaX, int32_t deltaZ, int32_t lineXNum) const {
    // Gives the same index as VertexIndex when lineXNum is VertNumWithEdgeX; nothing is
    // range-checked here.
    return (aEdgeX + aGridX + deltaX) + lineXNum * (aEdgeZ + aGridZ + deltaZ);
}

void PlaneFogSetting::CalDistance(int32_t GridX, int32_t GridZ) {
    CheckCell(GridX, GridZ);
    CheckLists();
    // The band fields are public and may have changed since the table was filled.
    if (mStepLengths.size() != static_cast<size_t>(EdgeGridNumX + 1) * static_cast<size_t>(EdgeGridNumZ + 1))
        FillStepLengths();
    const int32_t bx = GridX + EdgeGridNumX;
    const int32_t bz = GridZ + EdgeGridNumZ;
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j) mDistanceMap[static_cast<size_t>(VertexIndex(bx + j, bz + i))] = 0;
    static constexpr int32_t kQuadrants[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& q : kQuadrants) {
        const int32_t dx = q[0];
        const int32_t dz = q[1];
        // Each quadrant starts at the cell corner facing its direction and steps outwards. No
        // bounds check is needed: the left corner lies at least EdgeGridNumX from the first
        // vertex, and the right one at least that far from the last.
        const int32_t ox = bx + (dx > 0 ? 1 : 0);
        const int32_t oz = bz + (dz > 0 ? 1 : 0);
        for (int32_t i = 0; i <= EdgeGridNumZ; ++i) {
            for (int32_t j = 0; j <= EdgeGridNumX; ++j) {
                float& d = mDistanceMap[static_cast<size_t>(VertexIndex(ox + j * dx, oz + i * dz))];
                // A vertex at 0 touches clear ground already and cannot go lower.
                if (!(d > 0)) continue;
                const float r = mStepLengths[static_cast<size_t>(i * (EdgeGridNumX + 1) + j)];
                // Distances only ever fall here. With EdgeSize 4, a vertex 2 steps away drops from
                // 1 to 0.5; clearing another cell 3 steps from it changes nothing, as 3 is not
                // below 0.5 * 4.
                if (r < EdgeSize && r < d * EdgeSize) d = r / EdgeSize;
            }
        }
    }
}

void PlaneFogSetting::Influence(int32_t aCx, int32_t aCz, int32_t aDx, int32_t aDz) {
    const int32_t corner = VertexIndex(aCx, aCz);
    // A corner shared by several cells of the batch is walked once, in the direction of the cell
    // that reached it first.
    if (changedPointIdxDic.count(corner)) return;
    changedPointIdxDic.emplace(corner, std::make_pair(aCx, aCz));
    for (int32_t i = 0; i <= EdgeGridNumZ; ++i) {
        for (int32_t j = 0; j <= EdgeGridNumX; ++j) {
            const int32_t vx = aCx + j * aDx;
            const int32_t vz = aCz + i * aDz;
            // Corners of border cells reach past the vertex grid's edge only with a band of 0.
            if (vx < 0 || vx >= VertNumWithEdgeX || vz < 0 || vz >= VertNumWithEdgeZ) continue;
            // Quadrants overlap; emplace keeps one entry per vertex, so each is searched again
            // only once.
            influencedPointIdxDic.emplace(VertexIndex(vx, vz), std::make_pair(vx, vz));
        }
    }
}

void PlaneFogSetting::CalDisAfterFogGen(int32_t GridX, int32_t GridZ) {
    CheckCell(GridX, GridZ);
    CheckLists();
    const int32_t x = GridX;
    const int32_t z = GridZ;
    // A corner stays at 0 while one of the three other cells meeting there is clear. These are
    // read from the bitmap, so the bits of the whole batch have to be set beforehand. The 1
    // written otherwise is provisional until the batch version has searched around it.
    const bool topLeft = FoggedOrOutside(x - 1, z + 1), top = FoggedOrOutside(x, z + 1),
               topRight = FoggedOrOutside(x + 1, z + 1), left = FoggedOrOutside(x - 1, z),
               right = FoggedOrOutside(x + 1, z), bottomLeft = FoggedOrOutside(x - 1, z - 1),
               bottom = FoggedOrOutside(x, z - 1), bottomRight = FoggedOrOutside(x + 1, z - 1);
    const int32_t bx = x + EdgeGridNumX;
    const int32_t bz = z + EdgeGridNumZ;
    auto set = [&](int32_t aVx, int32_t aVz, bool aFogged) {
        mDistanceMap[static_cast<size_t>(VertexIndex(aVx, aVz))] = aFogged ? 1.0f : 0.0f;
    };
    set(bx, bz, left && bottomLeft && bottom);
    set(bx + 1, bz, bottom && bottomRight && right);
    set(bx, bz + 1, topLeft && left && top);
    set(bx + 1, bz + 1, top && topRight && right);
    Influence(bx, bz, -1, -1);
    Influence(bx + 1, bz, 1, -1);
    Influence(bx, bz + 1, -1, 1);
    Influence(bx + 1, bz + 1, 1, 1);
}

void PlaneFogSetting::CalDisAfterFogGen(const std::vector<int32_t>& aIndexList) {
    CheckCellList(aIndexList);
    CheckLists();
    changedPointIdxDic.clear();
    influencedPointIdxDic.clear();
    // All corners are settled before the search below starts; otherwise it would measure from
    // zeros that a later cell of the batch is about to remove.
    for (size_t i = 0; i < aIndexList.size(); i += 2) CalDisAfterFogGen(aIndexList[i], aIndexList[i + 1]);
    for (const auto& [index, point] : influencedPointIdxDic) {
        float& d = mDistanceMap[static_cast<size_t>(index)];
        if (d == 0) continue;
        // Stays 1 when no clear corner is found in reach, which means full fog.
        float a = 1;
        // The square around the vertex grows until a zero in it yields less than 1. With EdgeSize
        // 4, a zero at (2, 2) gives about 0.71 and ends the search; one at (3, 3) gives about 1.06
        // and is not taken.
        for (int32_t r = 1; r <= EdgeGridNumX && !(a < 1); ++r) {
            for (int32_t dz = -r; dz <= r; ++dz) {
                const int32_t vz = point.second + dz;
                if (vz < 0 || vz >= VertNumWithEdgeZ) continue;
                for (int32_t dx = -r; dx <= r; ++dx) {
                    const int32_t vx = point.first + dx;
                    if ((dx == 0 && dz == 0) || vx < 0 || vx >= VertNumWithEdgeX) continue;
                    // Only zeros are read, and the result is above 0 because the vertex itself is
                    // skipped. Values written earlier in this loop therefore don't affect later
                    // ones, and the map's unspecified order does no harm.
                    if (mDistanceMap[static_cast<size_t>(VertexIndex(vx, vz))] != 0) continue;
                    const float candidate = std::sqrt(static_cast<float>(dx * dx + dz * dz)) / EdgeSize;
                    if (candidate < a) a = candidate;
                }
            }
        }
        d = a;
    }
}

void PlaneFogSetting::ClearMeshVertIndex() {
    // Also sizes the map anew from the current vertex counts.
    mVertIndexMap.assign(static_cast<size_t>(VertNumWithEdgeX) * static_cast<size_t>(VertNumWithEdgeZ), -1);
}

// Returned by value, so the previous mesh's indices outlast the next ClearMeshVertIndex.
std::vector<int32_t> PlaneFogSetting::CopyMeshVertIndexMap() const { return mVertIndexMap; }

}  // namespace Quorvalin::MatLib
