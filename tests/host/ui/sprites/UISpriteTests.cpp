// The UI sprite components over a packed game: the view they place over themselves, and loads that
// end after they are gone.
#include "UiGameFixture.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "host/ui/sprites/UISpriteAnim.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

using UISpriteTest = UiGameTest;

TEST_F(UISpriteTest, AUiSpriteAnimPlacesItsViewOverItselfAndALoadEndingAfterItsDestructionPlacesNothing) {
    auto panel = std::make_shared<Engine::SceneObject>("panel");
    const auto icon = [&](const std::string& aName) {
        auto object = std::make_shared<Engine::SceneObject>(aName);
        object->GetTransform().SetParent(&panel->GetTransform(), false);
        object->Add<Engine::RectTransform>()->AnchoredPosition(Engine::Vector2(12, 34));
        object->GetTransform().LocalScale(Engine::Vector3(2, 2, 1));
        auto component = std::make_shared<UISpriteAnim>();
        component->AnimAssetPath = "Troop.template";
        component->SectionIndex = 5;
        object->AddComponentInstance(component);
        return component;
    };
    auto shown = icon("N");
    auto gone = icon("M");
    gone->Owner()->DestroyImmediate();
    ASSERT_TRUE(FramesUntil([&] { return shown->AnimObject != nullptr; }));
    ASSERT_TRUE(FramesUntil([&] { return LoggedContaining(Engine::LogType::Info, "call after destroy") > 0; }));

    EXPECT_EQ(shown->AnimObject->Name(), "N_view");
    EXPECT_EQ(shown->AnimObject->Parent(), shown->Owner().get());
    EXPECT_FLOAT_EQ(shown->AnimObject->GetTransform().LossyScale().x, 2);
    ASSERT_TRUE(shown->SpriteAnimComp);
    EXPECT_EQ(shown->SpriteAnimComp->RenderType(), SpriteAssetBase::ERenderType::IMAGE_RENDER);
    EXPECT_FALSE(Engine::SceneObject::Find("M_view")) << "the late load places no view";
    EXPECT_EQ(panel->GetTransform().ChildCount(), 1);
    Frames(2);
    EXPECT_EQ(Count("Troop.template"), 1) << "held by the live component alone";
}

}  // namespace
}  // namespace Quorvalin::Framework::SpriteAsset
