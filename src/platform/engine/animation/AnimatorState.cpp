#include "platform/engine/animation/AnimatorState.h"

namespace Engine {

AnimatorState::AnimatorState(std::string aName) : mName(std::move(aName)) {}

float AnimatorState::Length() const {
    const float length = mMotion ? mMotion->Length() : 0;
    return length > 0 ? length : 1;
}

}  // namespace Engine
