/*
 * Projects world positions to the screen through the stage camera, with the widget overload going
 * by way of its scene object.
 */
#include "host/ui/gui/Utils.h"

#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/display/Stage.h"

namespace Quorvalin::Framework::Gui {

Engine::Vector2 Utils::GetScreenPos(Engine::SceneObject& aObject) {
    const auto camera = Toolkit::Stage::Instance().StageCamera();
    // Without a camera the result equals that of an object in the bottom left corner, so callers
    // cannot tell the two apart.
    if (!camera) return Engine::Vector2(0, 0);
    const Engine::Vector3 p = camera->WorldToScreenPoint(aObject.GetTransform().Position());
    return Engine::Vector2(p.x, p.y);
}

Engine::Vector2 Utils::GetScreenPos(Toolkit::GObject& aObject) {
    // A display object without a scene object gives (0, 0) too.
    const auto object = aObject.DisplayObject()->GameObject();
    return object ? GetScreenPos(*object) : Engine::Vector2(0, 0);
}

}  // namespace Quorvalin::Framework::Gui
