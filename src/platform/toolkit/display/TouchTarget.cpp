/*
 * Turns the pointer system's press, release and click into a widget's touch begin, touch end and
 * click events, with the position converted to stage coordinates. HandledEvents reports which
 * events the widget takes at the moment, and the three handlers do nothing once the widget has
 * cleared itself as target.
 */
#include "platform/toolkit/display/TouchTarget.h"

#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GObject.h"

namespace Toolkit {
namespace {

// The stage's coordinates have y down from the top of the screen.
Engine::Vector2 StagePoint(const Engine::Vector2& aScreen) {
    // On a screen 1080 pixels high, a pointer at y 1000 becomes y 80; x stays as it is.
    return Engine::Vector2(aScreen.x, Stage::Instance().Size().y - aScreen.y);
}

int ButtonOf(const Engine::PointerEventData& aData) { return static_cast<int>(aData.button); }

}  // namespace

uint32_t TouchTarget::HandledEvents() const {
    if (!mTarget || mTarget->IsDisposed() || !mTarget->Touchable()) return 0;
    // One listener on any of the three is enough to take all three events.
    if (mTarget->onClick->IsEmpty() && mTarget->onTouchBegin->IsEmpty() && mTarget->onTouchEnd->IsEmpty()) return 0;
    return Engine::EventBit(Engine::EventTriggerType::PointerDown) |
           Engine::EventBit(Engine::EventTriggerType::PointerUp) |
           Engine::EventBit(Engine::EventTriggerType::PointerClick);
}

void TouchTarget::OnPointerDown(Engine::PointerEventData& aData) {
    if (mTarget) mTarget->Raise(*mTarget->onTouchBegin, StagePoint(aData.position), ButtonOf(aData));
}

void TouchTarget::OnPointerUp(Engine::PointerEventData& aData) {
    if (mTarget) mTarget->Raise(*mTarget->onTouchEnd, StagePoint(aData.position), ButtonOf(aData));
}

void TouchTarget::OnPointerClick(Engine::PointerEventData& aData) {
    if (mTarget) mTarget->Raise(*mTarget->onClick, StagePoint(aData.position), ButtonOf(aData));
}

}  // namespace Toolkit
