#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "base/Rect.h"
#include "host/effects/fog/GridFogType.h"

namespace Quorvalin::MatLib {

/// The state of a fog-of-war grid: which cells are fogged (a bitmap, one bit per cell, 1 = fogged),
/// one fog distance per vertex of the edge-extended vertex grid (0 at a clear cell's corners, 1 at
/// EdgeSize or more from any), and the vertex index map the mesh builder shares vertices through.
///
/// Cell (x, z) is bit x + z * GridNumX, least significant bit first. The vertex grid adds a band of
/// EdgeGridNumX and EdgeGridNumZ always-fogged cells on each side; vertex (vx, vz) has index
/// vx + vz * VertNumWithEdgeX in both per-vertex lists. Clearing a cell updates only the vertices
/// within the edge band of it; a re-fogged batch only the vertices around its corners.
///
/// Rectangles lie in the ground plane: their y axis is the world Z axis. Cells outside the grid, a
/// cell list of odd length and lists shorter than the grid needs are refused with an error, before
/// anything changes. A setting without a bitmap has no fogged cell and no cell to set. Main thread only.
class PlaneFogSetting : public Engine::Object {
public:
    /// A setting with every cell fogged. A negative inner delta is logged and kept.
    PlaneFogSetting(const Engine::Rect& aOuterRect, float aInnerDeltaX, float aInnerDeltaZ, int32_t aGridNumX,
                    int32_t aGridNumZ, int32_t aGridSizeX, int32_t aGridSizeZ, float aEdgeSize, float aStartFadeTime,
                    float aAlphaFadeTime);

    /// Distance from the outer rectangle's left and bottom edges to the grid's, in world units.
    float InnerDeltaX = 0;
    float InnerDeltaZ = 0;
    /// The grid's area.
    Engine::Rect InnerRect;
    int32_t GridNumX = 0;
    int32_t GridNumZ = 0;
    /// Size of one cell, in world units.
    int32_t GridSizeX = 1;
    int32_t GridSizeZ = 1;
    /// The whole fog plane; outside the grid it is always fogged.
    Engine::Rect OuterRect;
    /// Width of the soft edge, in world units.
    float EdgeSize = 0;
    /// Kept for the scripts.
    float StartFadeTime = 0;
    float AlphaFadeTime = 0;
    /// Width of the edge band, in cells.
    int32_t EdgeGridNumX = 0;
    int32_t EdgeGridNumZ = 0;
    /// Vertices of the vertex grid along X and Z.
    int32_t VertNumWithEdgeX = 0;
    int32_t VertNumWithEdgeZ = 0;

    /// One bit per cell, 1 = fogged; ceil(cells / 8) bytes. A live list; assigning replaces it.
    QV_PROPERTY std::vector<uint8_t>& BitMap() { return mBitMap; }
    QV_PROPERTY void BitMap(const std::vector<uint8_t>& aBitMap) { mBitMap = aBitMap; }
    /// One fog distance per vertex (0 to 1); a live list.
    QV_PROPERTY std::vector<float>& DistanceMapWithEdge() { return mDistanceMap; }
    QV_PROPERTY void DistanceMapWithEdge(const std::vector<float>& aMap) { mDistanceMap = aMap; }
    /// Per vertex, its index in the mesh being built; -1 = not in it yet. A live list.
    QV_PROPERTY std::vector<int32_t>& MeshVertIndexMapWithEdge() { return mVertIndexMap; }
    QV_PROPERTY void MeshVertIndexMapWithEdge(const std::vector<int32_t>& aMap) { mVertIndexMap = aMap; }

