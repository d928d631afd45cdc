#pragma once

#include <memory>

#include "base/Event.h"
#include "platform/engine/input/pointer/EventTrigger.h"
#include "platform/engine/input/pointer/PointerEventData.h"

/// Forwards the pointer events of a scene object to the scripts, after the event trigger's own
/// entries. Every button is forwarded.
class QZEventListener : public Engine::EventTrigger {
public:
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointClick;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onBeginDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onEndDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointDown;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointUp;

    /// The listener on `go`, added when there is none.
    static std::shared_ptr<QZEventListener> Add(Engine::SceneObject& go);

    void OnPointerDown(Engine::PointerEventData& aData) override;
    void OnPointerUp(Engine::PointerEventData& aData) override;
    void OnPointerClick(Engine::PointerEventData& aData) override;
    void OnBeginDrag(Engine::PointerEventData& aData) override;
    void OnDrag(Engine::PointerEventData& aData) override;
    void OnEndDrag(Engine::PointerEventData& aData) override;

private:
    static std::shared_ptr<Engine::PointerEventData> Share(Engine::PointerEventData& aData);
};
