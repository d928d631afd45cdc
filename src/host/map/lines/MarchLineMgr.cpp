/*
 * Keeps march lines in one id map per overlay level and draws those near the view as instanced
 * quads. Adding, changing or deleting a line edits the maps and raises mHasMarchLineChanged.
 * Update refills the draw batches when that flag is set or the view leaves the region last filled,
 * and Draw submits them as they stand. Line times and the material's clock share one zero, the
 * server time read in Init. Init has to come first, since it creates the levels and the first
 * batch that filling relies on.
 */
#include "host/map/lines/MarchLineMgr.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "host/map/lines/CohenSutherland.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/ServerTimeGetter.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/TerrainSetting.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::SlgTerrain {
namespace {
double ServerTime() { return ServerTimeGetter::instance()->GetServerTimeStamp(); }

bool DrawsInstanced() { return TerrainSetting::DrawMethod == EDrawMethod::Instance; }

}  // namespace

MarchLineMgr::MarchLineMgr()
    : rendererSampler(std::make_shared<Engine::ProfilerSampler>("MarhcLine.Draw")),
      updateSampler(std::make_shared<Engine::ProfilerSampler>("MarhcLine.Update")) {}
MarchLineMgr::~MarchLineMgr() = default;

void MarchLineMgr::Init(IOrthogonalViewRect& aViewRect, const MarchLineSetting& aSetting) {
    mViewRect = &aViewRect;
    Setting = aSetting;
    PropId_ServerTimeStamp = Engine::Shader::PropertyToID("_ServerTimeStamp");
    UpdateMaterial(SlgTerrainShaderAsset::MarchLineMat());
    mMesh = CreateMesh(Setting.LineWidth);
    mDrawBatchArr.clear();
    mDrawBatchArr.push_back(NewBatch());
    // A negative level count gives no levels, and each added line then fails the level check.
    mMarchLineMapArr.assign(static_cast<size_t>(std::max(0, Setting.OverlayLevelNum)), {});
    // Line times and the material's clock are stored as floats relative to this value. A float
    // near 1.7 billion can only move in steps of 128, so large raw timestamps would lose the
    // progress between frames.
    mServerTimestampOffset = ServerTime();
    mHasMarchLineChanged = true;
}

void MarchLineMgr::UpdateMaterial(const std::shared_ptr<Engine::Material>& aMat) {
    mMaterial = aMat;
    if (mMaterial && DrawsInstanced()) mMaterial->EnableInstancing(true);
}

// Drops the held lines along with the old levels, so callers have to add them again. The time base
// stays as Init set it.
void MarchLineMgr::UpdateSetting(const MarchLineSetting& aSetting) {
    Setting = aSetting;
    mMesh = CreateMesh(Setting.LineWidth);
    mMarchLineMapArr.assign(static_cast<size_t>(std::max(0, Setting.OverlayLevelNum)), {});
    mHasMarchLineChanged = true;
}

// Only the width is baked in, and z runs from 0 to 1. Each line's matrix supplies the length, so
// one mesh serves them all and a new width needs a new mesh.
std::shared_ptr<Engine::Mesh> MarchLineMgr::CreateMesh(float aLineWidth) {
    const float h = aLineWidth / 2;
    auto mesh = std::make_shared<Engine::Mesh>("MarchLine");
    mesh->Vertices({{-h, 0, 0}, {h, 0, 0}, {h, 0, 1}, {-h, 0, 1}});
    mesh->Uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetTriangles({0, 3, 1, 1, 3, 2});
    return mesh;
}

// Turns the mesh's z axis along the line and stretches it by the length: from (0, 0) to (3, 4) the
// z scale is 5 and the far edge lands on the end point. A line of zero length has no direction to
// look along, so it gets the identity rotation.
Engine::Matrix4x4 MarchLineMgr::LineMatrix(const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos, float aY) {
    const Engine::Vector3 d(aEndPos.x - aStartPos.x, 0, aEndPos.y - aStartPos.y);
    const float length = Engine::Vector3::Magnitude(d);
    const Engine::Quaternion rotation =
        length > 0 ? Engine::Quaternion::LookRotation(d, Engine::Vector3(0, 1, 0)) : Engine::Quaternion::Identity();
    return Engine::Matrix4x4::TRS(Engine::Vector3(aStartPos.x, aY, aStartPos.y), rotation,
                                  Engine::Vector3(1, 1, length));
}

