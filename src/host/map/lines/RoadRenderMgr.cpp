/*
 * Keeps road cells by id and packs them into batches of at most MAX_INSTANCE_NUM, each with its
 * matrices and sprite rectangles. Init makes the material and mesh, InitRoadConf fills the
 * sprites, and RoadAtlasSetup sets the texture but clears the cells, so all three come before
 * cells are set. RoadCellInfoSet and RoadCellInfoDelete only record edits; RoadInfoSetEnd applies
 * them to the batches that Draw reads. A cell's ListId and InnerId name its batch and slot, and
 * whatever moves a slot must write them back.
 */
#include "host/map/lines/RoadRenderMgr.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/Quaternion.h"
#include "host/assets/core/AssetMgr.h"
#include "host/core/log/Log.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::RoadRender {
namespace {

using Framework::Log;

const std::string kShaderKey = "Art/Shader/Scene/Scene_MainCityRoad.shader";
const std::string kShaderName = "Kx5/MainCityRoad";
constexpr int kLoadPriority = 2;

// A text asset through the asset manager, or null; the reference is kept in aRef.
std::shared_ptr<Engine::TextAsset> LoadText(const std::string& aKey,
                                            std::shared_ptr<AssetManager::AssetReference>& aRef) {
    auto assets = AssetManager::AssetMgr::Instance();
    if (!assets) return nullptr;
    aRef = assets->LoadAssetSync(aKey, kLoadPriority);
    if (!aRef) return nullptr;
    // An asset of another type yields null while aRef stays set, so callers must return the
    // reference whatever the result.
    return std::dynamic_pointer_cast<Engine::TextAsset>(aRef->Asset());
}

// Clearing the pointer makes a second call do nothing, so Reset followed by the destructor
// disposes each reference once.
void ReturnRef(std::shared_ptr<AssetManager::AssetReference>& aRef) {
    if (aRef) aRef->Dispose();
    aRef.reset();
}

}  // namespace

std::shared_ptr<RoadRenderMgr> RoadRenderMgr::instance;

RoadRenderMgr::RoadRenderMgr() = default;

RoadRenderMgr::~RoadRenderMgr() {
    ReturnRef(mShaderAsset);
    ReturnRef(mAtlasAsset);
}

void RoadRenderMgr::Init(const std::shared_ptr<Engine::Camera>& aCamera, bool aInstanceEnable) {
    mCamera = aCamera;
    std::shared_ptr<Engine::Shader> shader;
    if (AssetManager::AssetMgr::Instance()) {
        if (auto text = LoadText(kShaderKey, mShaderAsset)) shader = Engine::Shader::Load(text->Text(), kShaderKey);
    } else {
        // Without a package the stock road shader serves.
        shader = Engine::Shader::Find(kShaderName);
    }
    // When an asset manager exists, a failed load does not fall back to the stock shader. No
    // material is made then, and the draw methods return early while there is none.
    if (!shader) {
        Log::Fatal("Can't find shader Kx5/MainCityRoad");
    } else {
        mMaterial = std::make_shared<Engine::Material>(shader);
        mMaterial->Name(kShaderName);
    }
    mMesh = std::make_shared<Engine::Mesh>("RoadCell");
    // The quad spans -1 to 1 in x and z, so a cell of scale 1 covers 2 by 2 units.
    mMesh->Vertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    mMesh->Uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mMesh->SetTriangles({0, 3, 1, 1, 3, 2});
    mInstanceEnable = aInstanceEnable;
    if (mMaterial && aInstanceEnable) mMaterial->EnableInstancing(true);
}

void RoadRenderMgr::InitRoadConf(const std::string& aConfPath) {
    std::shared_ptr<AssetManager::AssetReference> ref;
    auto text = LoadText(aConfPath, ref);
    if (text) InitRoadConfText(text->Text());
    // The parsed sprites hold copies of their data, so the text can be given back at once.
    ReturnRef(ref);
}

