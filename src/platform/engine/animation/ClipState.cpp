#include "platform/engine/animation/ClipState.h"

namespace Engine {

ClipState::ClipState(std::string aName, std::shared_ptr<AnimationClip> aClip)
    : mName(std::move(aName)), mClip(std::move(aClip)), mWrapMode(mClip ? mClip->WrapMode() : ClipWrapMode::Once) {}

float ClipState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? mTime / length : 0;
}

void ClipState::NormalizedTime(float aValue) { mTime = aValue * Length(); }

}  // namespace Engine
