#pragma once

#include "base/Vector2.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/toolkit/widget/GObject.h"

namespace Quorvalin::Framework::Gui {

/// Screen positions of scene objects and widgets.
class Utils {
public:
    /// The object's world position projected by the stage camera, in screen pixels from the
    /// bottom left; (0, 0) without a stage camera.
    static Engine::Vector2 GetScreenPos(Engine::SceneObject& aObject);
    /// The same for the scene object behind the widget's display object.
    static Engine::Vector2 GetScreenPos(Toolkit::GObject& aObject);
};

}  // namespace Quorvalin::Framework::Gui
