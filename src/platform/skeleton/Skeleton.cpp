/*
 * Builds a live pose from shared data and keeps its slots' attachments in step with the chosen
 * skin. Slots store the resolved attachment, not a name, so each change of skin or pose looks
 * names up again, in the chosen skin first and then in the default one. Changes to local poses or
 * to the placement reach the world transforms only through UpdateWorldTransform.
 */
#include "platform/skeleton/Skeleton.h"

#include "base/Error.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/Slot.h"

namespace Skeleton {

// Bones come first because each slot is given a pointer to its bone. The data is dereferenced at
// once and must not be null; Create checks that for its callers.
Skeleton::Skeleton(std::shared_ptr<SkeletonData> aData) : mData(std::move(aData)) {
    const auto& bones = mData->BoneList();
    for (size_t i = 0; i < bones.size(); ++i) mBones.push_back(std::make_shared<Bone>(bones[i], static_cast<int>(i)));
    const auto& slots = mData->SlotList();
    for (size_t i = 0; i < slots.size(); ++i)
        mSlots.push_back(std::make_shared<Slot>(slots[i], static_cast<int>(i), mBones[slots[i].bone]));
    SetToSetupPose();
    UpdateWorldTransform();
}

std::shared_ptr<Skeleton> Skeleton::Create(const std::shared_ptr<SkeletonData>& aData) {
    if (!aData) throw Engine::Error("a skeleton needs its data");
    return std::make_shared<Skeleton>(aData);
}

// A null skin only changes later lookups; the slots keep what they show until something sets them
// again.
void Skeleton::Skin(const std::shared_ptr<::Skeleton::Skin>& aSkin) {
    if (aSkin == mSkin) return;
    if (aSkin) {
        for (const auto& slot : mSlots) {
            if (mSkin) {
                // The name is taken from what the slot shows now, whichever skin supplied it. A
                // slot showing nothing stays empty, and one whose name the new skin lacks keeps
                // its old attachment.
                auto current = slot->Attachment();
                if (!current) continue;
                if (auto replacement = aSkin->GetAttachment(slot->Index(), current->Name()))
                    slot->Attachment(replacement);
            } else if (!slot->Setup().attachment.empty()) {
                if (auto attachment = aSkin->GetAttachment(slot->Index(), slot->Setup().attachment))
                    slot->Attachment(attachment);
            }
        }
    }
    mSkin = aSkin;
}

bool Skeleton::SetSkinByName(const std::string& aName) {
    auto skin = mData->FindSkin(aName);
    if (!skin) return false;
    Skin(skin);
    return true;
}

std::shared_ptr<Bone> Skeleton::FindBone(const std::string& aName) const {
    const int index = mData->FindBoneIndex(aName);
    return index < 0 ? nullptr : mBones[index];
}

std::shared_ptr<Slot> Skeleton::FindSlot(const std::string& aName) const {
    const int index = mData->FindSlotIndex(aName);
    return index < 0 ? nullptr : mSlots[index];
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int aSlotIndex, const std::string& aName) const {
    if (aName.empty()) return nullptr;
    if (mSkin)
        if (auto attachment = mSkin->GetAttachment(aSlotIndex, aName)) return attachment;
    if (auto skin = mData->DefaultSkin()) return skin->GetAttachment(aSlotIndex, aName);
    return nullptr;
}

bool Skeleton::SetAttachment(int aSlotIndex, const std::string& aName) {
    if (aSlotIndex < 0 || aSlotIndex >= static_cast<int>(mSlots.size())) return false;
    // Handled before the lookup, because GetAttachment returns null for an empty name and that
    // would count as a failure here.
    if (aName.empty()) {
        mSlots[aSlotIndex]->Attachment(nullptr);
        return true;
    }
    auto attachment = GetAttachment(aSlotIndex, aName);
    if (!attachment) return false;
    mSlots[aSlotIndex]->Attachment(attachment);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (const auto& bone : mBones) bone->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (const auto& slot : mSlots) {
        slot->color = slot->Setup().color;
        // A setup name that is empty or found in neither skin clears the slot, whereas
        // SetAttachment would leave the old attachment in place.
        slot->Attachment(GetAttachment(slot->Index(), slot->Setup().attachment));
    }
}

// One pass is enough because a parent precedes its children in the list. The skeleton's own
// placement enters only at a bone without a parent: with scaleX -1 and x 10, a root at x = 2 lands
// at 8.
void Skeleton::UpdateWorldTransform() {
    for (const auto& bone : mBones) {
        const int parent = bone->Setup().parent;
        bone->UpdateWorld(parent >= 0 ? mBones[parent].get() : nullptr, scaleX, 0, 0, scaleY, x, y);
    }
}

}  // namespace Skeleton
