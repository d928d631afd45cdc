#pragma once

#include <memory>

#include "base/Markers.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/scene/SceneObject.h"

namespace Engine {

class BaseRaycaster;

/// One object under a pointer, as a raycaster found it. Copied by value.
struct RaycastResult {
    /// The object hit; null for no hit.
    std::shared_ptr<SceneObject> gameObject;
    /// The raycaster that found it.
    QV_NO_SCRIPT std::weak_ptr<BaseRaycaster> module;
    /// World distance from the camera (0 for an overlay canvas).
    float distance = 0;
    /// Place in the raycaster's list.
    int index = 0;
    /// Drawing depth within a canvas: later drawn is deeper and wins.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    /// The pointer's position in screen pixels.
    Vector2 screenPosition{0, 0};

    bool IsValid() const { return gameObject != nullptr && !module.expired(); }
};

}  // namespace Engine