// Spreads the distance still to go over the duration: length 100, progress 0.25, times 10 to 40
// and coefficient 1 give 75 / 30 = 2.5. With equal times, the tiny addend makes a remaining
// distance of 0 yield 0 instead of NaN.
float MarchLineMgr::ComputeSpeed(float aLength, float aInitProg, double aBeginTime, double aEndTime, float aCoef) {
    const float distance = (1 - aInitProg) * aLength * aCoef;
    const double duration = (aEndTime - aBeginTime) + std::numeric_limits<float>::denorm_min();
    return static_cast<float>(distance / duration);
}

// The low half passes through uint32_t so that a negative value is not sign-extended over the high
// half: (1, -1) becomes 0x1FFFFFFFF rather than -1.
int64_t MarchLineMgr::JoinId(int aIdHigh, int aIdLow) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(aIdHigh)) << 32) |
                                static_cast<uint32_t>(aIdLow));
}

// An id sits in at most one level, so the first hit is the only one. The pointer leads into the
// map and is valid until that entry is erased or the levels are reassigned. On a miss, aLevel is
// left untouched, which is why AddMarchLine presets it to -1.
MarchLineMgr::MarchLineData* MarchLineMgr::Find(int64_t aId, int* aLevel) {
    for (size_t level = 0; level < mMarchLineMapArr.size(); ++level) {
        auto it = mMarchLineMapArr[level].find(aId);
        if (it != mMarchLineMapArr[level].end()) {
            if (aLevel) *aLevel = static_cast<int>(level);
            return &it->second;
        }
    }
    return nullptr;
}

bool MarchLineMgr::AddMarchLine(int64_t aId, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                                const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                                int aOverlayLevel) {
    const float length = Engine::Vector2::Magnitude(aStartPos - aEndPos);
    return AddMarchLine(aId, aStartPos, aEndPos, aColor, aInitProg, aBeginTime, aEndTime, aOverlayLevel,
                        ComputeSpeed(length, aInitProg, aBeginTime, aEndTime, Setting.AnimSpeedCoef));
}

bool MarchLineMgr::AddMarchLine(int64_t aId, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                                const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                                int aOverlayLevel, float aSpeed) {
    int heldLevel = -1;
    if (auto* held = Find(aId, &heldLevel)) {
        // The same id with the same ends is refused even if colour, times or level differ;
        // UpdateMarchLine changes colour and times. With different ends, the new line takes the
        // place of the held one.
        if (held->StartPos.x == aStartPos.x && held->StartPos.y == aStartPos.y && held->EndPos.x == aEndPos.x &&
            held->EndPos.y == aEndPos.y) {
            Log::Warn(fmt::format("marchline:{} already exist", aId));
            return false;
        }
    }
    // Checked before the held entry is erased, so a bad level leaves the old line intact.
    if (aOverlayLevel < 0 || aOverlayLevel >= static_cast<int>(mMarchLineMapArr.size())) {
        Log::Fatal(fmt::format("invalid overlay:{}", aOverlayLevel));
        return false;
    }
    MarchLineData line;
    line.StartPos = aStartPos;
    line.EndPos = aEndPos;
    line.TransMatrix = LineMatrix(aStartPos, aEndPos, Setting.ShowHeight);
    line.Color = aColor;
    line.Length = Engine::Vector2::Magnitude(aStartPos - aEndPos);
    line.Speed = aSpeed;
    line.InitProgress = aInitProg;
    line.BeginTime = static_cast<float>(aBeginTime - mServerTimestampOffset);
    line.EndTime = static_cast<float>(aEndTime - mServerTimestampOffset);
    // The new level may differ from the old one. Without this erase the id could sit in two
    // levels, and Find would reach only the lower.
    if (heldLevel >= 0) mMarchLineMapArr[static_cast<size_t>(heldLevel)].erase(aId);
    mMarchLineMapArr[static_cast<size_t>(aOverlayLevel)][aId] = line;
    mHasMarchLineChanged = true;
    return true;
}

bool MarchLineMgr::UpdateMarchLine(int64_t aId, float aInitProg, double aBeginTime, double aEndTime,
                                   const Engine::Vector3& aColor) {
    // The lookup comes first because the speed is derived from the stored length; the ends and the
    // matrix do not change in an update.
    auto* line = Find(aId, nullptr);
    if (!line) return false;
    return UpdateMarchLine(aId, aInitProg, aBeginTime, aEndTime, aColor,
                           ComputeSpeed(line->Length, aInitProg, aBeginTime, aEndTime, Setting.AnimSpeedCoef));
}

