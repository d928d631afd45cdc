/*
 * Stores and looks up attachments in one map keyed by slot index and name; setting a pair again
 * replaces the attachment it held.
 */
#include "platform/skeleton/Skin.h"

#include "platform/skeleton/Attachment.h"

namespace Skeleton {

std::shared_ptr<Attachment> Skin::GetAttachment(int aSlotIndex, const std::string& aName) const {
    auto it = mAttachments.find({aSlotIndex, aName});
    return it == mAttachments.end() ? nullptr : it->second;
}

void Skin::SetAttachment(int aSlotIndex, const std::string& aName, std::shared_ptr<Attachment> aAttachment) {
    mAttachments[{aSlotIndex, aName}] = std::move(aAttachment);
}

}  // namespace Skeleton
