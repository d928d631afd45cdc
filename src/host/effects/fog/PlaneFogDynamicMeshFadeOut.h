#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "host/effects/fog/FogMeshComponent.h"
#include "host/effects/fog/PlaneFogSetting.h"

namespace Quorvalin::MatLib {

/// Draws the fog of war of a PlaneFogSetting as one mesh: a frame that fogs the area around the grid,
/// one quad per run of fully fogged cells in a row and one quad per cell with a soft edge.
///
/// Vertex colours carry the fog distances: (1, 0, d, 1) after a plain rebuild; after FogFadeOut
/// (p, c, d, 1) with p the distance before the fade, c = 1 where it changed, d the new one. During a
/// fade "_AlphaCalTime" on Mat (the seconds since the fade began) is refreshed every 0.16 s of game
/// time, beside "_StartExploreTime" and "_AlphaExploreTime"; at its end the mesh is rebuilt plainly.
/// Re-fogging rebuilds at once. The scripts decide which cells change.
///
/// Meshing before a successful Init, a cell outside the grid, a cell list of odd length and lists
/// of the setting shorter than its grid are errors that change nothing. Main thread only.
class PlaneFogDynamicMeshFadeOut : public FogMeshComponent {
public:
    int32_t I_GridNumX = 50;
    int32_t I_GridNumZ = 50;
    int32_t I_GridSizeX = 1;
    int32_t I_GridSizeZ = 1;
    float I_EdgeSize = 4;
    /// Start delay of a fade, in seconds.
    float I_StartFadeTime = 0;
    /// Fade length, in seconds.
    float I_AlphaFadeTime = 1;
    int32_t I_RectLeftBottomX = -100;
    int32_t I_RectLeftBottomZ = -100;
    float I_InnerRectDeltaX = 50;
    float I_InnerRectDeltaZ = 50;
    int32_t I_RectWidth = 300;
    int32_t I_RectHeight = 300;
    /// Kept for the scripts.
    int32_t I_EmptyCenterX = 15;
    int32_t I_EmptyCenterZ = 15;
    int32_t I_EmptyRange = 5;

    /// A new setting from the I_ fields.
    std::shared_ptr<PlaneFogSetting> SetPlaneFogSetting() const;
    /// Init(SetPlaneFogSetting()).
    void reGenMesh();
    /// Keeps a valid setting and meshes it; false (and nothing changes) when it is not valid.
    bool Init(const std::shared_ptr<PlaneFogSetting>& aSetting);
    /// Rebuilds the mesh from the setting.
    void GenMesh();
    /// Clears the cells (pairs x0, z0, x1, z1, ...) and fades them out: after aStartFadeTime seconds,
    /// over aAlphaFadeTime seconds.
    void FogFadeOut(const std::vector<int32_t>& aNewUnlockGridIndexList, float aStartFadeTime, float aAlphaFadeTime);
    /// Fogs the cells (pairs) again and rebuilds at once.
    void RegainFog(const std::vector<int32_t>& aGenerateFogIndexList);
    /// The mesh index of vertex (aPointX, aPointZ) of the vertex grid, adding it with plain colours when new.
    int32_t SetPointToMeshVertices(std::vector<Engine::Vector3>& aMeshVertices, std::vector<Engine::Vector2>& aMeshUvs,
                                   std::vector<Engine::Color>& aMeshColor, int32_t aPointX, int32_t aPointZ);
    /// The same, with fade colours from the previous mesh's colours and vertex index map.
    int32_t SetPointToMeshVerticesWithPreColors(std::vector<Engine::Vector3>& aMeshVertices,
                                                std::vector<Engine::Vector2>& aMeshUvs,
                                                std::vector<Engine::Color>& aMeshColor, int32_t aPointX,
                                                int32_t aPointZ, const std::vector<Engine::Color>& aPreColors,
                                                const std::vector<int32_t>& aPreVertIndexMap);
    /// Example: re-fogs cells x 18 to 20, z 16 to 18.
    void GenFog();
    /// Example: fades out cells x 18 to 20, z 16 to 18 over 5 s.
    void unlockFog();
    /// Example: fades out cells x 23 to 25, z 16 to 18 over 5 s.
    void unlockFog2();
    /// Does nothing.
    void Start() {}

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    struct Fade {
        const std::vector<Engine::Color>* preColors = nullptr;
        const std::vector<int32_t>* preIndexMap = nullptr;
        const std::vector<uint8_t>* cleared = nullptr;  // per cell: cleared by this fade
    };
    void UpdateAlphaCalTime();
    void RemeshEnd();
    /// Throws unless a setting was kept and its lists fit its grid.
    PlaneFogSetting& Checked() const;
    void Build(const Fade* aFade);
    int32_t AddPoint(int32_t aPointX, int32_t aPointZ, const Fade* aFade);
    /// AddPoint into a script's lists in place of the builder's own.
    int32_t AddScriptPoint(std::vector<Engine::Vector3>& aMeshVertices, std::vector<Engine::Vector2>& aMeshUvs,
                           std::vector<Engine::Color>& aMeshColor, int32_t aPointX, int32_t aPointZ, const Fade* aFade);
    static std::vector<int32_t> Block(int32_t aX0, int32_t aX1, int32_t aZ0, int32_t aZ1);

    int32_t mGridNumX = 0;
    int32_t mGridNumZ = 0;
    float mGridSizeX = 0;
    float mGridSizeZ = 0;
    float mMinX = 0;
    float mMinZ = 0;
    float mMaxX = 0;
    float mMaxZ = 0;
    double mStartTime = 0;
    float mFadeTotalTime = -1;
    std::vector<int> mAlphaTimers;  // the repeating UpdateAlphaCalTime calls
    MeshLists mLists;               // kept to reuse their storage from one rebuild to the next
    std::vector<uint8_t> mCleared;
};

}  // namespace Quorvalin::MatLib
