#pragma once

#include <memory>

#include "platform/engine/canvas/controls/Selectable.h"
#include "platform/engine/input/pointer/EventBehaviour.h"

namespace Quorvalin::Tools {

/// Lets the pointer drag its object around the screen. While a drag lasts the control on the same
/// object is switched off, so that releasing the drag is not taken as a click. Main thread only.
class Draggable : public Engine::EventBehaviour {
public:
    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnBeginDrag(Engine::PointerEventData& aData) override;
    /// Moves the object to the pointer, kept inside the screen (pixels), z = 0.
    void OnDrag(Engine::PointerEventData& aData) override;
    void OnEndDrag(Engine::PointerEventData& aData) override;

protected:
    void OnFirstFrame() override;

private:
    std::weak_ptr<Engine::Selectable> mControl;
};

}  // namespace Quorvalin::Tools
