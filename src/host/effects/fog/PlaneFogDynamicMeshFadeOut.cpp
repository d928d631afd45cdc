/*
 * Meshes a fog grid and fades cells out when they are unlocked. Init adopts a setting and copies
 * its grid numbers; after that GenMesh, FogFadeOut and RegainFog each validate through Checked,
 * change the setting and rebuild the whole mesh with Build. The setting's vertex index map links
 * grid vertices to mesh vertices, so it must be cleared before each rebuild. During a fade the
 * vertex colours carry both old and new fog values, a repeating timer feeds the elapsed time to
 * the material, and RemeshEnd finally replaces the fading mesh with a plain one.
 */
#include "host/effects/fog/PlaneFogDynamicMeshFadeOut.h"

#include "base/Error.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::MatLib {

void PlaneFogDynamicMeshFadeOut::OnCreated() {
    // The base class creates the mesh that later rebuilds write to.
    FogMeshComponent::OnCreated();
    mStartTime = Engine::Time::GameTime();
}

void PlaneFogDynamicMeshFadeOut::OnDestroyed() {
    // The scheduled callbacks capture this, so none may run once the component is gone.
    StopAllRoutines();
    mAlphaTimers.clear();
}

std::shared_ptr<PlaneFogSetting> PlaneFogDynamicMeshFadeOut::SetPlaneFogSetting() const {
    const Engine::Rect outer(static_cast<float>(I_RectLeftBottomX), static_cast<float>(I_RectLeftBottomZ),
                             static_cast<float>(I_RectWidth), static_cast<float>(I_RectHeight));
    return std::make_shared<PlaneFogSetting>(outer, I_InnerRectDeltaX, I_InnerRectDeltaZ, I_GridNumX, I_GridNumZ,
                                             I_GridSizeX, I_GridSizeZ, I_EdgeSize, I_StartFadeTime, I_AlphaFadeTime);
}

// Init's result is not used: if the inspector values are invalid, the former setting and mesh stay
// in place.
void PlaneFogDynamicMeshFadeOut::reGenMesh() { Init(SetPlaneFogSetting()); }

bool PlaneFogDynamicMeshFadeOut::Init(const std::shared_ptr<PlaneFogSetting>& aSetting) {
    if (!aSetting || !aSetting->IsValid()) return false;
    // Runs before any member is assigned, so an exception here leaves the previous setting in use.
    aSetting->CheckLists();
    mSetting = aSetting;
    mGridNumX = aSetting->GridNumX;
    mGridNumZ = aSetting->GridNumZ;
    mGridSizeX = static_cast<float>(aSetting->GridSizeX);
    mGridSizeZ = static_cast<float>(aSetting->GridSizeZ);
    mMinX = aSetting->InnerRect.xMin();
    mMinZ = aSetting->InnerRect.yMin();
    mMaxX = aSetting->InnerRect.xMax();
    mMaxZ = aSetting->InnerRect.yMax();
    GenMesh();
    return true;
}

// Build and AddPoint use mSetting without a test of their own, so every path to them has to pass
// through here first.
PlaneFogSetting& PlaneFogDynamicMeshFadeOut::Checked() const {
    if (!mSetting) throw Engine::Error("the fog has no setting to mesh: Init must succeed first");
    // The grid was copied at Init; a script may have changed the setting's numbers since.
    if (mSetting->GridNumX != mGridNumX || mSetting->GridNumZ != mGridNumZ)
        throw Engine::Error("the fog setting's grid changed after Init: pass it to Init again");
    mSetting->CheckLists();
    return *mSetting;
}

void PlaneFogDynamicMeshFadeOut::GenMesh() {
    auto& setting = Checked();
    // Entries left from the last build would make AddPoint return indices into lists that Build
    // has just emptied.
    setting.ClearMeshVertIndex();
    Build(nullptr);
}