bool MarchLineMgr::UpdateMarchLine(int64_t aId, float aInitProg, double aBeginTime, double aEndTime,
                                   const Engine::Vector3& aColor, float aSpeed) {
    auto* line = Find(aId, nullptr);
    if (!line) return false;
    line->Speed = aSpeed;
    line->InitProgress = aInitProg;
    line->Color = aColor;
    line->BeginTime = static_cast<float>(aBeginTime - mServerTimestampOffset);
    line->EndTime = static_cast<float>(aEndTime - mServerTimestampOffset);
    mHasMarchLineChanged = true;
    return true;
}

bool MarchLineMgr::DelMarchLine(int64_t aId) {
    for (auto& level : mMarchLineMapArr) {
        if (level.erase(aId) != 0) {
            Log::Debug(fmt::format("remove marchline:{}", aId));
            mHasMarchLineChanged = true;
            return true;
        }
    }
    return false;
}

bool MarchLineMgr::AddMarchLine(int aIdHigh, int aIdLow, const Engine::Vector2& aStartPos,
                                const Engine::Vector2& aEndPos, const Engine::Vector3& aColor, float aInitProg,
                                double aBeginTime, double aEndTime, int aOverlayLevel) {
    return AddMarchLine(JoinId(aIdHigh, aIdLow), aStartPos, aEndPos, aColor, aInitProg, aBeginTime, aEndTime,
                        aOverlayLevel);
}

bool MarchLineMgr::AddMarchLine(int aIdHigh, int aIdLow, const Engine::Vector2& aStartPos,
                                const Engine::Vector2& aEndPos, const Engine::Vector3& aColor, float aInitProg,
                                double aBeginTime, double aEndTime, int aOverlayLevel, float aSpeed) {
    return AddMarchLine(JoinId(aIdHigh, aIdLow), aStartPos, aEndPos, aColor, aInitProg, aBeginTime, aEndTime,
                        aOverlayLevel, aSpeed);
}

bool MarchLineMgr::UpdateMarchLine(int aIdHigh, int aIdLow, float aInitProg, double aBeginTime, double aEndTime,
                                   const Engine::Vector3& aColor) {
    return UpdateMarchLine(JoinId(aIdHigh, aIdLow), aInitProg, aBeginTime, aEndTime, aColor);
}

bool MarchLineMgr::UpdateMarchLine(int aIdHigh, int aIdLow, float aInitProg, double aBeginTime, double aEndTime,
                                   const Engine::Vector3& aColor, float aSpeed) {
    return UpdateMarchLine(JoinId(aIdHigh, aIdLow), aInitProg, aBeginTime, aEndTime, aColor, aSpeed);
}

bool MarchLineMgr::DelMarchLine(int aIdHigh, int aIdLow) { return DelMarchLine(JoinId(aIdHigh, aIdLow)); }

void MarchLineMgr::Update(bool aViewChanged) {
    // Set on each call, even when lines are hidden or nothing is refilled, so the material's clock
    // moves on while the batches stay the same.
    if (mMaterial) {
        mMaterial->SetFloat(PropId_ServerTimeStamp, static_cast<float>(ServerTime() - mServerTimestampOffset));
    }
    // Returning here leaves mHasMarchLineChanged set, so edits made while the lines are hidden are
    // picked up by the first Update after they are shown.
    if ((!mHasMarchLineChanged && !aViewChanged) || !mShowMarchLine || !mViewRect) return;
    updateSampler->Begin();
    CollisionDetection::AABB2 view;
    mViewRect->GetViewRect(0, view.Min, view.Max);
    // The plain view is compared with the last region, which was grown by ClipExtendDist, so
    // camera moves within that margin need no refill.
    if (!mLastClipRegion.IsInner(view) || mHasMarchLineChanged) {
        CollisionDetection::AABB2 grown;
        mViewRect->GetViewRect(Setting.ClipExtendDist, grown.Min, grown.Max);
        FillRenderData(grown);
        mLastClipRegion = grown;
    }
    updateSampler->End();
}