bool RoadRenderMgr::InitRoadConfText(const std::string& aText) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    auto json = nlohmann::json::parse(aText, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("Arr") || !json["Arr"].is_array()) {
        Log::Warn("Road sprite configuration does not parse");
        return false;
    }
    // Entries go into a copy that replaces the dictionary only at the end, so one bad entry leaves
    // the old sprites untouched. New entries are merged with those already there, and the last one
    // for a Tid wins.
    std::map<int, SpriteSingle> sprites = mSpriteDict;
    for (const auto& entry : json["Arr"]) {
        if (!entry.is_object() || !entry.contains("Tid") || !entry["Tid"].is_number_integer()) {
            Log::Warn("Road sprite configuration has an entry without a Tid");
            return false;
        }
        SpriteSingle sprite;
        sprite.Tid = entry["Tid"].get<int>();
        if (entry.contains("Path") && entry["Path"].is_string()) sprite.Path = entry["Path"].get<std::string>();
        if (entry.contains("Rect") && entry["Rect"].is_object()) {
            const auto& r = entry["Rect"];
            auto num = [&](const char* aKey) {
                // A missing or non-numeric component counts as 0 instead of failing the entry.
                return r.contains(aKey) && r[aKey].is_number() ? r[aKey].get<float>() : 0.0f;
            };
            sprite.Rect = Engine::Vector4(num("x"), num("y"), num("z"), num("w"));
        }
        sprites[sprite.Tid] = sprite;
    }
    mSpriteDict = std::move(sprites);
    return true;
}

void RoadRenderMgr::RoadAtlasSetup(const std::string& aAtlasPath) {
    // The cells go even if the new atlas then fails to load; the sprite dictionary stays.
    RoadDataClear();
    ReturnRef(mAtlasAsset);
    mAtlasPath = aAtlasPath;
    auto text = LoadText(aAtlasPath, mAtlasAsset);
    if (!text || !mMaterial) return;
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    if (!texture->LoadImage(text->Data())) {
        Log::Warn("Road atlas {0} is not an image", aAtlasPath);
        return;
    }
    texture->Name(aAtlasPath);
    mMaterial->SetTexture("_MainTex", texture);
}

void RoadRenderMgr::RoadDataClear() {
    mRoadCellDict.clear();
    mAddCellList.clear();
    mChangeCellList.clear();
    mDeleteCellList.clear();
    mBlockList.clear();
    mMatsInfoList.clear();
    mMatsArray.clear();
    mUVRangeList.clear();
}

void RoadRenderMgr::RoadCellInfoSet(int aCellId, int aTid, const Engine::Vector3& aPosition,
                                    const Engine::Vector3& aRotation, const Engine::Vector3& aScale) {
    if (!mSpriteDict.contains(aTid)) {
        Log::Warn("Cell {0} has no road sprite {1}", aCellId, aTid);
        return;
    }
    auto it = mRoadCellDict.find(aCellId);
    if (it != mRoadCellDict.end()) {
        // A cell set twice before RoadInfoSetEnd is on both the add and the change list. That is
        // harmless, because the lists hold ids and the values are read from the dictionary when
        // they are applied.
        mChangeCellList.push_back(aCellId);
    } else {
        it = mRoadCellDict.emplace(aCellId, SingleRoadCellInfo{}).first;
        mAddCellList.push_back(aCellId);
    }
    it->second.Tid = aTid;
    it->second.Position = aPosition;
    it->second.Rotation = aRotation;
    it->second.Scale = aScale;
}

void RoadRenderMgr::RoadCellInfoDelete(int aCellId) {
    auto it = mRoadCellDict.find(aCellId);
    if (it == mRoadCellDict.end()) {
        Log::Warn("Cell {0} is not exists", aCellId);
        return;
    }
    // The deleted cell is stored as a copy, since its batch and slot are still needed after the
    // dictionary entry is gone. The same id can thus be set again in the same round as a new cell.
    mDeleteCellList.push_back(it->second);
    mRoadCellDict.erase(it);
}