// Returns the mesh index of a grid vertex, creating the vertex on first use so that neighbouring
// quads share it. Blue holds the present fog value d in both modes, which is what the next fade
// reads back as its starting value.
int32_t PlaneFogDynamicMeshFadeOut::AddPoint(int32_t aPointX, int32_t aPointZ, const Fade* aFade) {
    auto& setting = *mSetting;
    auto& indexMap = setting.MeshVertIndexMapWithEdge();
    const auto v = static_cast<size_t>(setting.VertexIndex(aPointX, aPointZ));
    if (indexMap[v] >= 0) return indexMap[v];
    const float d = setting.DistanceMapWithEdge()[v];
    Engine::Color color(1, 0, d, 1);
    if (aFade) {
        // A vertex that the previous mesh did not have starts from full fog.
        float p = 1;
        const int32_t before = v < aFade->preIndexMap->size() ? (*aFade->preIndexMap)[v] : -1;
        if (before >= 0 && static_cast<size_t>(before) < aFade->preColors->size())
            p = (*aFade->preColors)[static_cast<size_t>(before)].b;
        // Red is the old value, blue the new one, and green is 1 where they differ. A vertex going
        // from full fog to clear gets (1, 1, 0, 1); one that stays at full fog gets (1, 0, 1, 1),
        // the same as the frame.
        color = {p, p == d ? 0.0f : 1.0f, d, 1};
    }
    const Engine::Vector2 at = GridPoint(setting, mMinX, mMinZ, mGridSizeX, mGridSizeZ, aPointX, aPointZ);
    const int32_t index = mLists.Add(setting, at.x, at.y, FOG_HEIGHT, &color);
    indexMap[v] = index;
    return index;
}

// Walks the extended grid row by row and joins neighbouring FULLFOG cells into one wide quad,
// while GRADFOG cells get a quad each. A row of full, full, grad, none, full gives quads over
// columns 0-1, 2 and 4. With aFade set, cells cleared by this fade are drawn as well.
void PlaneFogDynamicMeshFadeOut::Build(const Fade* aFade) {
    auto& setting = *mSetting;
    mLists.Clear();
    // The lists are empty at this point, so the frame takes vertices 0 to 7 and grid vertices
    // start at 8.
    AddFrame(setting, mLists);

    auto quad = [&](int32_t aX0, int32_t aX1, int32_t aZ) {
        const int bl = AddPoint(aX0, aZ, aFade);
        const int tl = AddPoint(aX0, aZ + 1, aFade);
        // The right-hand vertices are one past the last cell: a run over cells 3 to 7 uses vertex
        // columns 3 and 8.
        const int br = AddPoint(aX1 + 1, aZ, aFade);
        const int tr = AddPoint(aX1 + 1, aZ + 1, aFade);
        mLists.Quad(bl, tl, br, tr);
    };
    const int32_t columns = mGridNumX + 2 * setting.EdgeGridNumX;
    const int32_t rows = mGridNumZ + 2 * setting.EdgeGridNumZ;
    for (int32_t z = 0; z < rows; ++z) {
        // First column of the run being collected, or -1 when there is none.
        int32_t open = -1;
        for (int32_t x = 0; x < columns; ++x) {
            switch (setting.FogTypeOf(x, z)) {
                case GridFogType::FULLFOG:
                    if (open < 0) open = x;
                    // No later cell in this row can close the run, so the last column does it.
                    if (x == columns - 1) {
                        quad(open, x, z);
                        open = -1;
                    }
                    break;
                case GridFogType::GRADFOG:
                    if (open >= 0) quad(open, x - 1, z);
                    open = -1;
                    quad(x, x, z);
                    break;
                case GridFogType::NONE: {
                    if (open >= 0) quad(open, x - 1, z);
                    open = -1;
                    // A clear cell normally leaves a hole. During a fade the newly cleared ones
                    // still need a quad, or their fog would vanish at once.
                    if (!aFade) break;
                    // The cleared table covers the grid without its edge band, so the band is
                    // subtracted first.
                    const int32_t gx = x - setting.EdgeGridNumX;
                    const int32_t gz = z - setting.EdgeGridNumZ;
                    if ((*aFade->cleared)[static_cast<size_t>(gx + gz * mGridNumX)]) quad(x, x, z);
                    break;
                }
            }
        }
    }

    // Mat is public and may have been assigned or replaced after OnCreated gave it to the
    // renderer.
    if (auto owner = Owner(); owner && Mat)
        if (auto renderer = owner->Get<Engine::MeshRenderer>(); renderer && renderer->SharedMaterial() != Mat)
            renderer->SharedMaterial(Mat);
    ShowMesh(mLists);
}

