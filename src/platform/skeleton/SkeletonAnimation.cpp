/*
 * Steps an animation, poses a skeleton and turns its slots into one mesh with a submesh for each
 * run of slots sharing a material. Each frame UpdateSkeleton advances the state, applies it and
 * sets mDirty; the mesh itself is rebuilt later, in PrepareDraw. Materials are made once per
 * texture and kept, and overrides are looked up during the rebuild, so changing one also sets
 * mDirty.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/Slot.h"

namespace Skeleton {
namespace {

// One loader serves all components. As a function-local static it exists on first use, and until
// one is installed it is empty and tests false.
SkeletonAnimation::DataLoader& Loader() {
    static SkeletonAnimation::DataLoader loader;
    return loader;
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() : mMesh(std::make_shared<Engine::Mesh>("skeleton")) {}

void SkeletonAnimation::SetDataLoader(DataLoader aLoader) { Loader() = std::move(aLoader); }

void SkeletonAnimation::Initialize(const std::shared_ptr<SkeletonData>& aData) {
    mData = aData;
    // The leading :: is needed because inside this namespace a bare Skeleton before :: finds the
    // class of that name.
    mSkeleton = aData ? std::make_shared<::Skeleton::Skeleton>(aData) : nullptr;
    mState = aData ? std::make_shared<::Skeleton::AnimationState>(aData) : nullptr;
    mDirty = true;
    // Every texture's material exists from the start, so that whoever copies the renderer's
    // materials (the UI's clipping) finds them before the first frame is drawn.
    if (!aData) return;
    for (const auto& skin : aData->Skins())
        for (const auto& [key, attachment] : skin->Attachments())
            if (attachment && attachment->Texture()) MaterialFor(attachment->Texture());
    // This list holds one material per texture and is provisional: Rebuild replaces it with one
    // material per submesh.
    SharedMaterials(mOriginals);
}

// Without an owner the name is only stored, and OnCreated loads it later unless Initialize has
// supplied data by then.
void SkeletonAnimation::DataName(const std::string& aName) {
    mDataName = aName;
    if (Owner()) LoadNamedData();
}

void SkeletonAnimation::OnCreated() {
    if (!mData && !mDataName.empty()) LoadNamedData();
}

void SkeletonAnimation::LoadNamedData() {
    std::shared_ptr<SkeletonData> data;
    if (Loader()) data = Loader()(mDataName);
    if (!data) Engine::EngineLog::Warning("skeleton " + mDataName + " cannot be loaded");
    // A failed load passes null on, which also removes a skeleton that was there before.
    Initialize(data);
}

void SkeletonAnimation::OnFrame() { UpdateSkeleton(Engine::Time::DeltaTime()); }

void SkeletonAnimation::UpdateSkeleton(float aDeltaTime) {
    if (!mSkeleton) return;
    mState->Update(aDeltaTime * mTimeScale);
    // The notices may have removed the skeleton.
    if (!mSkeleton) return;
    mState->Apply(*mSkeleton);
    mSkeleton->UpdateWorldTransform();
    mDirty = true;
}

void SkeletonAnimation::SetMaterialOverride(const std::shared_ptr<Engine::Material>& aOriginal,
                                            const std::shared_ptr<Engine::Material>& aReplacement) {
    if (!aOriginal) return;
    if (aReplacement)
        mOverrides[aOriginal] = aReplacement;
    else
        mOverrides.erase(aOriginal);
    mDirty = true;
}

void SkeletonAnimation::ClearMaterialOverrides() {
    mOverrides.clear();
    mDirty = true;
}

std::shared_ptr<Engine::Material> SkeletonAnimation::MaterialFor(const std::shared_ptr<Engine::Texture2D>& aTexture) {
    // The reference points into the map, so the assignment below fills the cache. If the shader is
    // not found the entry stays null and the next call tries again.
    auto& material = mByTexture[aTexture.get()];
    if (!material) {
        auto shader = Engine::Shader::Find("Sprites/Default");
        if (!shader) return nullptr;
        material = std::make_shared<Engine::Material>(shader);
        material->Name("Skeleton-" + aTexture->Name());
        material->SetTexture("_MainTex", aTexture);
        mOriginals.push_back(material);
    }
    return material;
}

Engine::Mesh* SkeletonAnimation::DrawnMesh() const { return mHasGeometry ? mMesh.get() : nullptr; }

const Engine::PropertySheet* SkeletonAnimation::DrawBlockSheet() const {
    return BlockSheet().Empty() ? nullptr : &BlockSheet();
}

// The camera plays no part in the geometry, so when several cameras draw the object the mesh is
// built once per change and reused.
void SkeletonAnimation::PrepareDraw(const Engine::Camera&) {
    if (mDirty) Rebuild();
    mDirty = false;
}

void SkeletonAnimation::Rebuild() {
    mVertices.clear();
    mUvs.clear();
    mColors.clear();
    // The inner lists are emptied but kept for their capacity. There may be more of them than
    // submeshes, and only the first mDrawMaterials.size() are used below.
    for (auto& list : mIndices) list.clear();
    mDrawMaterials.clear();
    mHasGeometry = false;
    if (!mSkeleton) return;
    const Engine::Color tint = mSkeleton->color;
    Engine::Material* last = nullptr;
    size_t batch = 0;
    float corners[8], uvs[8];
    for (const auto& slot : mSkeleton->SlotList()) {
        const auto& attachment = slot->Attachment();
        if (!attachment || !attachment->Texture()) continue;
        auto material = MaterialFor(attachment->Texture());
        if (!material) continue;
        // A new submesh starts whenever the material changes, even back to an earlier one, since
        // merging across the gap would break the draw order. Textures A, A, B, A give three
        // submeshes. The comparison uses the original material, not its override.
        if (material.get() != last || mDrawMaterials.empty()) {
            batch = mDrawMaterials.size();
            auto it = mOverrides.find(material);
            mDrawMaterials.push_back(it != mOverrides.end() ? it->second : material);
            if (mIndices.size() <= batch) mIndices.emplace_back();
            last = material.get();
        }
        attachment->ComputeCorners(*slot->Bone(), corners);
        attachment->ComputeUvs(uvs);
        const Engine::Color& sc = slot->color;
        const Engine::Color& ac = attachment->color;
        const Engine::Color color(tint.r * sc.r * ac.r, tint.g * sc.g * ac.g, tint.b * sc.b * ac.b,
                                  tint.a * sc.a * ac.a);
        const int base = static_cast<int>(mVertices.size());
        for (int i = 0; i < 4; ++i) {
            mVertices.emplace_back(corners[i * 2], corners[i * 2 + 1], 0.0f);
            mUvs.emplace_back(uvs[i * 2], uvs[i * 2 + 1]);
            mColors.push_back(color);
        }
        // Two triangles share the diagonal from bottom-left to top-right. The second quad has base
        // 4 and adds 4, 5, 6 and 4, 6, 7.
        for (int offset : {0, 1, 2, 0, 2, 3}) mIndices[batch].push_back(base + offset);
    }
    mMesh->Clear();
    // With nothing to draw mHasGeometry stays false, so DrawnMesh returns null.
    if (mDrawMaterials.empty()) return;
    mMesh->Vertices(mVertices);
    mMesh->Uv(mUvs);
    mMesh->Colors(mColors);
    mMesh->SubMeshCount(static_cast<int>(mDrawMaterials.size()));
    for (size_t i = 0; i < mDrawMaterials.size(); ++i) mMesh->SetTriangles(mIndices[i], static_cast<int>(i));
    mMesh->RecalculateBounds();
    // Submesh i draws with material i, so both must come from the same rebuild.
    SharedMaterials(mDrawMaterials);
    mHasGeometry = true;
}

void SkeletonAnimation::OnDestroyed() {
    if (mMesh) mMesh->Destroy();
    // Clearing the tracks ends the entries still playing, so OnEnd handlers hear of them.
    if (mState) mState->ClearTracks();
}

}  // namespace Skeleton
