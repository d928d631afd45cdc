/*
 * Clamps a group's alpha and decides, walking from an object up through its parents, whether
 * controls may be used.
 */
#include "platform/engine/canvas/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/SceneObject.h"

namespace Engine {

void CanvasGroup::Alpha(float aValue) {
    if (!std::isnan(aValue)) mAlpha = std::clamp(aValue, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& aObject) {
    for (const SceneObject* o = &aObject; o; o = o->Parent()) {
        for (const auto& group : o->GetAll<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) continue;
            // Tested before IgnoreParentGroups, so a non-interactable group refuses even when it
            // ignores its parents.
            if (!group->Interactable()) return false;
            if (group->IgnoreParentGroups()) return true;
        }
    }
    return true;
}

}  // namespace Engine
