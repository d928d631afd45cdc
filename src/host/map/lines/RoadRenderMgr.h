#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Vector3.h"
#include "base/Vector4.h"
#include "host/assets/runtime/AssetReference.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::RoadRender {

/// One road cell: a 2 by 2 quad showing one sprite of the road atlas.
struct SingleRoadCellInfo {
    int Tid = 0;
    Engine::Vector3 Position;
    /// Euler angles in degrees.
    Engine::Vector3 Rotation;
    Engine::Vector3 Scale{1, 1, 1};
    /// Batch holding its instance, and the instance's slot in it; -1 until placed.
    int ListId = -1;
    int InnerId = -1;
};

/// Draws road cells as GPU-instanced quads, at most 1023 a batch, each carrying its sprite's atlas
/// region as "_UVRange". Edits (RoadCellInfoSet, RoadCellInfoDelete) collect until RoadInfoSetEnd,
/// which updates only the batches they touch, reusing freed slots before batches grow.
///
/// After RoadInfoSetEnd every cell has exactly one instance, at slot InnerId of batch ListId, and no
/// batch is empty or holds more than 1023. Main thread only.
class RoadRenderMgr : public Engine::Object {
public:
    struct SpriteSingle {
        int Tid = 0;
        /// The sprite's source path, kept for reference.
        std::string Path;
        /// Its region of the atlas (u, v, width, height), handed to the shader unchanged.
        Engine::Vector4 Rect;
    };
    struct SpriteConf {
        std::vector<SpriteSingle> Arr;
    };
    struct SingleMatrixInfo {
        Engine::Matrix4x4 Mat;
        int CellId = 0;
    };
    struct MatrixInfoList {
        std::vector<SingleMatrixInfo> MatList;
        /// Slots waiting to be removed, ascending.
        std::vector<int> DeletingIndexList;
    };

    static constexpr int MAX_INSTANCE_NUM = 1023;

    /// The renderer the render pass draws; set by the scripts.
    static std::shared_ptr<RoadRenderMgr> instance;

    RoadRenderMgr();
    ~RoadRenderMgr() override;

    /// Loads the road shader and builds the quad; `aCamera` takes the immediate non-instanced draws.
    void Init(const std::shared_ptr<Engine::Camera>& aCamera, bool aInstanceEnable);
    /// Reads the sprite table from the JSON text asset `aConfPath`: {"Arr": [{"Tid", "Path", "Rect"}]}.
    void InitRoadConf(const std::string& aConfPath);
    /// The same from the text itself; false (logged) when it does not parse, and the table stays.
    QV_NO_SCRIPT bool InitRoadConfText(const std::string& aText);
    /// Clears the cells and shows the atlas texture `aAtlasPath`.
    void RoadAtlasSetup(const std::string& aAtlasPath);
    void RoadDataClear();
    /// Adds a cell or changes a known one; shown at the next RoadInfoSetEnd. A `aTid` that the sprite
    /// table lacks is refused with a warning and nothing changes.
    void RoadCellInfoSet(int aCellId, int aTid, const Engine::Vector3& aPosition, const Engine::Vector3& aRotation,
                         const Engine::Vector3& aScale);
    void RoadCellInfoDelete(int aCellId);
    /// Applies the edits since the last call to the batches.
    void RoadInfoSetEnd();
    /// Draws into `aCmd`, or at once when it is null: instanced or one draw a cell.
    void Draw(Engine::CommandBuffer* aCmd);
    void DrawInstance(Engine::CommandBuffer* aCmd);
    void DrawNoInstance(Engine::CommandBuffer* aCmd);
    /// Lets go of everything; a reset renderer is not used again.
    void Reset();

    QV_NO_SCRIPT const std::map<int, SingleRoadCellInfo>& Cells() const { return mRoadCellDict; }
    QV_NO_SCRIPT const std::vector<MatrixInfoList>& BatchInfos() const { return mMatsInfoList; }
    QV_NO_SCRIPT const std::vector<std::vector<Engine::Matrix4x4>>& BatchMatrices() const { return mMatsArray; }
    QV_NO_SCRIPT const std::vector<std::vector<Engine::Vector4>>& BatchUVRanges() const { return mUVRangeList; }
    QV_NO_SCRIPT const std::vector<std::shared_ptr<Engine::MaterialPropertyBlock>>& Blocks() const {
        return mBlockList;
    }
    QV_NO_SCRIPT const std::shared_ptr<Engine::Material>& Material() const { return mMaterial; }

private:
    static Engine::Matrix4x4 CellMatrix(const SingleRoadCellInfo& aCell);
    Engine::Vector4 SpriteRect(int aTid) const;
    void NewBatch();
    void BuildAll();
    void Place(int aCellId, SingleRoadCellInfo& aCell, std::vector<bool>& aTouched);

    std::shared_ptr<AssetManager::AssetReference> mShaderAsset;
    std::shared_ptr<AssetManager::AssetReference> mAtlasAsset;
    std::shared_ptr<Engine::Material> mMaterial;
    std::shared_ptr<Engine::Mesh> mMesh;
    std::weak_ptr<Engine::Camera> mCamera;
    std::map<int, SingleRoadCellInfo> mRoadCellDict;
    std::vector<int> mAddCellList;
    std::vector<int> mChangeCellList;
    std::vector<SingleRoadCellInfo> mDeleteCellList;
    std::vector<std::shared_ptr<Engine::MaterialPropertyBlock>> mBlockList;
    std::vector<MatrixInfoList> mMatsInfoList;
    std::vector<std::vector<Engine::Matrix4x4>> mMatsArray;
    std::vector<std::vector<Engine::Vector4>> mUVRangeList;
    bool mInstanceEnable = true;
    std::string mAtlasPath;
    std::map<int, SpriteSingle> mSpriteDict;
};

}  // namespace Quorvalin::RoadRender
