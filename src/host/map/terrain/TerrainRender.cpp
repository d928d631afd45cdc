/*
 * Draws the visible terrain cells by instancing, in one of two ways: blending the splat layers
 * directly, or applying a screen-sized texture blended earlier. Update refills mInstanceDataMap,
 * which groups cell positions by cell name, when the view changes and may then blend into
 * mSplatRT. Draw picks the path by mSplatRTAVL, which is true only while that texture matches the
 * view and settings. Both paths share one property block and the mInstanceData buffer, so each
 * must know what the other left there. Setup has to run first.
 */
#include "host/map/terrain/TerrainRender.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "host/map/terrain/Log.h"
#include "host/map/terrain/MeshSetup.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TextureUtil.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Bounds.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {
namespace {

// The most cells sent in one instanced draw, and the length of the matrix array. Longer lists are
// split: 2500 cells go out as 1023, 1023 and 454.
constexpr size_t kBatch = 1023;

// Ends the sample on every way out of a scope, early returns included. A null sampler makes it do
// nothing. It holds a raw pointer, so the sampler must outlive the scope.
struct Section {
    explicit Section(const std::shared_ptr<Engine::ProfilerSampler>& aSampler) : sampler(aSampler.get()) {
        if (sampler) sampler->Begin();
    }
    ~Section() {
        if (sampler) sampler->End();
    }
    Engine::ProfilerSampler* sampler;
};

}  // namespace

TerrainRender::TerrainRender() = default;

TerrainRender::~TerrainRender() = default;

void TerrainRender::Setup(const TerrainSetting& aSetting, const std::shared_ptr<WholeTerrainInfo>& aTerrainInfo,
                          const std::shared_ptr<IOrthogonalViewRect>& aViewRect,
                          const std::shared_ptr<Engine::Camera>& aCamera,
                          const std::shared_ptr<SplatmapHandler>& aSplatmapHandler,
                          const std::shared_ptr<GridMark>& aGridMark) {
    mSetting = aSetting;
    mTerrainInfo = aTerrainInfo;
    mViewRect = aViewRect;
    mCamera = aCamera;
    mSplatmapHandler = aSplatmapHandler;
    mGridMark = aGridMark;
    mSplatBlendMaterial = SlgTerrainShaderAsset::SplatmapBlendMat();
    mSplatApplyMaterial = SlgTerrainShaderAsset::SplatmapApplyMat();
    // Must exist before PrepareMesh, which writes the terrain's values into it.
    mMatPropBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    mInstanceDataId = Engine::Shader::PropertyToID("_InstanceData");
    // Applies the stored switches, so a change made before Setup, when there was no material yet,
    // still takes effect.
    for (auto* material : {mSplatBlendMaterial.get(), mSplatApplyMaterial.get()})
        if (material) {
            material->SetKeyword("_GRID_MARK", mEnableGridMark);
            material->SetKeyword("_GRID_BOUNDARY", mEnableShowGridBoundry);
        }
    PrepareMesh();
    if (TerrainSetting::DrawMethod == EDrawMethod::Instance) {
        for (auto* material : {mSplatBlendMaterial.get(), mSplatApplyMaterial.get()})
            if (material) material->EnableInstancing(true);
        // The matrices stay identity for good: a cell's place travels in _InstanceData, so only
        // that array changes between draws.
        mInstanceMatricesArr.assign(kBatch, Engine::Matrix4x4::Identity());
        mInstanceData.assign(kBatch, Engine::Vector4{});
        mMatPropBlock->SetVectorArray(mInstanceDataId, mInstanceData);
        // The full-length filler has gone into the block; emptying the list keeps it from being
        // drawn as cells.
        mInstanceData.clear();
    }
    mAddVisibleGridFunc = SlgTerrain::AddVisibleGrid::Bind(this, &TerrainRender::AddVisibleGrid);
    mScanSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.ScanVisibleGrid");
    mBlendSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.SplatBlendInstance");
    mApplySampler = std::make_shared<Engine::ProfilerSampler>("Terrain.SplatApplyInstance");
    mToRTSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.RenderToRT");
    mSetDataSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.SetInstanceData");
    mPrepareSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.PrepareInstanceData");
    // No blended texture exists yet and the block holds no real cell positions, so the first draws
    // may reuse neither.
    mSplatRTAVL = false;
    mAllInstanceDataAVL = false;
}

