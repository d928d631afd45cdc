#pragma once

#include <string>
#include <vector>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/input/pointer/RaycastResult.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::UI {

/// Helpers of template-driven screens: playing a clip or an animator state, resetting a transform.
class UIUtils {
public:
    QV_NO_SCRIPT static std::vector<Engine::RaycastResult> RaycastResultArr;

    /// Plays clip `aName` from its start at `aSpeed`, stopping the others; its length in seconds,
    /// or 0 when there is no player or no such clip.
    static float TryPlayAnim(Engine::ClipPlayer* aAnim, const std::string& aName, float aSpeed);
    static void SetAnimSpeed(Engine::ClipPlayer* aAnim, const std::string& aName, float aSpeed);
    /// Plays state `aName` on layer 0 from its start; the length of layer 0's current state.
    static float TryPlayAnim(Engine::Animator* aAnim, const std::string& aName);
    /// Activates `aObj`, puts it under `aParent` with local scale `aScale` (0 means 1), position and
    /// Euler angles in degrees.
    static void ResetTransform(Engine::Transform& aObj, Engine::Transform* aParent, float aScale, float aPosX,
                               float aPosY, float aPosZ, float aRotX, float aRotY, float aRotZ);
};

}  // namespace Quorvalin::Framework::UI
