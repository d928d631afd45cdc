// The pointer system over colliders, beside the canvas.
#include <SDL2/SDL.h>

#include "canvas/CanvasFixture.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/input/pointer/EventTrigger.h"
#include "platform/engine/input/pointer/Physics2DRaycaster.h"
#include "platform/engine/input/pointer/PhysicsRaycaster.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/BoxCollider2D.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

// Both kinds of collider run through the same steps and must give the same log. A press or click
// goes to one target, so "far" must not appear although the pointer is over it too.
TEST_F(CanvasTest, CollidersUnderThePointerTakeItsEventsNearestFirstAndTheOverlayCanvasComesBeforeThem) {
    struct Case {
        const char* name;
        bool flat;  // 2D colliders and their raycaster
    };
    for (const Case& c : {Case{"3D", false}, Case{"2D", true}}) {
        FrameLoop::Reset();
        Camera& camera = MakeCamera(false);
        if (c.flat)
            camera.Owner()->Add<Physics2DRaycaster>();
        else
            camera.Owner()->Add<PhysicsRaycaster>();
        MakeCanvas();
        std::vector<std::string> log;
        // The calls below drop the returned pointer, so the test relies on the engine to keep the
        // boxes alive. The listener copies the name and type, which end with this call, and refers
        // to the log, which lasts for the whole case.
        auto box = [&](const std::string& aName, const Vector3& aAt) {
            auto object = std::make_shared<SceneObject>(aName);
            object->GetTransform().Position(aAt);
            if (c.flat)
                object->Add<BoxCollider2D>()->Size(Vector2(2, 2));
            else
                object->Add<BoxCollider>()->Size(Vector3(2, 2, 2));
            auto trigger = object->Add<EventTrigger>();
            for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerClick})
                trigger->AddListener(type, [&log, aName, type](std::shared_ptr<PointerEventData>) {
                    log.push_back(aName + (type == EventTriggerType::PointerDown ? " down" : " click"));
                });
            return object;
        };
        box("near", Vector3(0, 0, 0));
        // This box spans x -0.5 to 1.5 and the near one -1 to 1, so a ray at x = 0 meets both and
        // depth alone decides.
        box("far", Vector3(0.5f, 0, 5));
        // Press and release are pushed together, before any frame runs; both edges still show, so
        // one call gives a down and a click.
        auto click = [this](float aX, float aY) {
            PushMouseMove(aX, aY);
            PushMouseButton(true, aX, aY);
            PushMouseButton(false, aX, aY);
            Settle();
        };
        click(80, 60);  // the screen's centre looks along +z through both boxes
        click(5, 5);    // nothing there
        // An image of the overlay canvas over the boxes takes the pointer before them.
        auto cover = Place<Image>(*mCanvasObject, "cover", Vector2(80, 60), Vector2(20, 20));
        // The image covers 70 to 90 by 50 to 70 and listens for the click alone, so its press
        // leaves no entry. A second "near down" in the log would mean the press had gone through
        // to the boxes.
        cover->Owner()->Add<EventTrigger>()->AddListener(
            EventTriggerType::PointerClick,
            [&log](std::shared_ptr<PointerEventData>) { log.push_back("cover click"); });
        click(80, 60);
        std::string text;
        for (const auto& l : log) text += (text.empty() ? "" : ", ") + l;
        EXPECT_EQ(text, "near down, near click, cover click") << c.name;
    }
}

}  // namespace
}  // namespace Engine