Engine::Matrix4x4 RoadRenderMgr::CellMatrix(const SingleRoadCellInfo& aCell) {
    // Rotation is in degrees, which is what the engine's Euler takes.
    return Engine::Matrix4x4::TRS(aCell.Position, Engine::Quaternion::Euler(aCell.Rotation), aCell.Scale);
}

Engine::Vector4 RoadRenderMgr::SpriteRect(int aTid) const {
    auto it = mSpriteDict.find(aTid);
    return it != mSpriteDict.end() ? it->second.Rect : Engine::Vector4(0, 0, 0, 0);
}

// These three lists run in parallel by batch index. mMatsArray is not extended here; it catches up
// when the matrices are gathered.
void RoadRenderMgr::NewBatch() {
    mBlockList.push_back(std::make_shared<Engine::MaterialPropertyBlock>());
    mMatsInfoList.emplace_back();
    mUVRangeList.emplace_back();
}

// Fills the batches from the whole dictionary, and expects the batch lists to be empty. The
// pending edits can be dropped afterwards because the dictionary already reflects them.
void RoadRenderMgr::BuildAll() {
    NewBatch();
    for (auto& [id, cell] : mRoadCellDict) {
        if (mMatsInfoList.back().MatList.size() >= MAX_INSTANCE_NUM) NewBatch();
        auto& batch = mMatsInfoList.back();
        batch.MatList.push_back({CellMatrix(cell), id});
        mUVRangeList.back().push_back(SpriteRect(cell.Tid));
        cell.ListId = static_cast<int>(mMatsInfoList.size()) - 1;
        cell.InnerId = static_cast<int>(batch.MatList.size()) - 1;
    }
    mMatsArray.clear();
    for (size_t b = 0; b < mMatsInfoList.size(); ++b) {
        std::vector<Engine::Matrix4x4> mats;
        mats.reserve(mMatsInfoList[b].MatList.size());
        // The instanced draw takes bare matrices, while MatList pairs each with its cell id, so a
        // plain copy is kept per batch.
        for (const auto& info : mMatsInfoList[b].MatList) mats.push_back(info.Mat);
        mMatsArray.push_back(std::move(mats));
        mBlockList[b]->SetVectorArray("_UVRange", mUVRangeList[b]);
    }
    mAddCellList.clear();
    mChangeCellList.clear();
    mDeleteCellList.clear();
}

// Puts a cell into the first batch that has a freed slot or room at the end, and opens a new batch
// if none has. Freed slots are offered only within one RoadInfoSetEnd, between its deletion and
// removal steps.
void RoadRenderMgr::Place(int aCellId, SingleRoadCellInfo& aCell, std::vector<bool>& aTouched) {
    size_t b = 0;
    for (; b < mMatsInfoList.size(); ++b) {
        const auto& batch = mMatsInfoList[b];
        if (!batch.DeletingIndexList.empty() || batch.MatList.size() < MAX_INSTANCE_NUM) break;
    }
    if (b == mMatsInfoList.size()) {
        NewBatch();
        // The flags must grow with the batch list, as they are indexed by batch.
        aTouched.push_back(false);
    }
    auto& batch = mMatsInfoList[b];
    const SingleMatrixInfo info{CellMatrix(aCell), aCellId};
    int slot;
    if (!batch.DeletingIndexList.empty()) {
        // The lowest freed slot is taken first, and removing it from the front keeps the list
        // sorted for the removal step.
        slot = batch.DeletingIndexList.front();
        batch.DeletingIndexList.erase(batch.DeletingIndexList.begin());
        batch.MatList[static_cast<size_t>(slot)] = info;
        mUVRangeList[b][static_cast<size_t>(slot)] = SpriteRect(aCell.Tid);
    } else {
        slot = static_cast<int>(batch.MatList.size());
        batch.MatList.push_back(info);
        mUVRangeList[b].push_back(SpriteRect(aCell.Tid));
    }
    aCell.ListId = static_cast<int>(b);
    aCell.InnerId = slot;
    aTouched[b] = true;
}

