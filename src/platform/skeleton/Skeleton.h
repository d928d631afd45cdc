#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Markers.h"
#include "base/Object.h"

namespace Skeleton {

class Attachment;
class Bone;
class SkeletonData;
class Skin;
class Slot;

/// A live pose made from a SkeletonData: bones, slots in draw order, the skin that supplies their
/// attachments, and a tint over everything. Main thread.
class Skeleton : public Engine::Object {
public:
    QV_NO_SCRIPT explicit Skeleton(std::shared_ptr<SkeletonData> aData);
    static std::shared_ptr<Skeleton> Create(const std::shared_ptr<SkeletonData>& aData);

    QV_PROPERTY std::shared_ptr<SkeletonData> Data() const { return mData; }
    QV_PROPERTY std::vector<std::shared_ptr<Bone>> Bones() const { return mBones; }
    /// In draw order, back to front.
    QV_PROPERTY std::vector<std::shared_ptr<Slot>> Slots() const { return mSlots; }
    /// The skin in use; null: only the default skin's attachments show.
    QV_PROPERTY std::shared_ptr<::Skeleton::Skin> Skin() const { return mSkin; }
    /// Changes the skin. Slots whose attachment came from the old skin take the new skin's attachment
    /// of that name; with no old skin, each slot takes its setup attachment from the new one.
    QV_PROPERTY void Skin(const std::shared_ptr<::Skeleton::Skin>& aSkin);
    /// False when the data has no skin of that name (the skin stays).
    bool SetSkinByName(const std::string& aName);

    /// The tint of every slot, default white.
    Engine::Color color = Engine::Color::White();
    /// Placement of the root in the drawing's space.
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;

    std::shared_ptr<Bone> FindBone(const std::string& aName) const;
    std::shared_ptr<Slot> FindSlot(const std::string& aName) const;
    /// The attachment of that name for the slot: from the skin, else from the default skin.
    std::shared_ptr<Attachment> GetAttachment(int aSlotIndex, const std::string& aName) const;
    /// Shows `aName` (empty: nothing) on the slot; false when no skin has such an attachment.
    bool SetAttachment(int aSlotIndex, const std::string& aName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    /// Each slot's setup colour and attachment.
    void SetSlotsToSetupPose();
    /// Derives every bone's world transform from the local poses, parents first.
    void UpdateWorldTransform();

    QV_NO_SCRIPT const std::vector<std::shared_ptr<Bone>>& BoneList() const { return mBones; }
    QV_NO_SCRIPT const std::vector<std::shared_ptr<Slot>>& SlotList() const { return mSlots; }

private:
    std::shared_ptr<SkeletonData> mData;
    std::vector<std::shared_ptr<Bone>> mBones;
    std::vector<std::shared_ptr<Slot>> mSlots;
    std::shared_ptr<::Skeleton::Skin> mSkin;
};

}  // namespace Skeleton
