/*
 * Moves the owning object with the pointer and keeps the Selectable on it disabled from the start
 * of a drag to its end. The Selectable is looked up on the first frame and held weakly, so the
 * drag also works when there is none or it has gone.
 */
#include "host/devtools/console/Draggable.h"

#include <algorithm>

#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/controls/Selectable.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Tools {

using Engine::EventTriggerType;

uint32_t Draggable::HandledEvents() const {
    return Engine::EventBit(EventTriggerType::InitializePotentialDrag) | Engine::EventBit(EventTriggerType::BeginDrag) |
           Engine::EventBit(EventTriggerType::Drag) | Engine::EventBit(EventTriggerType::EndDrag);
}

void Draggable::OnFirstFrame() { mControl = Owner()->Get<Engine::Selectable>(); }

void Draggable::OnBeginDrag(Engine::PointerEventData&) {
    if (auto control = mControl.lock()) control->Enabled(false);
}

void Draggable::OnDrag(Engine::PointerEventData& aData) {
    const float x = std::clamp(aData.position.x, 0.0f, static_cast<float>(Engine::GraphicsDevice::Width()));
    const float y = std::clamp(aData.position.y, 0.0f, static_cast<float>(Engine::GraphicsDevice::Height()));
    Engine::Transform& transform = Owner()->GetTransform();
    // Under a canvas the rectangle places the object: move its anchored position by as much as the
    // object must move on the screen (an overlay canvas measures in pixels).
    if (auto rect = Owner()->Get<Engine::RectTransform>()) {
        // Read before the two writes below, since the distance must be measured from the old
        // place.
        const Engine::Vector3 now = transform.Position();
        // Turns screen pixels into anchored units: at a scale of 2, a pointer 100 pixels to the
        // right moves the anchored position by 50. A scale of 0 counts as 1, which keeps the
        // division valid.
        const float scale = transform.LossyScale().x != 0 ? transform.LossyScale().x : 1;
        const Engine::Vector2 anchored = rect->AnchoredPosition();
        rect->AnchoredPosition(Engine::Vector2(anchored.x + (x - now.x) / scale, anchored.y + (y - now.y) / scale));
    }
    transform.Position(Engine::Vector3(x, y, 0));
}

void Draggable::OnEndDrag(Engine::PointerEventData&) {
    if (auto control = mControl.lock()) control->Enabled(true);
}

}  // namespace Quorvalin::Tools
