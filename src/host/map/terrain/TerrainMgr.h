#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "host/map/lines/GridMark.h"
#include "host/map/lines/MarchLineMgr.h"
#include "host/map/scene/SceneObjMgr.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/OrthogonalViewRect.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TerrainRender.h"
#include "host/map/terrain/TerrainSetting.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// One splat-map terrain: loads the scene's index file, scans what the view camera sees, and drives
/// and draws the renderer, the grid marks, the 2D scene objects and the march lines. The current manager is `instance`,
/// through which the render passes reach it. Main thread.
class TerrainMgr : public Engine::Object {
public:
    TerrainMgr();
    ~TerrainMgr() override;

    /// The current manager; null for none.
    static std::shared_ptr<TerrainMgr> instance;
    /// The device draws instances and samples 2D texture arrays.
    QV_PROPERTY static bool IsSupported();

    QV_PROPERTY std::shared_ptr<Engine::Camera> ViewCamera() const { return _viewCamera; }
    QV_PROPERTY void ViewCamera(const std::shared_ptr<Engine::Camera>& aCamera);

    /// False, with a warning, without a data folder, a camera or a valid index file.
    bool Init(const TerrainSetting& aSetting, const std::shared_ptr<Engine::Camera>& aViewCamera,
              const std::shared_ptr<IAssetLoader>& aAssetLoader);
    /// The frame step: rescans and re-renders only when the view changed.
    void Update();
    void Draw(Engine::CommandBuffer* cmd, bool isNotMainCamera);
    void Enable() { enable = true; }
    void Disable() { enable = false; }
    QV_PROPERTY bool Enabled() const { return enable; }
    /// The next Update treats the view as changed.
    void ForceUpdateRT() { needForceUpdateRT = true; }
    /// Releases every layer and control texture; they load again when next drawn.
    void GC();
    void Destroy();

    Engine::Vector3 GetGridOrigin(int aGridX, int aGridZ) const;
    Engine::Vector3 GetGridCenter(int aGridX, int aGridZ) const;
    /// Where the view camera's ray through the screen point meets the terrain plane.
    Engine::Vector3 ScreenPosToWorld(const Engine::Vector3& aScreenPos) const;
    /// The grid under the screen point; not clamped to the terrain.
    Engine::Vector2 ScreenPosToGrid(const Engine::Vector3& aScreenPos) const;
    void SwitchShowGridBoundryLine(bool aShowBoundary);

    /// The parts, made with the manager and owned by it.
    QV_PROPERTY std::shared_ptr<TerrainRender> Render() const { return mRender; }
    QV_PROPERTY std::shared_ptr<SplatmapHandler> SplatHandler() const { return mSplatHandler; }
    QV_PROPERTY std::shared_ptr<SlgTerrain::GridMark> GridMark() const { return mGridMark; }
    QV_PROPERTY std::shared_ptr<SlgTerrain::SceneObjMgr> SceneObjMgr() const { return mSceneObjMgr; }
    QV_PROPERTY std::shared_ptr<SlgTerrain::MarchLineMgr> MarchLineMgr() const { return mMarchLineMgr; }

    TerrainSetting Setting;
    std::shared_ptr<WholeTerrainInfo> TerrainInfo;

private:
    std::shared_ptr<TerrainRender> mRender;
    std::shared_ptr<SplatmapHandler> mSplatHandler;
    std::shared_ptr<SlgTerrain::GridMark> mGridMark;
    std::shared_ptr<SlgTerrain::SceneObjMgr> mSceneObjMgr;
    std::shared_ptr<SlgTerrain::MarchLineMgr> mMarchLineMgr;
    Engine::Vector3 mLastUpdateViewPos;
    float mLastCameraSize = 0;
    bool enable = false;
    bool mInited = false;
    bool needForceUpdateRT = false;
    Engine::Transform* mViewerTrans = nullptr;
    std::shared_ptr<Engine::Camera> _viewCamera;
    std::shared_ptr<OrthogonalViewRect> mViewRect;
    std::shared_ptr<Engine::ProfilerSampler> UpdateSampler;
    std::shared_ptr<Engine::ProfilerSampler> DrawSampler;
};

}  // namespace Quorvalin::SlgTerrain
