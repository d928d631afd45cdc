#pragma once

#include <memory>

#include "base/Event.h"
#include "platform/engine/input/pointer/EventTrigger.h"
#include "platform/engine/input/pointer/PointerEventData.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::SlgTerrain {

/// Hands the pointer events on a map object (click, down, up, begin drag, drag, end drag) to script
/// callbacks, after the event trigger's own entries. Main thread only.
class MapObjectEventListener : public Engine::EventTrigger {
public:
    /// The listener on `go`, added when missing.
    static std::shared_ptr<MapObjectEventListener> Add(Engine::SceneObject& go);

    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointClick;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onBeginDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onEndDrag;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointDown;
    Engine::Event<std::shared_ptr<Engine::PointerEventData>> onPointUp;

    QV_NO_SCRIPT void OnPointerClick(Engine::PointerEventData& aData) override;
    QV_NO_SCRIPT void OnBeginDrag(Engine::PointerEventData& aData) override;
    QV_NO_SCRIPT void OnDrag(Engine::PointerEventData& aData) override;
    QV_NO_SCRIPT void OnEndDrag(Engine::PointerEventData& aData) override;
    QV_NO_SCRIPT void OnPointerDown(Engine::PointerEventData& aData) override;
    QV_NO_SCRIPT void OnPointerUp(Engine::PointerEventData& aData) override;

protected:
    static std::shared_ptr<Engine::PointerEventData> Shared(Engine::PointerEventData& aData);
};

}  // namespace Quorvalin::SlgTerrain
