#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector4.h"
#include "host/map/lines/GridMark.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TerrainSetting.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// Draws the terrain as one unit quad per visible cell, placed by per-instance data, in instanced
/// batches of at most 1023. Each cell is blended from its control map and layers; while the view
/// stands still the blended picture is kept in a screen-sized target (the splat target) and only
/// re-applied. Main thread.
class TerrainRender : public Engine::Object {
public:
    /// World x and z of a visible cell's minimum corner.
    struct InstanceData {
        Engine::Vector2 PosWS;
    };

    TerrainRender();
    ~TerrainRender() override;

    /// Binds what it draws with; the grids are tinted by `aGridMark`'s `GridMarkPropRT` ("_GridMarkTex"),
    /// or not at all when it is null.
    void Setup(const TerrainSetting& aSetting, const std::shared_ptr<WholeTerrainInfo>& aTerrainInfo,
               const std::shared_ptr<IOrthogonalViewRect>& aViewRect, const std::shared_ptr<Engine::Camera>& aCamera,
               const std::shared_ptr<SplatmapHandler>& aSplatmapHandler, const std::shared_ptr<GridMark>& aGridMark);
    void Update(bool aViewChanged);
    /// With no command buffer the quads are submitted to this frame's drawing.
    void Draw(Engine::CommandBuffer* aCmd, bool isNotMainCamera);
    void Dispose();
    /// The scan callback: one visible cell.
    void AddVisibleGrid(int cellX, int cellZ, float startX, float startZ);
    void UpdateGridColorSetting();
    void UpdateGridCenterAlpha();
    void UpdateGridMarkEdgeWidth();
    /// Keeps the camera's current matrices for the next recorded draw.
    void UpdateMatrixCache();

    QV_PROPERTY int GridNum() const;
    QV_PROPERTY void GridNum(int aGridNum);
    QV_PROPERTY bool SplatRTAVL() const { return mSplatRTAVL; }
    QV_PROPERTY void SplatRTAVL(bool aValue) { mSplatRTAVL = aValue; }
    QV_PROPERTY float SplatRTScale() const { return mSplatRTScale; }
    QV_PROPERTY void SplatRTScale(float aScale);
    QV_PROPERTY int MipLevel() const { return mMipLevel; }
    QV_PROPERTY void MipLevel(int aLevel) { mMipLevel = aLevel; }
    QV_PROPERTY bool EnableGridMark() const { return mEnableGridMark; }
    QV_PROPERTY void EnableGridMark(bool aEnable);
    QV_PROPERTY bool EnableShowGridBoundry() const { return mEnableShowGridBoundry; }
    QV_PROPERTY void EnableShowGridBoundry(bool aEnable);
    /// The splat target; null before the first RenderToRT.
    QV_PROPERTY std::shared_ptr<Engine::RenderTexture> SplatRT() const { return mSplatRT; }
    /// The apply batch is already uploaded.
    QV_PROPERTY bool AllInstanceDataAVL() const { return mAllInstanceDataAVL; }
    /// Instanced draws of the last Draw.
    QV_PROPERTY int LastDrawCalls() const { return mLastDrawCalls; }
    /// Visible cells of the last scan.
    QV_PROPERTY int VisibleCellCount() const;
    /// Scans since Setup.
    QV_PROPERTY int ScanCount() const { return mScanCount; }
    /// Splat targets blended since Setup.
    QV_PROPERTY int RenderToRTCount() const { return mRenderToRTCount; }
    /// Batch sizes of the last Draw, in order.
    QV_PROPERTY std::vector<int> LastBatchSizes() const { return mLastBatchSizes; }

private:
    void PrepareMesh();
    void RenderToRT();
    void InitRT();
    void RenderToBackBuffer(Engine::CommandBuffer* aCmd);
    void RenderWithRT(Engine::CommandBuffer* aCmd);
    void SplatBlendInstance(Engine::CommandBuffer* aCmd);
    void SplatApplyInstance(Engine::CommandBuffer* aCmd);
    void PrepareInstanceData(const std::vector<InstanceData>& aList, size_t aStart, size_t aCount);
    void DrawInstance(Engine::CommandBuffer* aCmd, const std::shared_ptr<Engine::Material>& aMaterial,
                      bool setInstanceData);

    std::shared_ptr<WholeTerrainInfo> mTerrainInfo;
    TerrainSetting mSetting;
    std::shared_ptr<IOrthogonalViewRect> mViewRect;
    std::shared_ptr<SplatmapHandler> mSplatmapHandler;
    std::shared_ptr<GridMark> mGridMark;
    std::shared_ptr<Engine::Camera> mCamera;
    std::shared_ptr<Engine::Mesh> mGridMesh;
    std::shared_ptr<Engine::Material> mSplatBlendMaterial;
    std::shared_ptr<Engine::Material> mSplatApplyMaterial;
    std::shared_ptr<Engine::MaterialPropertyBlock> mMatPropBlock;
    std::shared_ptr<Engine::RenderTexture> mSplatRT;
    bool mSplatRTAVL = false;
    float mSplatRTScale = 1;
    int mMipLevel = 0;
    bool mEnableGridMark = true;
    bool mEnableShowGridBoundry = true;
    std::map<std::string, std::vector<InstanceData>> mInstanceDataMap;
    std::vector<Engine::Matrix4x4> mInstanceMatricesArr;
    std::vector<Engine::Vector4> mInstanceData;
    bool mAllInstanceDataAVL = false;
    SlgTerrain::AddVisibleGrid mAddVisibleGridFunc;
    std::shared_ptr<Engine::ProfilerSampler> mScanSampler, mBlendSampler, mApplySampler, mToRTSampler, mSetDataSampler,
        mPrepareSampler;
    Engine::Matrix4x4 mWorldToCameraMatrix = Engine::Matrix4x4::Identity();
    Engine::Matrix4x4 mProjectionMatrix = Engine::Matrix4x4::Identity();
    bool matrixDirty = false;
    int mInstanceDataId = 0;
    int mLastDrawCalls = 0;
    int mScanCount = 0;
    int mRenderToRTCount = 0;
    std::vector<int> mLastBatchSizes;
};

}  // namespace Quorvalin::SlgTerrain
