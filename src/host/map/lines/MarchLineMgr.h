#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "base/Vector4.h"
#include "host/map/lines/AABB2.h"
#include "host/map/lines/MarchLineSetting.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// The animated paths along which troops march, kept by 64-bit id in overlay levels and drawn in
/// instanced batches of at most 1023 lines that touch the camera's view grown by a margin. The line
/// shader gets the server time (`ServerTimeGetter`) since `Init` as "_ServerTimeStamp", so lines flow by
/// the server's clock. Lines are drawn only while the terrain draws instanced.
///
/// Batches are refilled only when lines change or the view leaves the grown box of the last fill;
/// otherwise an update sets one material float. Main thread only.
class MarchLineMgr : public Engine::Object {
public:
    static constexpr int DRAW_BATCH_SIZE = 1023;

    /// One line; times are seconds after the origin (the server time at `Init`).
    struct QV_NO_SCRIPT MarchLineData {
        Engine::Vector2 StartPos;
        Engine::Vector2 EndPos;
        Engine::Matrix4x4 TransMatrix;
        Engine::Vector3 Color;
        float Length = 0;
        float Speed = 0;
        float InitProgress = 0;
        float BeginTime = 0;
        float EndTime = 0;
    };

    /// One instanced draw: transforms and the two per-instance arrays, in fill order.
    struct QV_NO_SCRIPT DrawBatchData {
        std::shared_ptr<Engine::MaterialPropertyBlock> MatPropBlock;
        bool MatPropBlockDirty = false;
        std::vector<Engine::Matrix4x4> MatricesArr;  // DRAW_BATCH_SIZE entries
        std::vector<Engine::Vector4> InsDataArr1;    // colour, speed
        std::vector<Engine::Vector4> InsDataArr2;    // length, initial progress, begin, end
    };

    MarchLineMgr();
    ~MarchLineMgr() override;

    /// Once, by the terrain's set-up. `aViewRect` must outlive the manager.
    QV_NO_SCRIPT void Init(IOrthogonalViewRect& aViewRect, const MarchLineSetting& aSetting);
    /// New options: the mesh is rebuilt for the width and every line is dropped.
    void UpdateSetting(const MarchLineSetting& aSetting);
    /// The line material; null keeps none (nothing is drawn).
    void UpdateMaterial(const std::shared_ptr<Engine::Material>& aMat);

    /// Adds a line, or replaces the line of that id when its ends differ; the speed follows from the
    /// remaining length and time. False (logged) for an id with the same ends or a level out of range.
    /// Times are server timestamps in seconds.
    bool AddMarchLine(int64_t aId, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                      const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                      int aOverlayLevel);
    bool AddMarchLine(int64_t aId, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                      const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                      int aOverlayLevel, float aSpeed);
    bool UpdateMarchLine(int64_t aId, float aInitProg, double aBeginTime, double aEndTime,
                         const Engine::Vector3& aColor);
    bool UpdateMarchLine(int64_t aId, float aInitProg, double aBeginTime, double aEndTime,
                         const Engine::Vector3& aColor, float aSpeed);
    bool DelMarchLine(int64_t aId);

    /// The same with the id in two halves, for scripts that keep ids as two numbers: the id is
    /// (aIdHigh << 32) | (uint32_t)aIdLow. Scripts may pass the whole id as a bigint instead.
    bool AddMarchLine(int aIdHigh, int aIdLow, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                      const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                      int aOverlayLevel);
    bool AddMarchLine(int aIdHigh, int aIdLow, const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos,
                      const Engine::Vector3& aColor, float aInitProg, double aBeginTime, double aEndTime,
                      int aOverlayLevel, float aSpeed);
    bool UpdateMarchLine(int aIdHigh, int aIdLow, float aInitProg, double aBeginTime, double aEndTime,
                         const Engine::Vector3& aColor);
    bool UpdateMarchLine(int aIdHigh, int aIdLow, float aInitProg, double aBeginTime, double aEndTime,
                         const Engine::Vector3& aColor, float aSpeed);
    bool DelMarchLine(int aIdHigh, int aIdLow);

    /// Once per terrain update; `aViewChanged` when the camera moved or zoomed.
    void Update(bool aViewChanged);
    /// Draws the batches into `aCmd`, or at once for all cameras when it is null.
    void Draw(Engine::CommandBuffer* aCmd);

    /// The transform of a line: at (start.x, aY, start.y), +z turned toward the end, z scaled by the length.
    static Engine::Matrix4x4 LineMatrix(const Engine::Vector2& aStartPos, const Engine::Vector2& aEndPos, float aY);

    QV_PROPERTY bool ShowMarchLine() const { return mShowMarchLine; }
    QV_PROPERTY void ShowMarchLine(bool aShow) { mShowMarchLine = aShow; }

    /// Lines in the batches: those that touch the grown view of the last fill.
    QV_PROPERTY int VisibleLineCount() const;
    /// Batch fills since Init.
    QV_PROPERTY int FillCount() const { return mFillCount; }

    QV_NO_SCRIPT const std::vector<DrawBatchData>& Batches() const { return mDrawBatchArr; }
    QV_NO_SCRIPT const std::shared_ptr<Engine::Material>& Material() const { return mMaterial; }

private:
    static std::shared_ptr<Engine::Mesh> CreateMesh(float aLineWidth);
    static float ComputeSpeed(float aLength, float aInitProg, double aBeginTime, double aEndTime, float aCoef);
    void FillRenderData(const CollisionDetection::AABB2& aClip);
    DrawBatchData NewBatch() const;
    static void RefreshBlock(DrawBatchData& aBatch);
    MarchLineData* Find(int64_t aId, int* aLevel);
    static int64_t JoinId(int aIdHigh, int aIdLow);

    IOrthogonalViewRect* mViewRect = nullptr;
    MarchLineSetting Setting;
    std::shared_ptr<Engine::Material> mMaterial;
    std::shared_ptr<Engine::Mesh> mMesh;
    std::vector<DrawBatchData> mDrawBatchArr;
    std::vector<std::unordered_map<int64_t, MarchLineData>> mMarchLineMapArr;
    bool mHasMarchLineChanged = true;
    CollisionDetection::AABB2 mLastClipRegion;
    int PropId_ServerTimeStamp = 0;
    double mServerTimestampOffset = 0;
    bool mShowMarchLine = true;
    int mFillCount = 0;
    std::shared_ptr<Engine::ProfilerSampler> rendererSampler;
    std::shared_ptr<Engine::ProfilerSampler> updateSampler;
};

}  // namespace Quorvalin::SlgTerrain
