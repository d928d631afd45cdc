#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Matrix4x4.h"
#include "base/Object.h"
#include "base/Quaternion.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "base/Vector4.h"
#include "host/map/terrain/AssetReference.h"
#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {

/// Flat pictures standing on the terrain's grids (trees, rocks, buildings), chosen by zoom level,
/// turned to face the camera and drawn one instanced batch (at most 1023) per texture. The
/// collection is rebuilt on a zoom change and on a move of more than one grid. Main thread.
class SceneObjMgr : public Engine::Object {
public:
    /// One object template, from the scripts.
    struct TemplateSingle {
        int Tid = 0;
        /// Asset key of the texture.
        std::string Path;
        /// The point of the picture that stands on the grid centre, as a fraction of its size.
        Engine::Vector2 Pivot{0.5f, 0.5f};
        /// Width and height in world units.
        Engine::Vector2 Size{1, 1};
        /// The picture's region in its texture.
        Engine::Vector4 Rect{0, 0, 1, 1};
    };
    struct TemplateInfo {
        std::string Path;
        Engine::Vector3 PivotOffset;
        Engine::Vector3 Size;
        Engine::Vector4 Rect;
    };

    SceneObjMgr();
    ~SceneObjMgr() override;

    void Init(const std::shared_ptr<Engine::Camera>& aCamera, const std::shared_ptr<IOrthogonalViewRect>& aViewRect,
              float aGridSize, const Engine::Vector2& aStartPos, int aGridNumX, int aGridNumZ,
              const std::shared_ptr<IAssetLoader>& aAssetLoader);
    /// Templates, one grid table (grid key to template ids) per zoom level, and the ascending
    /// orthographic-size limits of the levels; then collects.
    void InitConf(const std::vector<TemplateSingle>& aTempConfArr,
                  std::vector<std::map<int, std::vector<int>>> aGridLevelInfo, std::vector<int> aLevelInfo);
    void Update();
    /// With no command buffer the objects are submitted to this frame's drawing.
    void Draw(Engine::CommandBuffer* aCmd);
    /// The first level whose limit the orthographic size does not exceed; 0 above every limit.
    int GetLevel() const;
    void CollectGrid();
    /// The scan callback: the objects of one grid.
    void CollectGrid(int aGridX, int aGridZ, float aPosX, float aPosZ);
    void LoadTexture(const std::string& aPath);
    void DrawInstance(Engine::CommandBuffer* aCmd);
    void DrawNoInstance(Engine::CommandBuffer* aCmd);
    void CreateMesh();

    /// Objects collected, over all textures.
    QV_PROPERTY int ObjectCount() const;
    /// Collections since Init.
    QV_PROPERTY int CollectCount() const { return mCollectCount; }
    /// Draw calls of the last Draw.
    QV_PROPERTY int LastDrawCalls() const { return mLastDrawCalls; }
    QV_PROPERTY int CurrentLevel() const { return curLevel; }
    /// The matrices collected for a texture, in draw order.
    std::vector<Engine::Matrix4x4> GetMatrices(const std::string& aPath) const;
    /// Textures held.
    QV_PROPERTY int TextureCount() const { return static_cast<int>(mMaterialDict.size()); }

    int showThreshold = 5;
    int collectThreshold = 2;

private:
    struct QV_NO_SCRIPT Batch {
        std::vector<Engine::Matrix4x4> matrices;
        std::vector<Engine::Vector4> rects;
    };
    struct QV_NO_SCRIPT Drawn {
        std::vector<Engine::Matrix4x4> matrices;
        std::vector<std::shared_ptr<Engine::MaterialPropertyBlock>> blocks;  // one per batch of 1023
    };

    std::shared_ptr<Engine::Camera> mCamera;
    float mGridSize = 1;
    Engine::Vector3 mStartPos;
    int mGridNumX = 0;
    int mGridNumZ = 0;
    std::vector<int> mLevelInfo{100, 150, 1000};
    std::shared_ptr<IOrthogonalViewRect> mViewRect;
    std::shared_ptr<IAssetLoader> mAssetLoader;
    std::vector<std::map<int, std::vector<int>>> mGridLevelInfo;
    std::unordered_map<int, TemplateInfo> mTemplateDict;
    std::map<std::string, std::pair<std::shared_ptr<Engine::Material>, std::shared_ptr<AssetReference>>> mMaterialDict;
    std::map<std::string, Drawn> mDrawDict;
    std::shared_ptr<Engine::Material> mMaterial;
    std::shared_ptr<Engine::Mesh> mMesh;
    Engine::Vector3 lastCameraPos;
    float lastCameraSize = 0;
    int curLevel = -1;
    int meshSize = 10;
    std::shared_ptr<Engine::ProfilerSampler> mScanSampler, mRenderSampler;
    std::map<std::string, Batch> dict;
    Engine::Quaternion quaternion = Engine::Quaternion::Identity();
    Engine::Vector3 dir;
    int mCollectCount = 0;
    int mLastDrawCalls = 0;
};

}  // namespace Quorvalin::SlgTerrain