void TerrainRender::PrepareMesh() {
    if (!mTerrainInfo) return;
    if (mGridMesh) mGridMesh->Destroy();
    mGridMesh = MeshSetup::BlockMesh(2, 2);
    // The bounds are those of the whole terrain, because with identity matrices the engine cannot
    // tell from the mesh where the instance data will put the cells.
    mGridMesh->Bounds(Engine::Bounds::FromMinMax(mTerrainInfo->BoundMin, mTerrainInfo->BoundMax));
    if (!mSplatmapHandler) return;
    mSplatmapHandler->InitMatPropBlock(
        *mMatPropBlock, {mTerrainInfo->BoundMin.x, mSetting.TerrainY, mTerrainInfo->BoundMin.z}, mSetting.LightColor);
    UpdateGridColorSetting();
    // Without grid marks every grid reads as unmarked: a transparent texel.
    static const auto kNoMarks = std::make_shared<Engine::Texture2D>(1, 1);
    std::shared_ptr<Engine::Texture> marks;
    if (mGridMark) marks = mGridMark->GridMarkPropRT;
    mMatPropBlock->SetTexture("_GridMarkTex", marks ? marks : kNoMarks);
    mMatPropBlock->SetFloat("_GridMarkTexSize", marks ? static_cast<float>(marks->Width()) : 1.0f);
    UpdateGridCenterAlpha();
    UpdateGridMarkEdgeWidth();
}

void TerrainRender::UpdateGridColorSetting() {
    if (mMatPropBlock) mMatPropBlock->SetVectorArray("_MarkColorArr", mSetting.GridMarkColorArr);
}

// Chooses the alpha by zoom; the limit itself still counts as near. With a limit of 20, size 20
// takes GridMarkCenterAlpha0 and 20.5 takes GridMarkCenterAlpha1. Without a camera the size counts
// as 0.
void TerrainRender::UpdateGridCenterAlpha() {
    if (!mMatPropBlock) return;
    float size = mCamera ? mCamera->OrthographicSize() : 0;
    mMatPropBlock->SetFloat("_GridCenterAlpha", size > mSetting.GridMarkShowAllCameraSize
                                                    ? mSetting.GridMarkCenterAlpha1
                                                    : mSetting.GridMarkCenterAlpha0);
}

void TerrainRender::UpdateGridMarkEdgeWidth() {
    if (mMatPropBlock) mMatPropBlock->SetFloat("_EdgeWidthParam", mSetting.GridMarkEdgeWidth);
}

// Stores the camera's current matrices for DrawInstance, which puts them on the next command
// buffer it draws with and then lowers matrixDirty, so they are sent once per call.
void TerrainRender::UpdateMatrixCache() {
    if (!mCamera) return;
    mWorldToCameraMatrix = mCamera->WorldToCameraMatrix();
    mProjectionMatrix = mCamera->ProjectionMatrix();
    matrixDirty = true;
}

int TerrainRender::GridNum() const { return mTerrainInfo ? mTerrainInfo->TerrainGridNum : 1; }

// Writes to the terrain info shared with the manager, so the new count is seen there too, then
// runs PrepareMesh to fill the property block again. Values below 1 are ignored.
void TerrainRender::GridNum(int aGridNum) {
    if (!mTerrainInfo || aGridNum < 1) return;
    mTerrainInfo->TerrainGridNum = aGridNum;
    PrepareMesh();
}

void TerrainRender::SplatRTScale(float aScale) {
    mSplatRTScale = aScale;
    // Only marks the texture stale. InitRT makes one of the new size when Update next renders to
    // it, and until then Draw blends directly.
    mSplatRTAVL = false;
    Log::Info(fmt::format("set splatRT scale {}", aScale));
}

void TerrainRender::EnableGridMark(bool aEnable) {
    if (aEnable == mEnableGridMark) return;
    mEnableGridMark = aEnable;
    if (mSplatBlendMaterial) mSplatBlendMaterial->SetKeyword("_GRID_MARK", aEnable);
    // The marks are part of the blended picture, so a texture made with the old keyword cannot be
    // reused.
    mSplatRTAVL = false;
}

void TerrainRender::EnableShowGridBoundry(bool aEnable) {
    if (aEnable == mEnableShowGridBoundry) return;
    mEnableShowGridBoundry = aEnable;
    if (mSplatBlendMaterial) mSplatBlendMaterial->SetKeyword("_GRID_BOUNDARY", aEnable);
    mSplatRTAVL = false;
    Log::Info("change key word");
}

int TerrainRender::VisibleCellCount() const {
    size_t count = 0;
    for (const auto& [name, list] : mInstanceDataMap) count += list.size();
    return static_cast<int>(count);
}

// Cells of the same name use the same splat properties, so grouping by name lets them share one
// property update and the same batches.
void TerrainRender::AddVisibleGrid(int cellX, int cellZ, float startX, float startZ) {
    if (!mTerrainInfo) return;
    mInstanceDataMap[mTerrainInfo->CellMap(cellX, cellZ)].push_back({{startX, startZ}});
}

