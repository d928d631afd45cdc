/*
 * Draws the map's scene objects as textured quads turned to the camera, grouped by texture path.
 * Init and InitConf supply the view, the quad and the templates; Update then watches the camera
 * and starts a new collection once it has moved far enough or zoomed. A collection scans the
 * visible grids into dict, then copies the result to mDrawDict with its property blocks ready.
 * Draw works from that stored result, so frames between collections scan nothing.
 */
#include "host/map/scene/SceneObjMgr.h"

#include <algorithm>
#include <cmath>

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "host/map/terrain/SlgTerrainShaderAsset.h"
#include "host/map/terrain/TerrainMgr.h"
#include "host/map/terrain/TerrainSetting.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/ProfilerSampler.h"

namespace Quorvalin::SlgTerrain {
namespace {

// Most instances in one draw. CollectGrid cuts the blocks by it and DrawInstance the matrices, so
// both must use the same value.
constexpr size_t kBatch = 1023;

// A vector too short to have a direction gives zero instead of a division by almost nothing.
Engine::Vector3 Normalised(const Engine::Vector3& v) {
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= 1e-5f) return {};
    return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

SceneObjMgr::SceneObjMgr() = default;

SceneObjMgr::~SceneObjMgr() = default;

void SceneObjMgr::Init(const std::shared_ptr<Engine::Camera>& aCamera,
                       const std::shared_ptr<IOrthogonalViewRect>& aViewRect, float aGridSize,
                       const Engine::Vector2& aStartPos, int aGridNumX, int aGridNumZ,
                       const std::shared_ptr<IAssetLoader>& aAssetLoader) {
    mCamera = aCamera;
    mViewRect = aViewRect;
    mGridSize = aGridSize;
    mStartPos = {aStartPos.x, aStartPos.y, 0};
    mGridNumX = aGridNumX;
    mGridNumZ = aGridNumZ;
    mAssetLoader = aAssetLoader;
    mMaterial = SlgTerrainShaderAsset::SceneObj2DMat();
    CreateMesh();
    if (mMaterial && TerrainSetting::DrawMethod == EDrawMethod::Instance) mMaterial->EnableInstancing(true);
    mScanSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.SceneObjScan");
    mRenderSampler = std::make_shared<Engine::ProfilerSampler>("Terrain.SceneObjRender");
}

// The quad lies in the xz plane and runs from -1 to 1, hence meshSize 2, by which InitConf
// divides; change the two together. The huge bounds keep the mesh from being culled by its own
// small extent.
void SceneObjMgr::CreateMesh() {
    if (mMesh) mMesh->Destroy();
    mMesh = std::make_shared<Engine::Mesh>("SceneObj2D");
    mMesh->Vertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    mMesh->Uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mMesh->Triangles({0, 3, 1, 1, 3, 2});
    mMesh->Bounds(Engine::Bounds::FromMinMax({-1e6f, -1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}));
    meshSize = 2;
}

// Call after Init, which sets the camera and meshSize used here. Templates are added or replaced
// by Tid, and those already known under other ids stay.
void SceneObjMgr::InitConf(const std::vector<TemplateSingle>& aTempConfArr,
                           std::vector<std::map<int, std::vector<int>>> aGridLevelInfo, std::vector<int> aLevelInfo) {
    Engine::Vector3 r;
    Engine::Vector3 u;
    // The pivot offsets below run along these axes, so they hold for the camera's orientation at
    // this call. Without a camera both axes are zero and the quads sit centred.
    if (mCamera && mCamera->GetTransform()) {
        r = Normalised(mCamera->GetTransform()->Right());
        u = Normalised(mCamera->GetTransform()->Up());
    }
    float mesh = static_cast<float>(meshSize);
    for (const TemplateSingle& t : aTempConfArr) {
        // Moves the quad so that its pivot, not its centre, lands on the grid's centre. A 4 by 6
        // sprite with pivot (0.5, 0) gets ox 0 and oy 3, which puts its bottom edge on the point;
        // its scale becomes (2, 1, 3).
        float ox = t.Size.x * (0.5f - t.Pivot.x);
        float oy = t.Size.y * (0.5f - t.Pivot.y);
        mTemplateDict[t.Tid] = {t.Path, r * ox + u * oy, {t.Size.x / mesh, 1, t.Size.y / mesh}, t.Rect};
    }
    mGridLevelInfo = std::move(aGridLevelInfo);
    mLevelInfo = std::move(aLevelInfo);
    CollectGrid();
}

// Takes the first level whose limit is not below the camera size, so limits should ascend: with
// {10, 20}, size 15 gives level 1.
int SceneObjMgr::GetLevel() const {
    float size = mCamera ? mCamera->OrthographicSize() : 0;
    for (size_t i = 0; i < mLevelInfo.size(); ++i)
        if (size <= static_cast<float>(mLevelInfo[i])) return static_cast<int>(i);
    return 0;
}

void SceneObjMgr::Update() {
    if (!mCamera || !mCamera->GetTransform()) return;
    Engine::Vector3 position = mCamera->GetTransform()->Position();
    float size = mCamera->OrthographicSize();
    // lastCameraPos changes only when a collection is due, so small moves add up: with grid size
    // 10, three steps of 4 along x collect on the third, at 12.
    if (size == lastCameraSize) {
        // A move along z counts as one along x: either brings other grids into view.
        if (std::fabs(position.x - lastCameraPos.x) <= mGridSize &&
            std::fabs(position.z - lastCameraPos.z) <= mGridSize)
            return;
        lastCameraPos = position;
    } else {
        lastCameraSize = size;
        lastCameraPos = position;
        curLevel = GetLevel();
    }
    CollectGrid();
}

void SceneObjMgr::CollectGrid() {
    // Each level needs its own grid map. Returning before dict is cleared leaves the previous
    // collection drawable.
    if (mGridLevelInfo.size() != mLevelInfo.size() || curLevel < 0 ||
        curLevel >= static_cast<int>(mGridLevelInfo.size()) || !mCamera || !mViewRect)
        return;
    Engine::Transform* transform = mCamera->GetTransform();
    if (!transform) return;
    Engine::Vector3 euler = transform->EulerAngles();
    // The quad is modelled lying flat, so the pitch is turned back by 90: a camera pitched at 90
    // leaves it flat, one at 45 tilts it by -45.
    quaternion = Engine::Quaternion::Euler(euler.x - 90, euler.y, euler.z);
    // Points from the scene back towards the camera; the per-grid overload scales it for each
    // object.
    dir = transform->Forward() * (-mGridSize * static_cast<float>(showThreshold));
    // Entries are emptied, not erased, so their storage is reused; paths left without objects are
    // skipped below.
    for (auto& [path, batch] : dict) {
        batch.matrices.clear();
        batch.rects.clear();
    }
    if (mScanSampler) mScanSampler->Begin();
    // The cast picks the four-argument overload, which fills dict. The scan must finish its
    // callbacks before returning, since dict is read straight after.
    mViewRect->ScanVisibleGrid(mGridSize, mGridSize * static_cast<float>(collectThreshold),
                               AddVisibleGrid::Bind(this, static_cast<void (SceneObjMgr::*)(int, int, float, float)>(
                                                              &SceneObjMgr::CollectGrid)));
    if (mScanSampler) mScanSampler->End();
    mDrawDict.clear();
    for (auto& [path, batch] : dict) {
        if (batch.matrices.empty()) continue;
        Drawn& drawn = mDrawDict[path];
        drawn.matrices = batch.matrices;
        // One block per draw: 2500 objects give blocks of 1023, 1023 and 454 rects, in the order
        // of the matrices.
        for (size_t start = 0; start < batch.rects.size(); start += kBatch) {
            auto block = std::make_shared<Engine::MaterialPropertyBlock>();
            size_t end = std::min(batch.rects.size(), start + kBatch);
            block->SetVectorArray("_Pivot", std::vector<Engine::Vector4>(batch.rects.begin() + static_cast<long>(start),
                                                                         batch.rects.begin() + static_cast<long>(end)));
            drawn.blocks.push_back(std::move(block));
        }
        LoadTexture(path);
    }
    ++mCollectCount;
}

void SceneObjMgr::CollectGrid(int aGridX, int aGridZ, float aPosX, float aPosZ) {
    if (curLevel < 0 || curLevel >= static_cast<int>(mGridLevelInfo.size())) return;
    // Without the range test a grid beyond the row's end would take the next row's key: with 100
    // grids a row, (100, 2) gives 300, the key of (0, 3).
    if (aGridX < 0 || aGridZ < 0 || aGridX >= mGridNumX || aGridZ >= mGridNumZ) return;
    const auto& level = mGridLevelInfo[static_cast<size_t>(curLevel)];
    auto it = level.find(aGridX + aGridZ * mGridNumX);
    if (it == level.end()) return;
    Engine::Vector3 centre{aPosX + mGridSize / 2, mStartPos.y, aPosZ + mGridSize / 2};
    const std::vector<int>& ids = it->second;
    for (size_t k = 0; k < ids.size(); ++k) {
        auto found = mTemplateDict.find(ids[k]);
        if (found == mTemplateDict.end()) continue;
        const TemplateInfo& info = found->second;
        // Later objects of a grid come slightly nearer the camera, 1.00, 1.01, 1.02 times dir, so
        // they do not share one depth. Unknown ids are skipped but still use up a step.
        float d = 1 + 0.01f * static_cast<float>(k);
        Engine::Vector3 position = centre + info.PivotOffset + dir * d;
        Batch& batch = dict[info.Path];
        // Matrix and rect are pushed as a pair; the draws match them by index.
        batch.matrices.push_back(Engine::Matrix4x4::TRS(position, quaternion, info.Size));
        batch.rects.push_back(info.Rect);
    }
}

void SceneObjMgr::LoadTexture(const std::string& aPath) {
    // Failures are stored too, with a null material: the path is not loaded again and the draws
    // pass over it.
    if (mMaterialDict.count(aPath)) return;
    std::shared_ptr<AssetReference> handle = mAssetLoader ? mAssetLoader->LoadAssetAtPath(aPath) : nullptr;
    auto texture = handle ? std::dynamic_pointer_cast<Engine::Texture>(handle->Asset) : nullptr;
    if (!texture || !mMaterial) {
        mMaterialDict[aPath] = {nullptr, handle};
        return;
    }
    // Each path gets its own copy, because the texture is set on the material.
    auto material = Engine::Material::CopyOf(*mMaterial);
    material->SetTexture("_BaseMap", texture);
    mMaterialDict[aPath] = {material, handle};
}

void SceneObjMgr::Draw(Engine::CommandBuffer* aCmd) {
    // Reset before the enabled test, so a skipped draw reports zero calls.
    mLastDrawCalls = 0;
    auto manager = TerrainMgr::instance;
    if (manager && !manager->Enabled()) return;
    if (mRenderSampler) mRenderSampler->Begin();
    if (TerrainSetting::DrawMethod == EDrawMethod::NoInstance)
        DrawNoInstance(aCmd);
    else
        DrawInstance(aCmd);
    if (mRenderSampler) mRenderSampler->End();
}

void SceneObjMgr::DrawInstance(Engine::CommandBuffer* aCmd) {
    if (!mMesh) return;
    for (auto& [path, drawn] : mDrawDict) {
        auto found = mMaterialDict.find(path);
        if (found == mMaterialDict.end() || !found->second.first) continue;
        const auto& material = found->second.first;
        for (size_t batch = 0; batch < drawn.blocks.size(); ++batch) {
            size_t start = batch * kBatch;
            size_t count = std::min(kBatch, drawn.matrices.size() - start);
            // The draw takes matrices from the start of its list: each batch gets a list of its own.
            static thread_local std::vector<Engine::Matrix4x4> slice;
            const std::vector<Engine::Matrix4x4>* matrices = &drawn.matrices;
            // A list that fits one batch is passed as it is, without copying. The shared slice is
            // overwritten by the next batch that needs it.
            if (start > 0 || count < drawn.matrices.size()) {
                slice.assign(drawn.matrices.begin() + static_cast<long>(start),
                             drawn.matrices.begin() + static_cast<long>(start + count));
                matrices = &slice;
            }
            if (aCmd)
                aCmd->DrawMeshInstanced(mMesh, 0, material, 0, *matrices, static_cast<int>(count),
                                        drawn.blocks[batch].get());
            else
                Engine::Graphics::DrawMeshInstanced(*mMesh, 0, *material, *matrices, static_cast<int>(count),
                                                    drawn.blocks[batch].get());
            ++mLastDrawCalls;
        }
    }
}

void SceneObjMgr::DrawNoInstance(Engine::CommandBuffer* aCmd) {
    if (!mMesh) return;
    Engine::MaterialPropertyBlock block;
    for (auto& [path, drawn] : mDrawDict) {
        auto found = mMaterialDict.find(path);
        if (found == mMaterialDict.end() || !found->second.first) continue;
        const auto& material = found->second.first;
        // Still parallel to drawn.matrices, as both come from the same collection.
        const auto& rects = dict[path].rects;
        for (size_t i = 0; i < drawn.matrices.size(); ++i) {
            block.SetVectorArray("_Pivot", {i < rects.size() ? rects[i] : Engine::Vector4{0, 0, 1, 1}});
            if (aCmd)
                aCmd->DrawMesh(mMesh, drawn.matrices[i], material, 0, 0, &block);
            else
                Engine::Graphics::DrawMesh(*mMesh, drawn.matrices[i], *material, 0, mCamera.get(), 0, &block);
            ++mLastDrawCalls;
        }
    }
}

// Counts collected objects, including those whose texture failed to load and which are therefore
// not drawn.
int SceneObjMgr::ObjectCount() const {
    size_t count = 0;
    for (const auto& [path, drawn] : mDrawDict) count += drawn.matrices.size();
    return static_cast<int>(count);
}

std::vector<Engine::Matrix4x4> SceneObjMgr::GetMatrices(const std::string& aPath) const {
    auto it = mDrawDict.find(aPath);
    return it == mDrawDict.end() ? std::vector<Engine::Matrix4x4>{} : it->second.matrices;
}

}  // namespace Quorvalin::SlgTerrain
