#pragma once

#include "base/Event.h"
#include "platform/engine/canvas/controls/Selectable.h"

namespace Engine {

/// A control that raises OnClick when clicked with the primary button or a finger, or submitted
/// (Return while selected). Main thread only.
class Button : public Selectable {
public:
    /// Raised on each click or submit of an interactable button.
    Event<> OnClick;

    /// Clicks the button as the pointer would.
    void Press();

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerClick(PointerEventData& aData) override;
    /// Press, then the pressed tint for the fade duration.
    void OnSubmit(PointerEventData& aData) override;

protected:
    void OnDestroyed() override { OnClick.Clear(); }

private:
    /// Back to the current state's tint once the pressed one has shown for `aSeconds` of real time
    /// (so also while the game's time stands still).
    Routine FadeBack(float aSeconds);
};

}  // namespace Engine
