#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Vector2.h"
#include "base/Vector3.h"

namespace Toolkit {

class GTweener;

/// Starts tweens; they step once a frame with the stage, in game time.
class GTween {
public:
    static std::shared_ptr<GTweener> To(float aStart, float aEnd, float aDuration);
    static std::shared_ptr<GTweener> To(const Engine::Vector2& aStart, const Engine::Vector2& aEnd, float aDuration);
    static std::shared_ptr<GTweener> To(const Engine::Vector3& aStart, const Engine::Vector3& aEnd, float aDuration);
    /// Kills every tween of `aTarget`; with `aComplete`, at their end values.
    static void Kill(const std::shared_ptr<Engine::Object>& aTarget, bool aComplete = false);
    /// Kills every tween at once, without completion.
    static void Clear();
    /// Number of tweens running.
    static int Running();
};

}  // namespace Toolkit