// Gives the block both data arrays at full batch size, then empties them, because their size
// serves as the count of lines in the batch. MatricesArr keeps its full size, as it is written by
// index.
MarchLineMgr::DrawBatchData MarchLineMgr::NewBatch() const {
    DrawBatchData batch;
    batch.MatPropBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    batch.MatricesArr.resize(DRAW_BATCH_SIZE);
    batch.InsDataArr1.assign(DRAW_BATCH_SIZE, Engine::Vector4(0, 0, 0, 0));
    batch.InsDataArr2.assign(DRAW_BATCH_SIZE, Engine::Vector4(0, 0, 0, 0));
    batch.MatPropBlock->SetVectorArray("_InstanceData1", batch.InsDataArr1);
    batch.MatPropBlock->SetVectorArray("_InstanceData2", batch.InsDataArr2);
    batch.InsDataArr1.clear();
    batch.InsDataArr2.clear();
    return batch;
}

void MarchLineMgr::RefreshBlock(DrawBatchData& aBatch) {
    // A batch that gained no line since its last refresh keeps its old block values; Draw passes
    // over it when its count is 0.
    if (!aBatch.MatPropBlockDirty) return;
    aBatch.MatPropBlock->SetVectorArray("_InstanceData1", aBatch.InsDataArr1);
    aBatch.MatPropBlock->SetVectorArray("_InstanceData2", aBatch.InsDataArr2);
    aBatch.MatPropBlockDirty = false;
}

void MarchLineMgr::FillRenderData(const CollisionDetection::AABB2& aClip) {
    // Counts the batches in use. Exactly DRAW_BATCH_SIZE visible lines leave it at 2, with the
    // second batch open but empty.
    size_t next = 1;
    DrawBatchData* batch = &mDrawBatchArr[0];
    batch->InsDataArr1.clear();
    batch->InsDataArr2.clear();
    for (auto& level : mMarchLineMapArr) {
        for (auto& [id, line] : level) {
            if (!CollisionDetection::CohenSutherland::SegmentWithAABB2(line.StartPos, line.EndPos, aClip)) continue;
            // The matrix is stored before the data arrays grow, because their current size is this
            // line's slot; the three arrays must stay in step.
            batch->MatricesArr[batch->InsDataArr1.size()] = line.TransMatrix;
            batch->InsDataArr1.emplace_back(line.Color.x, line.Color.y, line.Color.z, line.Speed);
            batch->InsDataArr2.emplace_back(line.Length, line.InitProgress, line.BeginTime, line.EndTime);
            batch->MatPropBlockDirty = true;
            if (batch->InsDataArr1.size() == DRAW_BATCH_SIZE) {
                RefreshBlock(*batch);
                if (next < mDrawBatchArr.size()) {
                    batch = &mDrawBatchArr[next];
                    batch->InsDataArr1.clear();
                    batch->InsDataArr2.clear();
                } else {
                    mDrawBatchArr.push_back(NewBatch());
                    // push_back may move the batches in memory, so the pointer is taken afresh.
                    batch = &mDrawBatchArr.back();
                }
                ++next;
            }
        }
    }
    RefreshBlock(*batch);
    // Drops batches left from a larger fill, so their old lines are not drawn or counted. At least
    // one remains, which the next fill needs as its starting batch.
    mDrawBatchArr.resize(next);
    mHasMarchLineChanged = false;
    ++mFillCount;
}

// Reports the last fill: lines in the margin outside the view are included, and a deleted line
// still counts until the next refill.
int MarchLineMgr::VisibleLineCount() const {
    size_t count = 0;
    for (const auto& batch : mDrawBatchArr) count += batch.InsDataArr1.size();
    return static_cast<int>(count);
}

// Records into the command buffer when one is given and otherwise draws directly. The count limits
// each call to the matrices of the current fill, since later slots of MatricesArr may hold older
// ones.
void MarchLineMgr::Draw(Engine::CommandBuffer* aCmd) {
    if (!mShowMarchLine || !DrawsInstanced() || !mMaterial || !mMesh) return;
    rendererSampler->Begin();
    for (auto& batch : mDrawBatchArr) {
        const int count = static_cast<int>(batch.InsDataArr1.size());
        if (count == 0) continue;
        if (aCmd) {
            aCmd->DrawMeshInstanced(mMesh, 0, mMaterial, 0, batch.MatricesArr, count, batch.MatPropBlock.get());
        } else {
            Engine::Graphics::DrawMeshInstanced(*mMesh, 0, *mMaterial, batch.MatricesArr, count,
                                                batch.MatPropBlock.get());
        }
    }
    rendererSampler->End();
}

}  // namespace Quorvalin::SlgTerrain
