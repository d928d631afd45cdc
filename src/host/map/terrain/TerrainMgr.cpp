/*
 * Loads a terrain's index, hands its bounds, settings and camera to the part objects, then steps
 * them every frame. Init must succeed before Update or Draw does anything. Update compares the
 * camera's position and orthographic size with the values of the last step, and that one answer
 * tells both the renderer and the march lines whether to work. The coordinate helpers depend on
 * TerrainInfo and Setting, not on the enabled state, so they still answer while the manager is
 * disabled.
 */
#include "host/map/terrain/TerrainMgr.h"

#include <cmath>

#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/CopyTextureHelper.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/OrthogonalViewRect.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "host/map/terrain/TerrainRender.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Ray.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {
namespace {

const char* Truth(bool aValue) { return aValue ? "True" : "False"; }

}  // namespace

std::shared_ptr<TerrainMgr> TerrainMgr::instance;

// The parts exist from construction on, so the accessors never return null and Destroy can run
// even when Init never did.
TerrainMgr::TerrainMgr()
    : mRender(std::make_shared<TerrainRender>()),
      mSplatHandler(std::make_shared<SplatmapHandler>()),
      mGridMark(std::make_shared<SlgTerrain::GridMark>()),
      mSceneObjMgr(std::make_shared<SlgTerrain::SceneObjMgr>()),
      mMarchLineMgr(std::make_shared<SlgTerrain::MarchLineMgr>()) {}

TerrainMgr::~TerrainMgr() = default;

bool TerrainMgr::IsSupported() {
    return Engine::GraphicsDevice::SupportsInstancing() && Engine::GraphicsDevice::Supports2DArrayTextures();
}

// mViewerTrans is a raw pointer borrowed from the camera, so the two are set together. A null
// camera clears both, and Update then returns early.
void TerrainMgr::ViewCamera(const std::shared_ptr<Engine::Camera>& aCamera) {
    _viewCamera = aCamera;
    mViewerTrans = aCamera ? aCamera->GetTransform() : nullptr;
}

bool TerrainMgr::Init(const TerrainSetting& aSetting, const std::shared_ptr<Engine::Camera>& aViewCamera,
                      const std::shared_ptr<IAssetLoader>& aAssetLoader) {
    using Engine::GraphicsDevice;
    Log::Info("TerrainMgr Init. deviceVer:" + GraphicsDevice::DeviceVersion() + " instance:" +
              Truth(GraphicsDevice::SupportsInstancing()) + " cs:" + Truth(GraphicsDevice::SupportsComputeShaders()) +
              " maxComputeBufferInputsVertex:" + std::to_string(GraphicsDevice::MaxComputeBufferInputsVertex()) +
              " tex2dArr:" + Truth(GraphicsDevice::Supports2DArrayTextures()) +
              " copyTexture:" + std::to_string(GraphicsDevice::CopyTextureSupport()) + " +" +
              " geometryShader:" + Truth(GraphicsDevice::SupportsGeometryShaders()) +
              " DrawMethod:" + (TerrainSetting::DrawMethod == EDrawMethod::Instance ? "Instance" : "NoInstance") +
              " UseBuiltinCopyTexture:" + Truth(TerrainSetting::UseBuiltinCopyTexture));
    if (aSetting.SceneDataDir.empty()) {
        Log::Warn("not set scene data dir");
        return false;
    }
    // A second Init drops the previous mesh and textures first. Destroy also clears enable, so a
    // repeated Init that fails below leaves the manager disabled.
    if (mInited) Destroy();
    CopyTextureHelper::Init(SlgTerrainShaderAsset::CopyByBlitMat(), TerrainSetting::UseBuiltinCopyTexture);
    ViewCamera(aViewCamera);
    if (!aViewCamera || !aAssetLoader) return false;
    // A failed load leaves TerrainInfo null, which makes the grid helpers return default values.
    TerrainInfo = TerrainDataHandler::LoadTerrainData(*aAssetLoader, aSetting.SceneDataDir);
    if (!TerrainInfo) return false;
    const WholeTerrainInfo& info = *TerrainInfo;
    mViewRect = std::make_shared<OrthogonalViewRect>(aViewCamera, info.BoundMin.x, info.BoundMin.z, info.BoundMax.x,
                                                     info.BoundMax.z, aSetting.TerrainY);
    mSplatHandler->Init(aAssetLoader, aSetting.SceneDataDir, TerrainInfo, aSetting);
    // TerrainGridNum counts grids along one side of a cell: 10 grids and a map of 4 columns give
    // 40 grids along x.
    int gridsX = info.TerrainGridNum * info.CellMap.ColNum();
    int gridsZ = info.TerrainGridNum * info.CellMap.RowNum();
    mGridMark->Init(gridsX, gridsZ, info.GridSize(), aSetting);
    mSceneObjMgr->Init(aViewCamera, mViewRect, info.GridSize(), {info.BoundMin.x, info.BoundMin.y}, gridsX, gridsZ,
                       aAssetLoader);
    mMarchLineMgr->Init(*mViewRect, aSetting.MarchLineSetting);
    // Comes after the splat handler and grid mark are initialised, because Setup fills the
    // material properties through the former and reads the mark texture of the latter.
    mRender->Setup(aSetting, TerrainInfo, mViewRect, aViewCamera, mSplatHandler, mGridMark);
    mGridMark->UploadToGPU();
    Setting = aSetting;
    enable = true;
    mInited = true;
    // Makes the first Update scan even when the camera happens to stand where the stored position
    // says.
    needForceUpdateRT = true;
    UpdateSampler = std::make_shared<Engine::ProfilerSampler>("TerrainMgr.Update");
    DrawSampler = std::make_shared<Engine::ProfilerSampler>("TerrainMgr.Draw");
    return true;
}

