// Object wrappers under components, their alpha hooks, and the pointer listener.
#include "ToolkitFixture.h"
#include "host/effects/scene/EffectExtended.h"
#include "host/ui/QZEventListener.h"
#include "host/ui/gui/BGoWrapper.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/core/LogType.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GTextField.h"

namespace Quorvalin::Framework::Gui {
namespace {

using WrapperTest = Toolkit::ToolkitTest;

// With the last argument true, a graph of the given name is looked for and its wrapper reused;
// with false a new graph is always added. The child counts below show which of the two happened.
TEST_F(WrapperTest, AWrapperIsFoundOrMadeUnderItsComponentByName) {
    auto parent = std::make_shared<Toolkit::GComponent>();
    auto text = std::make_shared<Toolkit::GTextField>();
    text->Name("hero");
    parent->AddChild(text);

    // Index -1 appends: the text stays at 0 and the new graph lands at 1.
    auto first = BGoWrapper::CreateWrapperUnderComponent(*parent, "hero", -1, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(parent->NumChildren(), 2) << "a text of that name is no graph: a new graph beside it";
    EXPECT_EQ(parent->GetChildAt(1)->Name(), "hero");
    // The wrapper holds its graph weakly, so it has to be locked before each use and may come back
    // null.
    EXPECT_EQ(first->_graph.lock(), parent->GetChildAt(1));

    auto hosted = std::make_shared<Engine::SceneObject>("skeleton");
    first->SetWrapTarget(hosted);
    // The children are now pet, the text "hero" and the graph "hero", in that order.
    auto again = BGoWrapper::CreateWrapperUnderComponent(*parent, "pet", 0, true);
    EXPECT_EQ(parent->GetChildAt(0)->Name(), "pet") << "index 0 inserts first";
    // The first graph named "hero" is the text; the lookup finds the first child of that name.
    parent->RemoveChild(*text);
    // With the text gone the name leads to the first graph, and its old wrapper comes back, but
    // emptied: reuse drops what it hosted.
    auto same = BGoWrapper::CreateWrapperUnderComponent(*parent, "hero", -1, true);
    EXPECT_EQ(same, first);
    EXPECT_TRUE(hosted->IsDestroyed() || !same->WrapTarget()) << "its hosted object is destroyed";
    EXPECT_FALSE(same->WrapTarget());
    EXPECT_EQ(parent->NumChildren(), 2);
    BGoWrapper::CreateWrapperUnderComponent(*parent, "hero", -1, false);
    EXPECT_EQ(parent->NumChildren(), 3) << "without the check: a second graph of that name";

    // A graph of that name whose display object is another kind is refused.
    auto plain = std::make_shared<Toolkit::GGraph>();
    plain->Name("odd");
    plain->SetNativeObject(std::make_shared<Toolkit::GoWrapper>());
    parent->AddChild(plain);
    // A refusal returns null and adds nothing, so the count stays at the 4 reached by adding
    // "odd".
    EXPECT_FALSE(BGoWrapper::CreateWrapperUnderComponent(*parent, "odd", -1, true));
    bool logged = false;
    for (const auto& m : Logged(Engine::LogType::Error))
        logged = logged || m.text.find("graph:odd as invalid wrapper type") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(parent->NumChildren(), 4);
    // This is the wrapper of "pet"; disposing it cuts its link to the graph.
    again->Dispose();
    EXPECT_FALSE(again->_graph.lock());
}

// The alpha handed on is the product along the parents: 0.5 for the box times 0.5 for the graph
// gives 0.25.
TEST_F(WrapperTest, TheEffectHookPassesTheAccumulatedAlphaAndOnlyTheFirstHookInstalls) {
    auto root = Toolkit::Stage::Instance().Root();
    auto box = std::make_shared<Toolkit::GComponent>();
    root->AddChild(box);
    box->Alpha(0.5f);
    auto wrapper = BGoWrapper::CreateWrapperUnderComponent(*box, "fx", -1, true);
    wrapper->_graph.lock()->Alpha(0.5f);
    // Registered before anything is hosted, so the first frame runs the hook with no target. The
    // effect is looked up again later, which is how one added after SetWrapTarget is still found.
    wrapper->RegisterEffectUpdate();
    Frames(1);
    auto hosted = std::make_shared<Engine::SceneObject>("effect");
    wrapper->SetWrapTarget(hosted);
    auto effect = hosted->Add<SceneEx::EffectExtended>();
    Frames(1);
    EXPECT_FLOAT_EQ(effect->Transparency(), 0.25f) << "an effect attached later is found";

    // The second hook does not install: only the first (here the skeletal one) runs.
    auto other = BGoWrapper::CreateWrapperUnderComponent(*box, "spine", -1, true);
    int skeletal = 0;
    // Stands in for the skeleton lookup and returns the effect itself. Both hooks would then act
    // on the same component, and a Transparency still at 0 proves that the effect hook did not
    // run.
    BGoWrapper::FindSkeleton = [](Engine::SceneObject& aObject) -> std::shared_ptr<Engine::Component> {
        return aObject.Get<SceneEx::EffectExtended>();
    };
    BGoWrapper::SetSkeletonAlpha = [&](Engine::Component&, float aAlpha) {
        ++skeletal;
        // Only the box dims this graph, whose own alpha was left alone, so the value is 0.5 and
        // not 0.25.
        EXPECT_FLOAT_EQ(aAlpha, 0.5f);
    };
    other->RegisterSpineUpdate();
    other->RegisterEffectUpdate();
    auto second = std::make_shared<Engine::SceneObject>("both");
    auto secondEffect = second->Add<SceneEx::EffectExtended>();
    other->SetWrapTarget(second);
    Frames(2);
    // One call for each of the two frames.
    EXPECT_EQ(skeletal, 2);
    EXPECT_FLOAT_EQ(secondEffect->Transparency(), 0) << "the effect hook never installed";
    // These hooks are static and shared by all wrappers, and the second captures a local by
    // reference, so both must be cleared before the test returns.
    BGoWrapper::FindSkeleton = nullptr;
    BGoWrapper::SetSkeletonAlpha = nullptr;
}

// A 20x20 white quad drawn by an effect's material, hosted at stage point (60, 60).
TEST_F(WrapperTest, TheUIsAlphaReachesTheWrappedEffectsPixels) {
    auto box = std::make_shared<Toolkit::GComponent>();
    Toolkit::Stage::Instance().Root()->AddChild(box);
    auto wrapper = BGoWrapper::CreateWrapperUnderComponent(*box, "fx", -1, true);
    wrapper->_graph.lock()->SetXY(60, 60);
    wrapper->RegisterEffectUpdate();
    auto hosted = std::make_shared<Engine::SceneObject>("effect");
    auto mesh = std::make_shared<Engine::Mesh>("quad");
    // Corners at 10 units either side of the origin put the quad over stage x 50 to 70 when the
    // graph stands at 60.
    mesh->Vertices({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}});
    mesh->Colors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    // Both triangles are wound the same way and share the edge from corner 0 to corner 2.
    mesh->Triangles({0, 2, 1, 0, 3, 2});
    hosted->Add<Engine::MeshFilter>()->SharedMesh(mesh);
    auto renderer = hosted->Add<Engine::MeshRenderer>();
    renderer->SharedMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Effects/Transparent")));
    auto effect = hosted->Add<SceneEx::EffectExtended>();
    // The renderer is listed by hand, before the object is hosted, so that the effect has
    // something to pass its alpha to.
    effect->ListRenderer.push_back(renderer);
    wrapper->SetWrapTarget(hosted);
    Frames(2);
    ExpectColor(At(60, 60), Engine::Color(1, 1, 1, 1), "opaque");
    box->Alpha(0.25f);
    Frames(2);
    Save("effect-quarter-alpha");
    // White at alpha 0.25 over black gives 0.25 in each colour channel.
    ExpectColor(At(60, 60), Engine::Color(0.25f, 0.25f, 0.25f, 1), "a quarter over black");
    // x 75 lies 5 pixels past the quad's right edge at 70.
    ExpectColor(At(75, 60), Engine::Color(0, 0, 0, 1), "beside the quad");
}

TEST_F(WrapperTest, ThePointerListenerForwardsEveryButtonAfterTheTriggersEntries) {
    auto& canvas = MakeCanvas();
    (void)canvas;
    auto image = Place<Engine::Image>(*mCanvasObject, "target", Engine::Vector2(80, 60), Engine::Vector2(40, 40));
    auto listener = QZEventListener::Add(*image->Owner());
    EXPECT_EQ(QZEventListener::Add(*image->Owner()), listener) << "one listener per object";
    std::vector<std::string> order;
    listener->AddListener(Engine::EventTriggerType::PointerClick,
                          [&](std::shared_ptr<Engine::PointerEventData>) { order.push_back("entry"); });
    // Kept in a variable because Remove has to be given the same delegate that was added.
    const Engine::Delegate<void(std::shared_ptr<Engine::PointerEventData>)> handler =
        [&](std::shared_ptr<Engine::PointerEventData> d) {
            order.push_back("click" + std::to_string(static_cast<int>(d->button)));
        };
    // Adding the same handler twice is allowed and makes it run twice for each click.
    listener->onPointClick.Add(handler);
    listener->onPointClick.Add(handler);
    PushMouseMove(80, 60);
    // SDL numbers this button 3, while the event data reports it as 1, hence "click1" below.
    PushMouseButton(true, 80, 60, 3);  // the secondary button
    Settle();
    PushMouseButton(false, 80, 60, 3);
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"entry", "click1", "click1"}));
    // Takes off one of the two registrations, so the next click is heard once.
    listener->onPointClick.Remove(handler);
    order.clear();
    // Press and release are queued together here and still make a click. No button is named, and
    // the event reports 0.
    PushMouseButton(true, 80, 60);
    PushMouseButton(false, 80, 60);
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"entry", "click0"}));
}

}  // namespace
}  // namespace Quorvalin::Framework::Gui
