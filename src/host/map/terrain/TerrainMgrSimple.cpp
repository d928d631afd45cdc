/*
 * Shows the terrain as one instantiated template object per visible cell. Update rescans when the
 * camera moves or zooms, and the scan calls AddVisibleCell for what it finds. UpdateTerrain lowers
 * the Ref of each live cell before the scan and the callback raises it again, so a negative Ref
 * afterwards marks a cell to remove. Init must succeed first, as it binds the callback and finds
 * the camera.
 */
#include "host/map/terrain/TerrainMgrSimple.h"

#include "host/map/terrain/AssetLoaderEditor.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/OrthogonalViewRect.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "host/map/terrain/TerrainMgrComponent.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/template/ObjectTemplate.h"

namespace Quorvalin::SlgTerrain {

// A loader already set on the component wins, then the game's default, then the editor's. The
// sampler is made only here, so Update checks it for null in case Init was called directly.
void TerrainMgrSimple::OnFirstFrame() {
    if (!assetLoader) assetLoader = TerrainMgrComponent::DefaultAssetLoader;
    if (!assetLoader) assetLoader = AssetLoaderEditor::instance();
    UpdateSampler = std::make_shared<Engine::ProfilerSampler>("TerrainMgrSimple.Update");
    Init();
}

void TerrainMgrSimple::OnFrame() { Update(); }

void TerrainMgrSimple::OnDestroyed() { Clean(); }

bool TerrainMgrSimple::Init() {
    Clean();
    mInited = false;
    if (Setting.SceneDataDir.empty()) {
        Log::Warn("not set scene data dir");
        return false;
    }
    if (!assetLoader) return false;
    TerrainInfo = TerrainDataHandler::LoadTerrainData(*assetLoader, Setting.SceneDataDir);
    if (!TerrainInfo) return false;
    // Root is this component's own transform, and Clean destroys all of its children, so nothing
    // that must survive a new Init should be parented here.
    if (Engine::Transform* own = GetTransform())
        Root = std::static_pointer_cast<Engine::Transform>(own->shared_from_this());
    if (!ViewCamera)
        if (Engine::Camera* main = Engine::Camera::Main())
            ViewCamera = std::static_pointer_cast<Engine::Camera>(main->shared_from_this());
    if (!ViewCamera) return false;
    mCameraTrans = ViewCamera->GetTransform();
    mViewRect = std::make_shared<OrthogonalViewRect>(ViewCamera, TerrainInfo->BoundMin.x, TerrainInfo->BoundMin.z,
                                                     TerrainInfo->BoundMax.x, TerrainInfo->BoundMax.z, 0);
    mAddVisibleGridFunc = AddVisibleGrid::Bind(this, &TerrainMgrSimple::AddVisibleCell);
    // Differs from a real orthographic size, so the first Update scans even if the camera's
    // position equals the stored one.
    mLastCameraSize = -1;
    mInited = true;
    return true;
}

void TerrainMgrSimple::Update() {
    if (!mInited || !mCameraTrans || !ViewCamera) return;
    Engine::Vector3 position = mCameraTrans->Position();
    float size = ViewCamera->OrthographicSize();
    Engine::Vector3 moved = position - mLastUpdateViewPos;
    // Position and size are stored only after a rescan, so slow drift adds up until it passes the
    // threshold. Returning before Begin keeps idle frames out of the sampler.
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z < 1e-10f && size == mLastCameraSize) return;
    if (UpdateSampler) UpdateSampler->Begin();
    UpdateTerrain();
    mLastUpdateViewPos = position;
    mLastCameraSize = size;
    if (UpdateSampler) UpdateSampler->End();
}

void TerrainMgrSimple::UpdateTerrain() {
    if (!mViewRect || !TerrainInfo) return;
    // A cell at Ref 1 drops to 0 here and returns to 1 when seen. If missed it stays at 0 and
    // keeps its object; a second miss in a row takes it to -1 and it is removed below.
    for (auto& [key, cell] : mTerrainObjMap) --cell.Ref;
    mViewRect->ScanVisibleGrid(TerrainInfo->TerrainCellSize, Setting.SafeRectGap, mAddVisibleGridFunc);
    for (auto it = mTerrainObjMap.begin(); it != mTerrainObjMap.end();) {
        if (it->second.Ref < 0) {
            Remove(it->second);
            it = mTerrainObjMap.erase(it);
        } else {
            ++it;
        }
    }
}

void TerrainMgrSimple::AddVisibleCell(int cellX, int cellZ, float startX, float startZ) {
    if (!TerrainInfo) return;
    const TerrainCellMap& map = TerrainInfo->CellMap;
    if (cellX < 0 || cellZ < 0 || cellX >= map.ColNum() || cellZ >= map.RowNum()) return;
    // Unique because cellX was checked against the column count: with 4 columns, cell (1, 2) has
    // key 9.
    int key = cellX + cellZ * map.ColNum();
    if (auto it = mTerrainObjMap.find(key); it != mTerrainObjMap.end()) {
        ++it->second.Ref;
        return;
    }
    std::string assetKey = TerrainTemplateRoot + "/" + map(cellX, cellZ) + ".template";
    auto handle = assetLoader ? assetLoader->LoadAssetAtPath(assetKey) : nullptr;
    std::shared_ptr<Engine::ObjectTemplate> objectTemplate;
    if (handle && handle->Valid()) {
        objectTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(handle->Asset);
        // The asset may be a ready template or its text, which is parsed here.
        if (auto text = std::dynamic_pointer_cast<Engine::TextAsset>(handle->Asset))
            objectTemplate = Engine::ObjectTemplate::Parse(text->Text());
    }
    if (!objectTemplate) {
        Log::Fatal("load asset asset:" + assetKey + " failed");
        if (handle) handle->Dispose();
        // No map entry is made on failure, so the load is tried again at each later scan that sees
        // the cell.
        return;
    }
    auto object = objectTemplate->Instantiate(Root.get());
    if (!object) {
        // No TerrainGO will own the handle, so it is released here.
        handle->Dispose();
        return;
    }
    object->Name(std::to_string(cellX) + "_" + std::to_string(cellZ));
    // The scan gives the cell's low corner while the object is placed at its centre: a start of 40
    // with a cell size of 20 gives 50.
    float half = TerrainInfo->TerrainCellSize / 2;
    object->GetTransform().Position({startX + half, Setting.TerrainY, startZ + half});
    mTerrainObjMap[key] = {object, handle, 1};
    Log::Info("add terrain " + object->Name());
}

// Destroys the object before releasing the template it was made from. The map entry is left to the
// caller, which erases or clears it.
void TerrainMgrSimple::Remove(TerrainGO& aCell) {
    if (aCell.GO) {
        Log::Info("remove terrain " + aCell.GO->Name());
        aCell.GO->Destroy();
    }
    if (aCell.AssetRef) aCell.AssetRef->Dispose();
}

void TerrainMgrSimple::Clean() {
    Log::Info("Clean " + std::to_string(mTerrainObjMap.size()));
    for (auto& [key, cell] : mTerrainObjMap) Remove(cell);
    mTerrainObjMap.clear();
    if (!Root) return;
    // Also catches children that are not in the map. Going backwards keeps the remaining indices
    // valid if destroying a child takes it out of the list.
    for (int i = Root->ChildCount() - 1; i >= 0; --i) {
        Engine::Transform* child = Root->GetChild(i);
        if (auto owner = child ? child->Owner() : nullptr) {
            Log::Info("remove " + owner->Name());
            owner->Destroy();
        }
    }
}

}  // namespace Quorvalin::SlgTerrain
