/*
 * Ties a copy of a slot's setup data to its shared bone and holds what can change while the
 * skeleton lives: the attachment and the colour.
 */
#pragma once

#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "platform/skeleton/SlotData.h"

namespace Skeleton {

class Attachment;
class Bone;

/// One slot of a live skeleton: the attachment it shows on its bone and its tint. Main thread.
class Slot : public Engine::Object {
public:
    QV_NO_SCRIPT Slot(const SlotData& aData, int aIndex, std::shared_ptr<Bone> aBone)
        : mData(aData), mIndex(aIndex), mBone(std::move(aBone)) {}

    QV_PROPERTY std::string Name() const { return mData.name; }
    QV_PROPERTY int Index() const { return mIndex; }
    QV_PROPERTY SlotData Data() const { return mData; }
    QV_NO_SCRIPT const SlotData& Setup() const { return mData; }
    // The leading :: is needed because the methods Bone and Attachment hide the classes of the
    // same names inside this one.
    QV_PROPERTY std::shared_ptr<::Skeleton::Bone> Bone() const { return mBone; }
    /// Null shows nothing.
    QV_PROPERTY std::shared_ptr<::Skeleton::Attachment> Attachment() const { return mAttachment; }
    QV_PROPERTY void Attachment(const std::shared_ptr<::Skeleton::Attachment>& aAttachment) {
        mAttachment = aAttachment;
    }

    // Starts white, not at the setup colour; the constructor copies neither the colour nor the
    // attachment name from the setup data into the live state.
    Engine::Color color = Engine::Color::White();

private:
    SlotData mData;
    int mIndex;
    std::shared_ptr<::Skeleton::Bone> mBone;
    std::shared_ptr<::Skeleton::Attachment> mAttachment;
};

}  // namespace Skeleton
