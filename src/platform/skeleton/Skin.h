#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Skeleton {

class Attachment;

/// A named set of attachments, each under a slot and an attachment name. Immutable once read.
class Skin : public Engine::Object {
public:
    QV_NO_SCRIPT explicit Skin(std::string aName) : mName(std::move(aName)) {}

    QV_PROPERTY std::string Name() const { return mName; }
    /// The attachment under `aSlotIndex` and `aName`; null when the skin has none.
    std::shared_ptr<Attachment> GetAttachment(int aSlotIndex, const std::string& aName) const;
    /// The number of attachments.
    QV_PROPERTY int AttachmentCount() const { return static_cast<int>(mAttachments.size()); }

    /// Every attachment, by slot index and name.
    QV_NO_SCRIPT const std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>>& Attachments() const {
        return mAttachments;
    }
    QV_NO_SCRIPT void SetAttachment(int aSlotIndex, const std::string& aName, std::shared_ptr<Attachment> aAttachment);

private:
    std::string mName;
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>> mAttachments;
};

}  // namespace Skeleton
