#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/BoneData.h"
#include "platform/skeleton/SlotData.h"

namespace Skeleton {

class Animation;
class Skin;

/// Everything a skeleton is made from: bones, slots, skins with their attachments, animations.
/// Read from the skeleton JSON (docs/formats/skeleton.md); immutable afterwards and shared by every
/// skeleton made from it.
class SkeletonData : public Engine::Object {
public:
    /// The skeleton described by `aJson`, its attachments drawing from `aTextures` by texture name.
    /// Throws an error that begins with "skeleton " + `aName` when the text is no skeleton, a
    /// reference names no bone, slot, texture or event, or a texture is missing.
    static std::shared_ptr<SkeletonData> Parse(
        const std::string& aJson, const std::string& aName,
        const std::map<std::string, std::shared_ptr<Engine::Texture2D>>& aTextures);
    /// The texture names that `aJson` asks for, in file order; throws as Parse does.
    static std::vector<std::string> TextureNames(const std::string& aJson, const std::string& aName);

    QV_PROPERTY std::string Name() const { return mName; }
    QV_PROPERTY std::vector<BoneData> Bones() const { return mBones; }
    QV_PROPERTY std::vector<SlotData> Slots() const { return mSlots; }
    QV_PROPERTY std::vector<std::shared_ptr<Skin>> Skins() const { return mSkins; }
    /// The skin named "default"; null when there is none.
    QV_PROPERTY std::shared_ptr<Skin> DefaultSkin() const { return mDefaultSkin; }
    QV_PROPERTY std::vector<std::shared_ptr<Animation>> Animations() const { return mAnimations; }

    /// Null when there is none of that name (exact, case-sensitive), or the name is empty.
    std::shared_ptr<Animation> FindAnimation(const std::string& aName) const;
    std::shared_ptr<Skin> FindSkin(const std::string& aName) const;
    /// -1 when there is none.
    int FindBoneIndex(const std::string& aName) const;
    int FindSlotIndex(const std::string& aName) const;

    QV_NO_SCRIPT const std::vector<BoneData>& BoneList() const { return mBones; }
    QV_NO_SCRIPT const std::vector<SlotData>& SlotList() const { return mSlots; }

    /// Use Parse.
    QV_NO_SCRIPT SkeletonData() = default;

private:
    std::string mName;
    std::vector<BoneData> mBones;
    std::vector<SlotData> mSlots;
    std::vector<std::shared_ptr<Skin>> mSkins;
    std::shared_ptr<Skin> mDefaultSkin;
    std::vector<std::shared_ptr<Animation>> mAnimations;
};

}  // namespace Skeleton
