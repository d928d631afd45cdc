#include "platform/skeleton/Animation.h"

#include <algorithm>

#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/Slot.h"

namespace Skeleton {

Animation::Animation(std::string aName, std::vector<Timeline> aTimelines, std::vector<SkeletonEvent> aEvents)
    : mName(std::move(aName)), mTimelines(std::move(aTimelines)), mEvents(std::move(aEvents)) {
    std::stable_sort(mEvents.begin(), mEvents.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
    for (const auto& timeline : mTimelines)
        if (!timeline.times.empty()) mDuration = std::max(mDuration, timeline.times.back());
    if (!mEvents.empty()) mDuration = std::max(mDuration, mEvents.back().time);
}

void Animation::Apply(Skeleton& aSkeleton, float aTime, float aAlpha) const {
    const auto& bones = aSkeleton.Bones();
    const auto& slots = aSkeleton.Slots();
    for (const auto& timeline : mTimelines) {
        if (timeline.times.empty()) continue;
        if (timeline.kind == TimelineKind::Attachment || timeline.kind == TimelineKind::Color) {
            if (timeline.target >= static_cast<int>(slots.size())) continue;
            Slot& slot = *slots[timeline.target];
            if (timeline.kind == TimelineKind::Color) {
                const auto v = timeline.ValueAt(aTime);
                slot.color.r += (v[0] - slot.color.r) * aAlpha;
                slot.color.g += (v[1] - slot.color.g) * aAlpha;
                slot.color.b += (v[2] - slot.color.b) * aAlpha;
                slot.color.a += (v[3] - slot.color.a) * aAlpha;
            } else if (aAlpha >= 0.5f) {
                const int key = std::max(0, timeline.KeyAt(aTime));
                aSkeleton.SetAttachment(slot.Index(), timeline.names[key]);
            }
            continue;
        }
        if (timeline.target >= static_cast<int>(bones.size())) continue;
        Bone& bone = *bones[timeline.target];
        const BoneData& setup = bone.Setup();
        const auto v = timeline.ValueAt(aTime);
        switch (timeline.kind) {
            case TimelineKind::Rotate:
                bone.rotation += (setup.rotation + v[0] - bone.rotation) * aAlpha;
                break;
            case TimelineKind::Translate:
                bone.x += (setup.x + v[0] - bone.x) * aAlpha;
                bone.y += (setup.y + v[1] - bone.y) * aAlpha;
                break;
            case TimelineKind::Scale:
                bone.scaleX += (setup.scaleX * v[0] - bone.scaleX) * aAlpha;
                bone.scaleY += (setup.scaleY * v[1] - bone.scaleY) * aAlpha;
                break;
            default:
                break;
        }
    }
}

void Animation::CollectEvents(float aFrom, float aTo, std::vector<SkeletonEvent>& aOut) const {
    for (const auto& event : mEvents)
        if ((event.time >= aFrom && event.time < aTo) ||
            (aTo >= mDuration && event.time == mDuration && aFrom <= event.time))
            aOut.push_back(event);
}

}  // namespace Skeleton
