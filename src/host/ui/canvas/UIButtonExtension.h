#pragma once

#include <string>

#include "base/Event.h"
#include "base/Vector2.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Selectable.h"
#include "platform/engine/routine/Routine.h"

namespace Quorvalin::Framework::UI {

/// A selectable control with click, long-press, down, up, enter and exit events. A press held
/// longer than OnLongDownWaitTime seconds of game time raises onLongDown (again every as long
/// with OnLongDownContinue). Placed on templates.
class UIButtonExtension : public Engine::Selectable {
public:
    using ButtonClickedEvent = Engine::Event<>;

    /// Stored in templates as "onClick", "onLongDown", "onDown", "onUp", "onEnter" and "onExit".
    ButtonClickedEvent mClickEvt, mLongDownEvt, mDownEvt, mUpEvt, mEnterEvt, mExitEvt;
    /// The six events by the names that scripts and templates use; each is the field above.
    QV_PROPERTY ButtonClickedEvent& onClick() { return mClickEvt; }
    QV_PROPERTY ButtonClickedEvent& onLongDown() { return mLongDownEvt; }
    QV_PROPERTY ButtonClickedEvent& onDown() { return mDownEvt; }
    QV_PROPERTY ButtonClickedEvent& onUp() { return mUpEvt; }
    QV_PROPERTY ButtonClickedEvent& onEnter() { return mEnterEvt; }
    QV_PROPERTY ButtonClickedEvent& onExit() { return mExitEvt; }
    float OnLongDownWaitTime = 1.5f;
    bool OnLongDownContinue = false;

    /// The label: the text of the child "Text", else of the first child; empty when none.
    QV_PROPERTY std::string text() const;
    QV_PROPERTY void text(const std::string& aText);
    QV_PROPERTY bool isDown() const { return isPointerDown; }
    QV_PROPERTY bool isEnter() const { return isPointerInside; }
    /// Where the current press began; (0, 0) while not pressed.
    QV_PROPERTY Engine::Vector2 PressPosition() const { return isPointerDown ? mPressPosition : Engine::Vector2(0, 0); }

    void Press();
    void Down();
    void Up();
    void Enter();
    void Exit();
    void LongDown();

    QV_NO_SCRIPT uint32_t HandledEvents() const override;
    void OnPointerDown(Engine::PointerEventData& aData) override;
    void OnPointerUp(Engine::PointerEventData& aData) override;
    void OnPointerEnter(Engine::PointerEventData& aData) override;
    void OnPointerExit(Engine::PointerEventData& aData) override;
    void OnPointerClick(Engine::PointerEventData& aData) override;
    void OnSubmit(Engine::PointerEventData& aData) override;

protected:
    void OnDisabled() override;

private:
    Engine::Routine LongPress();
    Engine::Routine AfterSubmit(float aFade);
    Engine::Text* Label() const;
    bool Active() const { return IsActiveAndEnabled(); }

    bool isPointerDown = false;
    bool isPointerInside = false;
    float downTime = 0;
    Engine::Vector2 mPressPosition{0, 0};
};

}  // namespace Quorvalin::Framework::UI
