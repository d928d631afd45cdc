/*
 * Finds the camera behind the current or the press raycast by locking its weak raycaster pointer,
 * giving null once that raycaster is gone.
 */
#include "platform/engine/input/pointer/PointerEventData.h"

#include "platform/engine/input/pointer/BaseRaycaster.h"

namespace Engine {

Camera* PointerEventData::EnterEventCamera() const {
    auto module = pointerCurrentRaycast.module.lock();
    return module ? module->EventCamera() : nullptr;
}

Camera* PointerEventData::PressEventCamera() const {
    auto module = pointerPressRaycast.module.lock();
    return module ? module->EventCamera() : nullptr;
}

}  // namespace Engine