void TerrainMgr::Update() {
    if (!enable || !mInited || !mViewerTrans || !_viewCamera) return;
    if (UpdateSampler) UpdateSampler->Begin();
    Engine::Vector3 position = mViewerTrans->Position();
    float size = _viewCamera->OrthographicSize();
    Engine::Vector3 moved = position - mLastUpdateViewPos;
    float distance = moved.x * moved.x + moved.y * moved.y + moved.z * moved.z;
    // The distance is squared, so the threshold means a move of 0.00001 units: a move of 0.001
    // gives 1e-6 and counts. A change of size is a zoom and alters the visible area without any
    // move.
    bool viewChanged = distance >= 1e-10f || size != mLastCameraSize || needForceUpdateRT;
    mRender->Update(viewChanged);
    if (size != mLastCameraSize) mRender->UpdateGridCenterAlpha();
    mLastUpdateViewPos = position;
    mLastCameraSize = size;
    mSceneObjMgr->Update();
    mMarchLineMgr->Update(viewChanged);
    // Draws at once, without a command buffer and as the main camera.
    if (Setting.DrawOnUpdate) {
        mRender->Draw(nullptr, false);
        mMarchLineMgr->Draw(nullptr);
    }
    // Cleared only by an Update that got past the guard, so a ForceUpdateRT made while disabled is
    // kept for the first step after enabling.
    needForceUpdateRT = false;
    if (UpdateSampler) UpdateSampler->End();
}

void TerrainMgr::Draw(Engine::CommandBuffer* cmd, bool isNotMainCamera) {
    if (!enable || !mInited) return;
    if (DrawSampler) DrawSampler->Begin();
    mRender->Draw(cmd, isNotMainCamera);
    if (DrawSampler) DrawSampler->End();
}

void TerrainMgr::GC() { mSplatHandler->ReleaseAllTexture(); }

void TerrainMgr::Destroy() {
    enable = false;
    Log::Info("TerrainMgr Destroy");
    mRender->Dispose();
    mSplatHandler->Dispose();
}

// The low corner of a grid: with BoundMin.x at -50 and a grid size of 2, grid 3 starts at x = -44.
// Indices are not checked, so those outside the terrain give points outside it.
Engine::Vector3 TerrainMgr::GetGridOrigin(int aGridX, int aGridZ) const {
    if (!TerrainInfo) return {};
    float grid = TerrainInfo->GridSize();
    return {TerrainInfo->BoundMin.x + static_cast<float>(aGridX) * grid, Setting.TerrainY,
            TerrainInfo->BoundMin.z + static_cast<float>(aGridZ) * grid};
}

// Half a grid further than GetGridOrigin on both axes: the same grid 3 has its centre at x = -43.
Engine::Vector3 TerrainMgr::GetGridCenter(int aGridX, int aGridZ) const {
    if (!TerrainInfo) return {};
    float grid = TerrainInfo->GridSize();
    return {TerrainInfo->BoundMin.x + (static_cast<float>(aGridX) + 0.5f) * grid, Setting.TerrainY,
            TerrainInfo->BoundMin.z + (static_cast<float>(aGridZ) + 0.5f) * grid};
}

// Camera and plane height come from the current manager when there is one, and from this object
// only otherwise.
Engine::Vector3 TerrainMgr::ScreenPosToWorld(const Engine::Vector3& aScreenPos) const {
    auto current = instance;
    auto camera = current ? current->_viewCamera : _viewCamera;
    if (!camera) return {};
    Engine::Ray ray = camera->ScreenPointToRay(aScreenPos);
    float y = current ? current->Setting.TerrainY : Setting.TerrainY;
    // Solves origin.y + t * direction.y = y. From a height of 30 with direction.y -0.6 and the
    // plane at 0, t is 50, and x and z follow the ray by the same t.
    float t = (y - ray.origin.y) / ray.direction.y;
    return {ray.origin.x + ray.direction.x * t, y, ray.origin.z + ray.direction.z * t};
}

Engine::Vector2 TerrainMgr::ScreenPosToGrid(const Engine::Vector3& aScreenPos) const {
    if (!TerrainInfo) return {};
    Engine::Vector3 p = ScreenPosToWorld(aScreenPos);
    float grid = TerrainInfo->GridSize();
    // Floor, not a cast, keeps points before the low edge out of grid 0: with BoundMin.x at -50
    // and a grid of 2, x = -43.5 gives 3, while x = -51 gives -1.
    return {std::floor((p.x - TerrainInfo->BoundMin.x) / grid), std::floor((p.z - TerrainInfo->BoundMin.z) / grid)};
}

void TerrainMgr::SwitchShowGridBoundryLine(bool aShowBoundary) { mRender->EnableShowGridBoundry(aShowBoundary); }

}  // namespace Quorvalin::SlgTerrain