// Has two reasons to work: a changed view, which needs a new scan, and a stale texture, which is
// blended again from the cells already found. With neither it returns at once.
void TerrainRender::Update(bool aViewChanged) {
    if (!mTerrainInfo || !mViewRect) return;
    if (aViewChanged) {
        // Empties the lists but keeps the names and their storage, which saves allocations while
        // the camera moves back and forth.
        for (auto& [name, list] : mInstanceDataMap) list.clear();
        {
            Section scan(mScanSampler);
            mViewRect->ScanVisibleGrid(mTerrainInfo->TerrainCellSize, mSetting.SafeRectGap, mAddVisibleGridFunc);
        }
        ++mScanCount;
        mSplatRTAVL = false;
        // Drops matrices still waiting from UpdateMatrixCache, so they cannot replace the ones
        // RenderToRT sets on its own command buffer.
        matrixDirty = false;
        // While the camera moves, the texture would be outdated by the next frame, so Draw blends
        // directly instead. The first Update with a still view falls through and fills the
        // texture, and Draws after that only apply it.
        if (mSetting.DrawToBackBufferOnViewChange) return;
    } else if (mSplatRTAVL) {
        return;
    }
    if (mSetting.EnableSplatBlendToRT) RenderToRT();
}

void TerrainRender::Draw(Engine::CommandBuffer* aCmd, bool isNotMainCamera) {
    // The counters cover one Draw; what RenderToRT drew during Update is wiped here.
    mLastDrawCalls = 0;
    mLastBatchSizes.clear();
    // The texture holds the picture of the main camera's screen, so any other camera needs its own
    // blend.
    if (!mSplatRTAVL || isNotMainCamera)
        RenderToBackBuffer(aCmd);
    else
        RenderWithRT(aCmd);
}

void TerrainRender::RenderToBackBuffer(Engine::CommandBuffer* aCmd) {
    if (TerrainSetting::DrawMethod == EDrawMethod::Instance) SplatBlendInstance(aCmd);
}

void TerrainRender::RenderWithRT(Engine::CommandBuffer* aCmd) {
    if (TerrainSetting::DrawMethod == EDrawMethod::Instance) SplatApplyInstance(aCmd);
}

void TerrainRender::SplatBlendInstance(Engine::CommandBuffer* aCmd) {
    if (!mTerrainInfo || !mSplatmapHandler) return;
    Section blend(mBlendSampler);
    int levels = mTerrainInfo->CtrlMapInfo.MipLevel;
    // Negative means the finest level, and larger values stop at the last one: with 4 levels, 7
    // becomes 3. The max below covers a level count of 0, where the limit would be -1.
    int mip = mMipLevel < 0 ? 0 : std::min(mMipLevel, levels - 1);
    mip = std::max(mip, 0);
    for (const auto& [name, list] : mInstanceDataMap) {
        // A name seen before but not in view now is passed over: otherwise a frame would cost, and
        // after a GC load the control maps of, every cell the camera has ever shown.
        if (list.empty()) continue;
        // The block is shared by all names, so each name's properties are set just before its own
        // batches.
        mSplatmapHandler->UpdateSplatBlendMatProp(*mMatPropBlock, name, mip);
        for (size_t start = 0; start < list.size(); start += kBatch) {
            PrepareInstanceData(list, start, std::min(kBatch, list.size() - start));
            DrawInstance(aCmd, mSplatBlendMaterial, true);
        }
    }
    // The block now holds the last blend batch, so the next apply pass has to upload its positions
    // again.
    mAllInstanceDataAVL = false;
}

// The texture already contains the blended layers, so cells of all names go into common batches
// with no per-name properties.
void TerrainRender::SplatApplyInstance(Engine::CommandBuffer* aCmd) {
    if (!mSplatmapHandler) return;
    Section apply(mApplySampler);
    mSplatmapHandler->UpdateSplatApplyMatProp(*mMatPropBlock, mSplatRT);
    mInstanceData.clear();
    bool drewFull = false;
    for (const auto& [name, list] : mInstanceDataMap)
        for (const InstanceData& cell : list) {
            mInstanceData.push_back({cell.PosWS.x, cell.PosWS.y, 0, 0});
            if (mInstanceData.size() == kBatch) {
                DrawInstance(aCmd, mSplatApplyMaterial, true);
                mInstanceData.clear();
                drewFull = true;
            }
        }
    // Draws the remainder. With 300 cells the first pass uploads them and later passes skip the
    // upload, as the block still holds the same list. With 2500 the full batches have overwritten
    // the block, so the last 454 are uploaded every time. An exact multiple of the batch leaves
    // nothing, and DrawInstance returns at once.
    DrawInstance(aCmd, mSplatApplyMaterial, drewFull || !mAllInstanceDataAVL);
    if (!drewFull) mAllInstanceDataAVL = true;
}

