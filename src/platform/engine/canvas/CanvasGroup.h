#pragma once

#include "platform/engine/scene/Component.h"

namespace Engine {

class SceneObject;

/// Fades, disables or lets the pointer through a whole branch of a canvas. Groups below multiply
/// their alpha and combine their flags with those above, unless IgnoreParentGroups. Main thread only.
class CanvasGroup : public Component {
public:
    /// 0 to 1, default 1: multiplies the alpha of every graphic below.
    QV_PROPERTY float Alpha() const { return mAlpha; }
    QV_PROPERTY void Alpha(float aValue);  // NaN is ignored
    /// Default true; false makes every control below not interactable.
    QV_PROPERTY bool Interactable() const { return mInteractable; }
    QV_PROPERTY void Interactable(bool aValue) { mInteractable = aValue; }
    /// Default true; false lets the pointer pass through the graphics below.
    QV_PROPERTY bool BlocksRaycasts() const { return mBlocksRaycasts; }
    QV_PROPERTY void BlocksRaycasts(bool aValue) { mBlocksRaycasts = aValue; }
    /// Default false.
    QV_PROPERTY bool IgnoreParentGroups() const { return mIgnoreParentGroups; }
    QV_PROPERTY void IgnoreParentGroups(bool aValue) { mIgnoreParentGroups = aValue; }

    /// Whether the groups at and above `aObject` let its controls be used.
    static bool AllowsInteraction(const SceneObject& aObject);

private:
    float mAlpha = 1;
    bool mInteractable = true;
    bool mBlocksRaycasts = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace Engine