int32_t PlaneFogDynamicMeshFadeOut::SetPointToMeshVertices(std::vector<Engine::Vector3>& aMeshVertices,
                                                           std::vector<Engine::Vector2>& aMeshUvs,
                                                           std::vector<Engine::Color>& aMeshColor, int32_t aPointX,
                                                           int32_t aPointZ) {
    return AddScriptPoint(aMeshVertices, aMeshUvs, aMeshColor, aPointX, aPointZ, nullptr);
}

int32_t PlaneFogDynamicMeshFadeOut::SetPointToMeshVerticesWithPreColors(std::vector<Engine::Vector3>& aMeshVertices,
                                                                        std::vector<Engine::Vector2>& aMeshUvs,
                                                                        std::vector<Engine::Color>& aMeshColor,
                                                                        int32_t aPointX, int32_t aPointZ,
                                                                        const std::vector<Engine::Color>& aPreColors,
                                                                        const std::vector<int32_t>& aPreVertIndexMap) {
    // A vertex the previous index map does not reach was not in the previous mesh.
    const Fade withColors{&aPreColors, &aPreVertIndexMap, nullptr};
    return AddScriptPoint(aMeshVertices, aMeshUvs, aMeshColor, aPointX, aPointZ, &withColors);
}

// Shares the setting's index map with the component's own mesh: a vertex already in the map
// returns its stored index and adds nothing to the script's lists.
int32_t PlaneFogDynamicMeshFadeOut::AddScriptPoint(std::vector<Engine::Vector3>& aMeshVertices,
                                                   std::vector<Engine::Vector2>& aMeshUvs,
                                                   std::vector<Engine::Color>& aMeshColor, int32_t aPointX,
                                                   int32_t aPointZ, const Fade* aFade) {
    auto& setting = Checked();
    if (aPointX < 0 || aPointX >= setting.VertNumWithEdgeX || aPointZ < 0 || aPointZ >= setting.VertNumWithEdgeZ)
        throw Engine::Error("the vertex lies outside the fog's vertex grid");
    // The scripts' lists stand in for the builder's own for this one vertex.
    auto swapLists = [&] {
        // Triangles are not exchanged, since AddPoint adds none.
        std::swap(mLists.vertices, aMeshVertices);
        std::swap(mLists.uvs, aMeshUvs);
        std::swap(mLists.colors, aMeshColor);
    };
    swapLists();
    const int32_t index = AddPoint(aPointX, aPointZ, aFade);
    swapLists();
    return index;
}

