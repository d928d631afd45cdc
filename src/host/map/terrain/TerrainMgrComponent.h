#pragma once

#include <memory>

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/TerrainMgr.h"
#include "host/map/terrain/TerrainSetting.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::SlgTerrain {

/// Places one terrain manager in a scene: starts it on its first frame with the settings and camera
/// set here, drives it every frame and publishes it as TerrainMgr::instance. Main thread.
class TerrainMgrComponent : public Engine::Component {
public:
    TerrainMgrComponent();
    ~TerrainMgrComponent() override;

    /// The game's terrain loader; without one every load fails.
    static std::shared_ptr<IAssetLoader> DefaultAssetLoader;

    /// Null: the scene's main camera.
    std::shared_ptr<Engine::Camera> ViewCamera;
    TerrainSetting Setting;

    QV_PROPERTY std::shared_ptr<TerrainMgr> terrainMgr() const { return mTerrainMgr; }

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<TerrainMgr> mTerrainMgr;
};

}  // namespace Quorvalin::SlgTerrain
