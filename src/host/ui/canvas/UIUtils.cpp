/*
 * Starts clips and animator states from their beginning and gives a transform a known local pose.
 * The animation helpers accept a null player and then do nothing, returning 0 where they return a
 * length.
 */
#include "host/ui/canvas/UIUtils.h"

#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Framework::UI {

std::vector<Engine::RaycastResult> UIUtils::RaycastResultArr;

float UIUtils::TryPlayAnim(Engine::ClipPlayer* aAnim, const std::string& aName, float aSpeed) {
    if (!aAnim) return 0;
    const auto state = aAnim->GetState(aName);
    if (!state) return 0;
    // Rewound before playing, so a clip that was stopped halfway starts over.
    state->NormalizedTime(0);
    state->Speed(aSpeed);
    aAnim->Play(aName);
    return state->Length();
}

void UIUtils::SetAnimSpeed(Engine::ClipPlayer* aAnim, const std::string& aName, float aSpeed) {
    if (!aAnim) return;
    // Changes the speed without starting or rewinding the clip; an unknown name is ignored.
    if (const auto state = aAnim->GetState(aName)) state->Speed(aSpeed);
}

float UIUtils::TryPlayAnim(Engine::Animator* aAnim, const std::string& aName) {
    if (!aAnim) return 0;
    aAnim->Play(aName, 0, 0);
    return aAnim->GetCurrentAnimatorStateInfo(0).Length;
}

void UIUtils::ResetTransform(Engine::Transform& aObj, Engine::Transform* aParent, float aScale, float aPosX,
                             float aPosY, float aPosZ, float aRotX, float aRotY, float aRotZ) {
    aObj.Owner()->SetActive(true);
    aObj.SetParent(aParent, false);
    // A scale of 0 gives (1, 1, 1), while 0.5 gives (0.5, 0.5, 0.5). The local values are written
    // after the parent is set and count relative to it.
    const float s = aScale == 0 ? 1 : aScale;
    aObj.LocalScale(Engine::Vector3(s, s, s));
    aObj.LocalPosition(Engine::Vector3(aPosX, aPosY, aPosZ));
    aObj.LocalEulerAngles(Engine::Vector3(aRotX, aRotY, aRotZ));
}

}  // namespace Quorvalin::Framework::UI