// Copies one slice of the list into the shared buffer, replacing its contents. The slice must lie
// within the list and be no longer than kBatch, since the matrix array has no more entries.
// PosWS.y carries the cell's world z.
void TerrainRender::PrepareInstanceData(const std::vector<InstanceData>& aList, size_t aStart, size_t aCount) {
    Section prepare(mPrepareSampler);
    mInstanceData.clear();
    for (size_t i = aStart; i < aStart + aCount; ++i)
        mInstanceData.push_back({aList[i].PosWS.x, aList[i].PosWS.y, 0, 0});
}

void TerrainRender::DrawInstance(Engine::CommandBuffer* aCmd, const std::shared_ptr<Engine::Material>& aMaterial,
                                 bool setInstanceData) {
    if (mInstanceData.empty() || !aMaterial || !mGridMesh) return;
    // A caller may pass false only if the block still holds exactly what is in mInstanceData.
    if (setInstanceData) {
        Section set(mSetDataSampler);
        mMatPropBlock->SetVectorArray(mInstanceDataId, mInstanceData);
    }
    int count = static_cast<int>(mInstanceData.size());
    // Without a command buffer the draw is issued directly, and matrices cached by
    // UpdateMatrixCache are not used.
    if (!aCmd) {
        Engine::Graphics::DrawMeshInstanced(*mGridMesh, 0, *aMaterial, mInstanceMatricesArr, count,
                                            mMatPropBlock.get());
    } else {
        if (matrixDirty) {
            aCmd->SetViewProjectionMatrices(mWorldToCameraMatrix, mProjectionMatrix);
            matrixDirty = false;
        }
        aCmd->DrawMeshInstanced(mGridMesh, 0, aMaterial, 0, mInstanceMatricesArr, count, mMatPropBlock.get());
    }
    ++mLastDrawCalls;
    mLastBatchSizes.push_back(count);
}

// Sizes the texture from the camera's pixels, rounded down: a scale of 0.5 on 1125 pixels gives
// 562. The clamp keeps at least one pixel for tiny scales. The caller must have checked mCamera.
void TerrainRender::InitRT() {
    int width = static_cast<int>(std::floor(mSplatRTScale * static_cast<float>(mCamera->PixelWidth())));
    int height = static_cast<int>(std::floor(mSplatRTScale * static_cast<float>(mCamera->PixelHeight())));
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    // The engine texture can be destroyed while this pointer still holds the object, so an equal
    // size alone is not enough to reuse it.
    if (mSplatRT && !mSplatRT->IsDestroyed() && mSplatRT->Width() == width && mSplatRT->Height() == height) return;
    TextureUtil::DestroyRenderTexture(mSplatRT);
    Log::Info("create splat renderTexutre " + std::to_string(width) + ", " + std::to_string(height));
    mSplatRT = std::make_shared<Engine::RenderTexture>(width, height, 0, Engine::RenderTextureFormat::ARGB32);
    mSplatRT->Name("splat");
    mSplatRT->Filter(Engine::FilterMode::Point);
}

// Blends the current cells into mSplatRT through a pooled command buffer that carries its own
// target and camera matrices.
void TerrainRender::RenderToRT() {
    if (!mCamera) return;
    Section whole(mToRTSampler);
    auto cmd = Engine::CommandBufferPool::Get();
    InitRT();
    cmd->SetRenderTarget(mSplatRT);
    cmd->SetViewProjectionMatrices(mCamera->WorldToCameraMatrix(), mCamera->ProjectionMatrix());
    if (TerrainSetting::DrawMethod == EDrawMethod::Instance) SplatBlendInstance(cmd.get());
    Engine::Graphics::ExecuteCommandBuffer(*cmd);
    // Cleared before it goes back, so the next user of the pool does not run these commands again.
    cmd->Clear();
    Engine::CommandBufferPool::Release(cmd);
    // Set only after the buffer has been executed; from here on Draw applies the texture for the
    // main camera.
    mSplatRTAVL = true;
    ++mRenderToRTCount;
}

// Can run without a prior Setup and more than once, as the pointers are reset after their objects
// are destroyed. Materials and the property block are kept.
void TerrainRender::Dispose() {
    if (mGridMesh) mGridMesh->Destroy();
    mGridMesh.reset();
    TextureUtil::DestroyRenderTexture(mSplatRT);
    mSplatRT.reset();
    Log::Debug("TerrainRender destroy");
}

}  // namespace Quorvalin::SlgTerrain
