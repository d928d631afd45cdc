#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/Vector3.h"
#include "host/map/terrain/AssetReference.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "host/map/terrain/TerrainSetting.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// The terrain without the splat renderer: one object made from the cell's template
/// (TerrainTemplateRoot + "/" + cell name + ".template") per visible cell. A cell out of view keeps its
/// object through one more view change. Main thread.
class TerrainMgrSimple : public Engine::Component {
public:
    /// One live cell: its object, the handle of its template and how many scans ago it was seen.
    struct QV_NO_SCRIPT TerrainGO {
        std::shared_ptr<Engine::SceneObject> GO;
        std::shared_ptr<AssetReference> AssetRef;
        int Ref = 0;
    };

    /// False, with a warning, without a data folder or a valid index file.
    bool Init();
    /// Rescans when the camera moved or zoomed.
    void Update();
    void UpdateTerrain();
    /// The scan callback: one visible cell.
    void AddVisibleCell(int cellX, int cellZ, float startX, float startZ);
    /// Live cell objects.
    QV_PROPERTY int CellCount() const { return static_cast<int>(mTerrainObjMap.size()); }

    TerrainSetting Setting;
    std::shared_ptr<WholeTerrainInfo> TerrainInfo;
    /// Asset folder of the cell templates.
    std::string TerrainTemplateRoot;
    /// Holds the cell objects; this component's own transform once initialised.
    std::shared_ptr<Engine::Transform> Root;
    /// Null: the scene's main camera.
    std::shared_ptr<Engine::Camera> ViewCamera;
    std::shared_ptr<IAssetLoader> assetLoader;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Clean();
    void Remove(TerrainGO& aCell);

    Engine::Transform* mCameraTrans = nullptr;
    Engine::Vector3 mLastUpdateViewPos;
    float mLastCameraSize = 0;
    std::shared_ptr<IOrthogonalViewRect> mViewRect;
    AddVisibleGrid mAddVisibleGridFunc;
    std::map<int, TerrainGO> mTerrainObjMap;
    std::shared_ptr<Engine::ProfilerSampler> UpdateSampler;
    bool mInited = false;
};

}  // namespace Quorvalin::SlgTerrain
