/*
 * Ties a terrain manager to a component's life: it is created with the component, started on the
 * first frame, stepped on each later call and torn down at the end.
 */
#include "host/map/terrain/TerrainMgrComponent.h"

#include "host/map/terrain/AssetLoaderEditor.h"
#include "host/map/terrain/TerrainMgr.h"
#include "platform/engine/render/Camera.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<IAssetLoader> TerrainMgrComponent::DefaultAssetLoader;

TerrainMgrComponent::TerrainMgrComponent() : mTerrainMgr(std::make_shared<TerrainMgr>()) {}

TerrainMgrComponent::~TerrainMgrComponent() = default;

void TerrainMgrComponent::OnEnabled() { TerrainMgr::instance = mTerrainMgr; }

void TerrainMgrComponent::OnFirstFrame() {
    // The game's loader wins; the editor loader is the fallback.
    std::shared_ptr<IAssetLoader> loader = DefaultAssetLoader;
    if (!loader) loader = AssetLoaderEditor::instance();
    std::shared_ptr<Engine::Camera> camera = ViewCamera;
    if (!camera)
        if (Engine::Camera* main = Engine::Camera::Main())
            camera = std::static_pointer_cast<Engine::Camera>(main->shared_from_this());
    if (!mTerrainMgr->Init(Setting, camera, loader)) {
        Enabled(false);
        return;
    }
    // Published again, since another component may have taken the slot after OnEnabled.
    TerrainMgr::instance = mTerrainMgr;
}

void TerrainMgrComponent::OnFrame() { mTerrainMgr->Update(); }

void TerrainMgrComponent::OnDisabled() { mTerrainMgr->Disable(); }

void TerrainMgrComponent::OnDestroyed() {
    mTerrainMgr->Destroy();
    // Cleared only while it is still ours, so a manager published later by another component stays
    // current.
    if (TerrainMgr::instance == mTerrainMgr) TerrainMgr::instance = nullptr;
}

}  // namespace Quorvalin::SlgTerrain