// Takes a flat list of x, z pairs. The cells are cleared in the setting straight away; only the
// picture fades, from the old vertex values to the new ones.
void PlaneFogDynamicMeshFadeOut::FogFadeOut(const std::vector<int32_t>& aNewUnlockGridIndexList, float aStartFadeTime,
                                            float aAlphaFadeTime) {
    auto& setting = Checked();
    setting.CheckCellList(aNewUnlockGridIndexList);
    if (!aNewUnlockGridIndexList.empty()) setting.CheckBitMap();
    // The old index map and the old colours belong together, as one indexes the other. The map
    // must be copied before it is cleared, and the colours before Build replaces the mesh.
    const std::vector<int32_t> preIndexMap = setting.CopyMeshVertIndexMap();
    setting.ClearMeshVertIndex();
    const std::vector<Engine::Color> preColors = mMesh->Colors();
    // Starts from zeros each time, so only cells of this call are drawn as fading.
    mCleared.assign(static_cast<size_t>(mGridNumX) * static_cast<size_t>(mGridNumZ), 0);
    for (size_t i = 0; i < aNewUnlockGridIndexList.size(); i += 2) {
        const int32_t x = aNewUnlockGridIndexList[i];
        const int32_t z = aNewUnlockGridIndexList[i + 1];
        setting.SetFog(x, z, false);
        mCleared[static_cast<size_t>(x + z * mGridNumX)] = 1;
    }
    const Fade fade{&preColors, &preIndexMap, &mCleared};
    Build(&fade);

    if (Mat) {
        Mat->SetFloat("_StartExploreTime", aStartFadeTime);
        Mat->SetFloat("_AlphaExploreTime", aAlphaFadeTime);
    }
    mStartTime = Engine::Time::GameTime();
    // The small addition puts the final time just past the end of the fade: 0 + 5 gives 5.0001.
    mFadeTotalTime = aStartFadeTime + aAlphaFadeTime + 0.0001f;
    const int repeat = CallRepeating([this] { UpdateAlphaCalTime(); }, 0, 0.16f);
    // Only a non-zero id is kept, for RemeshEnd to stop later.
    if (repeat != 0) mAlphaTimers.push_back(repeat);
    CallAfter([this] { RemeshEnd(); }, aStartFadeTime + aAlphaFadeTime);
}

void PlaneFogDynamicMeshFadeOut::UpdateAlphaCalTime() {
    if (Mat) Mat->SetFloat("_AlphaCalTime", static_cast<float>(Engine::Time::GameTime() - mStartTime));
}

void PlaneFogDynamicMeshFadeOut::RemeshEnd() {
    // The fade ends even when the final rebuild is refused (a script broke the setting meanwhile).
    for (int id : mAlphaTimers) StopRoutine(id);
    mAlphaTimers.clear();
    if (Mat) Mat->SetFloat("_AlphaCalTime", mFadeTotalTime);
    // Rebuilding without a fade drops the quads of the cleared cells and returns the colours to
    // their plain form.
    GenMesh();
}

// Brings fog back without a fade. All cells are set before CalDisAfterFogGen receives the list,
// and both steps come before GenMesh, because Build reads cell types and vertex distances from the
// setting.
void PlaneFogDynamicMeshFadeOut::RegainFog(const std::vector<int32_t>& aGenerateFogIndexList) {
    auto& setting = Checked();
    setting.CheckCellList(aGenerateFogIndexList);
    for (size_t i = 0; i < aGenerateFogIndexList.size(); i += 2)
        setting.SetFog(aGenerateFogIndexList[i], aGenerateFogIndexList[i + 1], true);
    setting.CalDisAfterFogGen(aGenerateFogIndexList);
    GenMesh();
}

// Both ends are included. Block(18, 20, 16, 18) yields nine cells as 18 numbers, beginning 18, 16,
// 18, 17; a reversed range yields an empty list.
std::vector<int32_t> PlaneFogDynamicMeshFadeOut::Block(int32_t aX0, int32_t aX1, int32_t aZ0, int32_t aZ1) {
    std::vector<int32_t> cells;
    for (int32_t x = aX0; x <= aX1; ++x)
        for (int32_t z = aZ0; z <= aZ1; ++z) cells.insert(cells.end(), {x, z});
    return cells;
}

// Covers the same nine cells as unlockFog, so each of the two undoes the other.
void PlaneFogDynamicMeshFadeOut::GenFog() { RegainFog(Block(18, 20, 16, 18)); }
void PlaneFogDynamicMeshFadeOut::unlockFog() { FogFadeOut(Block(18, 20, 16, 18), 0, 5); }
void PlaneFogDynamicMeshFadeOut::unlockFog2() { FogFadeOut(Block(23, 25, 16, 18), 0, 5); }

}  // namespace Quorvalin::MatLib