// Applies the recorded edits in a fixed order: deletions, additions, changes, removal of unused
// slots, removal of empty batches, then upload of the batches that were touched. With no batches
// yet it builds everything instead.
void RoadRenderMgr::RoadInfoSetEnd() {
    if (mMatsInfoList.empty()) {
        BuildAll();
        return;
    }
    std::vector<bool> touched(mMatsInfoList.size(), false);

    // Deletions free their slots; the slots stay until the removal step so that additions can reuse them.
    for (const auto& cell : mDeleteCellList) {
        // A negative ListId marks a cell that was deleted before it ever got a slot, so there is
        // nothing to free.
        if (cell.ListId < 0 || cell.ListId >= static_cast<int>(mMatsInfoList.size())) continue;
        auto& batch = mMatsInfoList[static_cast<size_t>(cell.ListId)];
        if (cell.InnerId < 0 || cell.InnerId >= static_cast<int>(batch.MatList.size())) continue;
        batch.DeletingIndexList.push_back(cell.InnerId);
        touched[static_cast<size_t>(cell.ListId)] = true;
    }
    for (auto& batch : mMatsInfoList) std::sort(batch.DeletingIndexList.begin(), batch.DeletingIndexList.end());
    mDeleteCellList.clear();

    for (int id : mAddCellList) {
        auto it = mRoadCellDict.find(id);
        // The id may have been deleted since, or be listed twice after a delete and a new set; a
        // cell that already has a slot must not get a second one.
        if (it == mRoadCellDict.end() || it->second.ListId >= 0) continue;
        Place(id, it->second, touched);
    }
    mAddCellList.clear();

    // Changes come after additions, so a cell added and changed in one round has its slot by now.
    for (int id : mChangeCellList) {
        auto it = mRoadCellDict.find(id);
        if (it == mRoadCellDict.end() || it->second.ListId < 0) continue;
        const auto b = static_cast<size_t>(it->second.ListId);
        const auto slot = static_cast<size_t>(it->second.InnerId);
        mMatsInfoList[b].MatList[slot].Mat = CellMatrix(it->second);
        mUVRangeList[b][slot] = SpriteRect(it->second.Tid);
        touched[b] = true;
    }
    mChangeCellList.clear();

    for (size_t b = 0; b < mMatsInfoList.size(); ++b) {
        auto& batch = mMatsInfoList[b];
        if (batch.DeletingIndexList.empty()) continue;
        // Erasing from the highest slot down keeps the remaining indices valid. If slots 2 and 5
        // of 8 were freed and one addition took 2, only 5 is erased, and the cells in 6 and 7 move
        // to 5 and 6.
        for (auto slot = batch.DeletingIndexList.rbegin(); slot != batch.DeletingIndexList.rend(); ++slot) {
            batch.MatList.erase(batch.MatList.begin() + *slot);
            mUVRangeList[b].erase(mUVRangeList[b].begin() + *slot);
        }
        // Slots below the first erased one did not move, so renumbering starts there.
        for (size_t i = static_cast<size_t>(batch.DeletingIndexList.front()); i < batch.MatList.size(); ++i) {
            mRoadCellDict[batch.MatList[i].CellId].InnerId = static_cast<int>(i);
        }
        batch.DeletingIndexList.clear();
    }

    size_t firstRemoved = mMatsInfoList.size();
    // Going backwards keeps the lower indices valid, and firstRemoved ends as the lowest batch
    // removed. The parallel lists and the flags are erased together to stay aligned.
    for (size_t b = mMatsInfoList.size(); b-- > 0;) {
        if (!mMatsInfoList[b].MatList.empty()) continue;
        mMatsInfoList.erase(mMatsInfoList.begin() + static_cast<std::ptrdiff_t>(b));
        mBlockList.erase(mBlockList.begin() + static_cast<std::ptrdiff_t>(b));
        mUVRangeList.erase(mUVRangeList.begin() + static_cast<std::ptrdiff_t>(b));
        if (b < mMatsArray.size()) mMatsArray.erase(mMatsArray.begin() + static_cast<std::ptrdiff_t>(b));
        touched.erase(touched.begin() + static_cast<std::ptrdiff_t>(b));
        firstRemoved = b;
    }
    // Later batches moved down: if 1 and 3 of five are removed, old 2 becomes 1 and old 4 becomes
    // 2, and their cells need the new ListId.
    for (size_t b = firstRemoved; b < mMatsInfoList.size(); ++b) {
        for (const auto& info : mMatsInfoList[b].MatList) mRoadCellDict[info.CellId].ListId = static_cast<int>(b);
    }

    for (size_t b = 0; b < mMatsInfoList.size(); ++b) {
        if (!touched[b]) continue;
        std::vector<Engine::Matrix4x4> mats;
        mats.reserve(mMatsInfoList[b].MatList.size());
        for (const auto& info : mMatsInfoList[b].MatList) mats.push_back(info.Mat);
        // A batch opened in this round has no matrix array yet. Such batches are at the end and
        // are flagged, so appending in index order lines them up.
        if (b < mMatsArray.size()) {
            mMatsArray[b] = std::move(mats);
        } else {
            mMatsArray.push_back(std::move(mats));
        }
        mBlockList[b]->SetVectorArray("_UVRange", mUVRangeList[b]);
    }
}