    /// The setting can be meshed: the bitmap (when there is one) covers the grid, and the grid keeps
    /// a margin of one cell inside the outer rectangle. Logs why not.
    bool IsValid() const;
    /// The cell is fogged; false without a bitmap.
    bool HasFog(int32_t x, int32_t z) const;
    /// Sets or clears the cell's bit; clearing also updates the distances around it.
    void SetFog(int32_t x, int32_t z, bool hasFog);
    /// The kind of extended cell (aGridX, aGridY), band cells included.
    GridFogType GetGridFogType(int32_t aGridX, int32_t aGridY) const;
    int32_t TransGridVectorToDisMapIndex(int32_t aEdgeX, int32_t aEdgeZ, int32_t aGridX, int32_t aGridZ, int32_t deltaX,
                                         int32_t deltaZ, int32_t lineXNum) const;
    /// Distances after the cell was cleared: its corners 0, the vertices within EdgeSize lowered.
    void CalDistance(int32_t GridX, int32_t GridZ);
    /// The corner rule for one re-fogged cell, as one step of a batch.
    void CalDisAfterFogGen(int32_t GridX, int32_t GridZ);
    /// Distances after a batch of cells was re-fogged: pairs x0, z0, x1, z1, ... whose bits are set.
    void CalDisAfterFogGen(const std::vector<int32_t>& aIndexList);
    /// A fresh vertex index map, all -1.
    void ClearMeshVertIndex();
    /// A copy of the current vertex index map.
    std::vector<int32_t> CopyMeshVertIndexMap() const;

    /// Throws unless the cell lies in the grid.
    QV_NO_SCRIPT void CheckCell(int32_t x, int32_t z) const;
    /// Throws unless the list holds whole pairs of cells in the grid.
    QV_NO_SCRIPT void CheckCellList(const std::vector<int32_t>& aList) const;
    /// Throws unless there is a bitmap to set cells in.
    QV_NO_SCRIPT void CheckBitMap() const;
    /// Throws unless the vertex grid fits the grid and its band, the bitmap covers the grid and both
    /// per-vertex lists the vertex grid. No bitmap at all is a grid without fog.
    QV_NO_SCRIPT void CheckLists() const;
    /// GetGridFogType without the checks, for a builder that made them once.
    QV_NO_SCRIPT GridFogType FogTypeOf(int32_t aGridX, int32_t aGridY) const {
        const int32_t x = aGridX - EdgeGridNumX;
        const int32_t z = aGridY - EdgeGridNumZ;
        if (x >= 0 && x < GridNumX && z >= 0 && z < GridNumZ && (mBitMap.empty() || !Bit(x, z)))
            return GridFogType::NONE;
        const size_t i = static_cast<size_t>(VertexIndex(aGridX, aGridY));
        const size_t row = static_cast<size_t>(VertNumWithEdgeX);
        const float* d = mDistanceMap.data();
        if (d[i] < 1 || d[i + 1] < 1 || d[i + row] < 1 || d[i + row + 1] < 1) return GridFogType::GRADFOG;
        return GridFogType::FULLFOG;
    }
    QV_NO_SCRIPT int32_t VertexIndex(int32_t aVx, int32_t aVz) const { return aVx + aVz * VertNumWithEdgeX; }

private:
    bool Bit(int32_t x, int32_t z) const {
        const size_t b = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(GridNumX);
        return (mBitMap[b / 8] >> (b % 8)) & 1u;
    }
    /// Fogged for cells outside the grid.
    bool FoggedOrOutside(int32_t x, int32_t z) const;
    void Influence(int32_t aCx, int32_t aCz, int32_t aDx, int32_t aDz);
    /// The step lengths of one quadrant, for the current band.
    void FillStepLengths();

    std::vector<uint8_t> mBitMap;
    std::vector<float> mDistanceMap;
    std::vector<int32_t> mVertIndexMap;
    std::vector<float> mStepLengths;  // sqrt(i^2 + j^2) for the steps of one quadrant, i major
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> changedPointIdxDic;
    std::unordered_map<int32_t, std::pair<int32_t, int32_t>> influencedPointIdxDic;
};

}  // namespace Quorvalin::MatLib
