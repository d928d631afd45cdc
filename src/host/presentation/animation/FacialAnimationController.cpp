/*
 * Groups envelopes into named clips and runs one clip at a time. Play selects a clip and counts a
 * play on each of its envelopes, Update then steps them, and Stop returns their shapes to weight
 * 0. All envelopes write to the one renderer given at construction.
 */
#include "host/presentation/animation/FacialAnimationController.h"

#include <algorithm>

namespace Quorvalin::Framework {

FacialAnimationController::FacialAnimationController(const std::shared_ptr<Engine::SkinnedMeshRenderer>& aRenderer)
    : mRenderer(aRenderer) {}

std::shared_ptr<FacialAnimation> FacialAnimationController::AddFacialAmination(
    const std::string& aClipName, int aBlendShapeIndex, float aStartTime, float aFadeinTime, float aFadeinStartWeight,
    float aPlayingTime, float aPlayingWeight, float aFadeoutTime, float aFadeoutEndWeight, int aShowCount,
    int aHideCount) {
    auto envelope = std::make_shared<FacialAnimation>(mRenderer, aBlendShapeIndex, aStartTime, aFadeinTime,
                                                      aFadeinStartWeight, aPlayingTime, aPlayingWeight, aFadeoutTime,
                                                      aFadeoutEndWeight, aShowCount, aHideCount);
    mAninations[aClipName].push_back(envelope);
    return envelope;
}

void FacialAnimationController::RemoveFacialAmination(const std::string& aClipName, int aBlendShapeIndex) {
    auto clip = mAninations.find(aClipName);
    if (clip == mAninations.end()) return;
    auto& list = clip->second;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& e) { return e && e->BlendShapeIndex() == aBlendShapeIndex; });
    if (it == list.end()) return;
    // This copy keeps the envelope alive past the erase, so that Stop can still reset its shape's
    // weight. Only the first envelope on that index is removed.
    const auto removed = *it;
    list.erase(it);
    removed->Stop();
}

void FacialAnimationController::Play(const std::string& aName) {
    // Playing the current clip again skips the reset, so its envelopes keep their time and only
    // count one more play. After an unknown name the list is null, so the same name is looked up
    // afresh and finds a clip added since.
    if (mCurrentClipName != aName || !mCurrentAnimations) {
        // Has to run before the new name is stored, because Stop clears both the name and the
        // list.
        Stop();
        mCurrentClipName = aName;
        auto clip = mAninations.find(aName);
        // Points at the clip's own list, so envelopes added to or removed from the playing clip
        // count from the next Update.
        mCurrentAnimations = clip == mAninations.end() ? nullptr : &clip->second;
        if (!mCurrentAnimations) return;
    }
    for (const auto& e : *mCurrentAnimations) e->Play();
}

void FacialAnimationController::Stop() {
    if (mCurrentAnimations)
        for (const auto& e : *mCurrentAnimations) e->Stop();
    mCurrentAnimations = nullptr;
    mCurrentClipName.reset();
}

void FacialAnimationController::Update(float aDelta) {
    if (!mCurrentAnimations) return;
    for (const auto& e : *mCurrentAnimations) e->Update(aDelta);
}

}  // namespace Quorvalin::Framework
