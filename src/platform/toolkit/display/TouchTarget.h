#pragma once

#include <cstdint>

#include "platform/engine/input/pointer/EventBehaviour.h"

namespace Toolkit {

class GObject;

/// Takes the pointer system's press, release and click on a widget's scene object and raises the
/// widget's touch events. It takes them only while the widget listens to one of them, so that
/// they reach the nearest listening widget above otherwise.
class TouchTarget : public Engine::EventBehaviour {
public:
    /// The widget; it sets this, and clears it when it goes.
    QV_NO_SCRIPT void Target(GObject* aTarget) { mTarget = aTarget; }

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerDown(Engine::PointerEventData& aData) override;
    void OnPointerUp(Engine::PointerEventData& aData) override;
    void OnPointerClick(Engine::PointerEventData& aData) override;

private:
    GObject* mTarget = nullptr;
};

}  // namespace Toolkit