void RoadRenderMgr::Draw(Engine::CommandBuffer* aCmd) {
    if (mInstanceEnable) {
        DrawInstance(aCmd);
    } else {
        DrawNoInstance(aCmd);
    }
}

// Issues one call per batch from the gathered matrices, so edits show only after RoadInfoSetEnd.
void RoadRenderMgr::DrawInstance(Engine::CommandBuffer* aCmd) {
    if (!mMaterial || !mMesh) return;
    for (size_t b = 0; b < mMatsArray.size() && b < mBlockList.size(); ++b) {
        const auto& mats = mMatsArray[b];
        if (mats.empty()) continue;
        if (aCmd) {
            aCmd->DrawMeshInstanced(mMesh, 0, mMaterial, 0, mats, static_cast<int>(mats.size()), mBlockList[b].get());
        } else {
            Engine::Graphics::DrawMeshInstanced(*mMesh, 0, *mMaterial, mats, static_cast<int>(mats.size()),
                                                mBlockList[b].get());
        }
    }
}

// Issues one call per cell, straight from MatList, with its batch's property block. The camera
// matters only without a command buffer, and the lock keeps it alive during the loop.
void RoadRenderMgr::DrawNoInstance(Engine::CommandBuffer* aCmd) {
    if (!mMaterial || !mMesh) return;
    auto camera = mCamera.lock();
    for (size_t b = 0; b < mMatsInfoList.size() && b < mBlockList.size(); ++b) {
        for (const auto& info : mMatsInfoList[b].MatList) {
            if (aCmd) {
                aCmd->DrawMesh(mMesh, info.Mat, mMaterial, 0, 0, mBlockList[b].get());
            } else {
                Engine::Graphics::DrawMesh(*mMesh, info.Mat, *mMaterial, 0, camera.get(), 0, mBlockList[b].get());
            }
        }
    }
}

void RoadRenderMgr::Reset() {
    RoadDataClear();
    ReturnRef(mAtlasAsset);
    ReturnRef(mShaderAsset);
    mCamera.reset();
    mSpriteDict.clear();
    mMaterial.reset();
    mMesh.reset();
    // This comes last because it may release the final owner and destroy this object; no member
    // may be touched after it.
    instance.reset();
}

}  // namespace Quorvalin::RoadRender
