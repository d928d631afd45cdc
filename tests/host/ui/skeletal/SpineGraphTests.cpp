// Skeletal widgets over a real package: loads through the asset manager, their properties, the
// events they relay, and the alpha that reaches a wrapped skeleton.
#include "UiGameFixture.h"
#include "host/ui/GuiMgr.h"
#include "host/ui/skeletal/SpineWrapper.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/toolkit/package/UIObjectFactory.h"

namespace Quorvalin::Framework::Gui {
namespace {

using SpineGraphTest = UiGameTest;

// A load that finishes late must neither replace the content nor keep its reference. The checks
// cover both cases: a url that changed while loads were running, and a graph disposed before its
// load came in.
TEST_F(SpineGraphTest, LoadsInFlightForABAShowOneSkeletonAndLoadsAfterDisposeLeaveNothing) {
    auto graph = Graph();
    int changed = 0;
    graph->onSpineChanged()->Add(Toolkit::EventCallback([&](std::shared_ptr<Toolkit::EventContext>) { ++changed; }));
    // All three are requested before a frame runs, so they are in flight together and the first
    // and last ask for the same template.
    graph->url("Hero.template");
    graph->url("Empty.template");
    graph->url("Hero.template");
    ASSERT_TRUE(FramesUntil([&] { return graph->spineAnimation() != nullptr; }));
    // The extra frames let the remaining loads arrive, so a second skeleton or a second change
    // event would show up in the counts.
    Frames(5);
    EXPECT_EQ(SkeletonsAlive(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Count("Hero.template"), 1) << "the unused load gave its count back";
    EXPECT_EQ(Count("Empty.template"), 0);

    auto late = Graph();
    late->url("Hero.template");
    // Disposed before any frame has run, so the load completes with no graph to show it.
    late->Dispose();
    Frames(10);
    EXPECT_EQ(SkeletonsAlive(), 1);
    EXPECT_EQ(Count("Hero.template"), 1);
    graph->Dispose();
    Frames(2);
    EXPECT_EQ(SkeletonsAlive(), 0);
    EXPECT_EQ(Count("Hero.template"), 0);
}

TEST_F(SpineGraphTest, PropertiesDriveTrackZeroAndItsNoticesArriveAsEvents) {
    auto graph = Graph();
    std::vector<std::string> heard;
    auto listen = [&](const std::shared_ptr<Toolkit::EventListener>& aListener) {
        aListener->Add(Toolkit::EventCallback([&](std::shared_ptr<Toolkit::EventContext> aContext) {
            // The cast is unchecked, so listen may only be given events whose context is a
            // SpineEventContext.
            auto context = std::static_pointer_cast<SpineEventContext>(aContext);
            std::string line = aContext->type;
            // An event may come without a track entry, so the animation's name is added only when
            // there is one.
            if (context->entry) line += " " + context->entry->Animation()->Name();
            if (aContext->type == "onSpinePlay") line += context->playing ? " true" : " false";
            if (aContext->type == "onSpineEvent") line += " " + context->initiator.name;
            heard.push_back(line);
        }));
    };
    for (auto listener : {graph->onSpineStart(), graph->onSpineComplete(), graph->onSpineEvent(), graph->onSpinePlay()})
        listen(listener);
    // Name and loop are set before the url and are applied once the skeleton is there. With
    // loadSync the animation exists as soon as url returns.
    graph->animationName("swing");
    graph->loop(true);
    graph->loadSync(true);
    graph->url("Hero.template");
    ASSERT_TRUE(graph->spineAnimation());
    auto arm = graph->spineAnimation()->Skeleton()->FindBone("arm");
    FramesUntil([&] { return heard.size() >= 3; });
    // The looping animation may have sent more than three by now, and the extra ones are cut. If
    // the wait ran out with fewer, resize pads with empty strings and the comparison fails without
    // reading past the end.
    heard.resize(3);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"onSpineStart swing", "onSpineEvent swing step", "onSpineComplete swing"}))
        << "one start, sent once the load has subscribed";

    // Setting the same value again sends nothing, so the two calls add one "onSpinePlay false" to
    // the log.
    graph->playing(false);
    graph->playing(false);
    // Out-of-range frames are clamped at both ends: 150 gives the arm's last x of 2, and -20 gives
    // its first x of 0.
    graph->frame(150);
    EXPECT_NEAR(arm->x, 2, 1e-4) << "clamped to the last pose";
    graph->frame(-20);
    EXPECT_NEAR(arm->x, 0, 1e-4) << "the first pose";
    graph->playing(true);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "onSpinePlay false"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "onSpinePlay true"), 1);

    graph->color(Engine::Color(1, 0, 0, 1));
    // The colour reads back with alpha 0 although 1 was passed in, so callers can't use this
    // property to learn the opacity.
    EXPECT_EQ(graph->color().a, 0);
    EXPECT_EQ(graph->spineAnimation()->Skeleton()->color.g, 0);
    graph->SetColor(0xFF8000);
    // The middle byte of 0xFF8000 is 0x80, or 128, which is about 0.502 of 255.
    EXPECT_FLOAT_EQ(graph->color().g, 128.0f / 255);
    EXPECT_EQ(graph->color().a, 0);

    graph->animationName("fly");
    EXPECT_FALSE(graph->spineAnimation()->AnimationState()->GetCurrent(0)) << "an unknown name clears the track";
    graph->skinName("none-such");
    // Unlike an unknown animation, an unknown skin does not clear anything: the default skin is in
    // use.
    EXPECT_EQ(graph->spineAnimation()->Skeleton()->Skin()->Name(), "default");
}

// Each step reuses one graph, so a failed load must also leave it fit to take the next url.
TEST_F(SpineGraphTest, ATemplateWithoutChildrenOrABrokenSkeletonIsLoggedAndHostsNoSkeleton) {
    auto graph = Graph();
    graph->loadSync(true);
    graph->url("Empty.template");
    EXPECT_FALSE(graph->spineAnimation());
    EXPECT_EQ(LoggedContaining(Engine::LogType::Warning, "Empty.template has no child"), 1);
    graph->url("Broken.template");
    // Either outcome passes: no animation component, or one that has no skeleton.
    EXPECT_FALSE(graph->spineAnimation() && graph->spineAnimation()->Skeleton());
    EXPECT_EQ(LoggedContaining(Engine::LogType::Error, "skeleton Art/Broken/broken.skel: no bones"), 1);
    // The extension is compared by case, so this is not taken for a template even though
    // Hero.template exists.
    graph->url("Hero.TEMPLATE");
    EXPECT_EQ(SkeletonsAlive(), 0) << "another extension frees and loads nothing";
    graph->url("Missing.template");
    EXPECT_EQ(LoggedContaining(Engine::LogType::Error, "Load Spine Failed. Url=Missing.template."), 1);
}

// Here the wrapper is used directly, with a skeleton built in code and placed on a child of the
// hosted object.
TEST_F(SpineGraphTest, AWrappedSkeletonTakesTheUIsAlphaAndFollowsItsStatus) {
    auto box = std::make_shared<Toolkit::GComponent>();
    Toolkit::Stage::Instance().Root()->AddChild(box);
    box->Alpha(0.5f);
    auto wrapper = SpineWrapper::CreateWrapperUnderComponent(*box, "hero", -1, true);
    wrapper->_graph.lock()->Alpha(0.5f);
    auto hosted = std::make_shared<Engine::SceneObject>("hero");
    auto body = std::make_shared<Engine::SceneObject>("body");
    body->GetTransform().SetParent(&hosted->GetTransform(), false);
    auto skeleton = body->Add<::Skeleton::SkeletonAnimation>();
    skeleton->Initialize(::Skeleton::TestSkeleton());
    wrapper->SetWrapTarget(hosted, skeleton, false);
    wrapper->RegisterSpineUpdate();
    Frames(1);
    // Box and graph multiply, 0.5 times 0.5, and the result is written to the skeleton's own
    // colour.
    EXPECT_FLOAT_EQ(skeleton->Skeleton()->color.a, 0.25f);
    // The factor of 100 pixels per skeleton unit goes on the object that carries the skeleton, not
    // on the hosted root.
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 100);

    wrapper->SetStatus("swing", "", true, false, 50);
    // Frame 50 puts the arm at x 1, halfway to the 2 where swing ends.
    EXPECT_NEAR(skeleton->Skeleton()->FindBone("arm")->x, 1, 1e-4);
    // This differs from SpineGraph, where a negative frame goes back to the first pose.
    wrapper->frame(-5);
    EXPECT_NEAR(skeleton->Skeleton()->FindBone("arm")->x, 1, 1e-4) << "a negative frame keeps the pose";

    auto empty = SpineWrapper::CreateWrapperUnderComponent(*box, "none", -1, true);
    // With no skeleton passed and none on the object, the wrapper logs an error that names the
    // object.
    empty->SetWrapTarget(std::make_shared<Engine::SceneObject>("bare"), nullptr, false);
    EXPECT_EQ(LoggedContaining(Engine::LogType::Error, "not found skeleton component in scene object:bare"), 1);
}

// At widget scale 0.25 a skeleton unit is 25 pixels: the body (red) spans stage x 27.5..52.5 and
// the hand (green) 52.5..77.5, at y 47.5..72.5; the clipping box starts at x 40.
TEST_F(SpineGraphTest, ASkeletonHostedWithClonedMaterialsIsCutByTheClippingAbove) {
    auto box = std::make_shared<Toolkit::GComponent>();
    box->SetXY(40, 40);
    box->SetSize(60, 40);
    box->Clipping(true);
    Toolkit::Stage::Instance().Root()->AddChild(box);
    // Clipping support and scale are set before the url because loadSync hosts the skeleton inside
    // that call. The graph joins the box only afterwards, so loading must work without a parent.
    auto graphIn = [&](bool aClip, float aY) {
        auto graph = std::make_shared<SpineGraph>();
        graph->SetXY(0, aY);
        graph->SupportClip(aClip);
        graph->scale(Engine::Vector2(0.25f, 0.25f));
        graph->loadSync(true);
        graph->url("Hero.template");
        box->AddChild(graph);
        return graph;
    };
    // y 20 inside a box at 40 puts the graph's centre at stage y 60, the row sampled below.
    auto clipped = graphIn(true, 20);
    Frames(2);
    Save("skeleton-clipped");
    // x 35 is within the body's 27.5 to 52.5 but left of the box's edge at 40.
    ExpectColor(At(35, 60), Engine::Color(0, 0, 0, 1), "the body left of the box is cut");
    ExpectColor(At(42, 60), Engine::Color(1, 0, 0, 1), "the body inside");
    ExpectColor(At(65, 60), Engine::Color(0, 1, 0, 1), "the hand inside");
    auto original = clipped->spineAnimation()->OriginalMaterials().at(0);
    EXPECT_FALSE(original->IsKeywordEnabled("UI_CLIP_RECT")) << "the shared material is left as it was";
    // The skeleton draws with a clone in place of its one material, so the clip keyword can be set
    // without touching the shared one.
    EXPECT_EQ(clipped->spineAnimation()->MaterialOverrideCount(), 1);

    // Moved, the cut follows the box; another graph without cloning is not cut.
    box->SetXY(43, 40);
    auto plain = graphIn(false, 0);  // its body at stage x 30.5..55.5, y 27.5..52.5
    Frames(2);
    Save("skeleton-clipped-moved");
    // x 41 was inside the box at 40 and is outside it at 43, while the moved body still covers it.
    ExpectColor(At(41, 60), Engine::Color(0, 0, 0, 1), "the cut moved with the box");
    ExpectColor(At(46, 60), Engine::Color(1, 0, 0, 1), "the body inside the moved box");
    // This point is left of the box and above it, yet plain's body covers it.
    ExpectColor(At(38, 35), Engine::Color(1, 0, 0, 1), "no cloning: drawn outside the box");

    clipped->url("");
    EXPECT_EQ(SkeletonsAlive(), 1);
    clipped->loadSync(true);
    clipped->url("Hero.template");
    // Taken before the wrapper is freed, so that the override map can still be read afterwards.
    auto again = clipped->spineAnimation();
    clipped->FreeGoWrapper();
    EXPECT_EQ(again->MaterialOverrideCount(), 0) << "putting the sources back empties the override map";
}

TEST_F(SpineGraphTest, TheUIsAlphaReachesTheWrappedSkeletonsPixels) {
    auto box = std::make_shared<Toolkit::GComponent>();
    Toolkit::Stage::Instance().Root()->AddChild(box);
    auto wrapper = SpineWrapper::CreateWrapperUnderComponent(*box, "hero", -1, true);
    auto graph = wrapper->_graph.lock();
    graph->SetXY(50, 60);
    auto hosted = std::make_shared<Engine::SceneObject>("hero");
    auto body = std::make_shared<Engine::SceneObject>("body");
    body->GetTransform().SetParent(&hosted->GetTransform(), false);
    auto skeleton = body->Add<::Skeleton::SkeletonAnimation>();
    skeleton->Initialize(::Skeleton::TestSkeleton());
    // The last argument asks for cloned materials; with false, as at the end of this test, no
    // override is made.
    wrapper->SetWrapTarget(hosted, skeleton, true);
    wrapper->RegisterSpineUpdate();
    // The hosted root's 0.2 multiplies the 100 on the body, so a skeleton unit is 20 pixels and
    // the body covers stage x 40 to 60.
    hosted->GetTransform().LocalScale(Engine::Vector3(0.2f, 0.2f, 1));
    Frames(2);
    ExpectColor(At(50, 60), Engine::Color(1, 0, 0, 1), "opaque");
    EXPECT_EQ(skeleton->MaterialOverrideCount(), 1) << "it draws with the wrapper's copy of its material";
    box->Alpha(0.5f);
    Frames(2);
    Save("skeleton-half-alpha");
    ExpectColor(At(50, 60), Engine::Color(0.5f, 0, 0, 1), "half over black");
    // A zero anywhere in the chain wins: 0.5 for the box times 0 for the graph hides the skeleton
    // completely.
    graph->Alpha(0);
    Frames(2);
    ExpectColor(At(50, 60), Engine::Color(0, 0, 0, 1), "clear");
    // Another skeleton hosted in its place: the first one draws with its own material again.
    auto other = std::make_shared<Engine::SceneObject>("other");
    auto otherSkeleton = other->Add<::Skeleton::SkeletonAnimation>();
    otherSkeleton->Initialize(::Skeleton::TestSkeleton());
    // Hosting a new target has to put the old skeleton's materials back, since that skeleton lives
    // on outside the wrapper.
    wrapper->SetWrapTarget(other, otherSkeleton, false);
    EXPECT_EQ(skeleton->MaterialOverrideCount(), 0);
    EXPECT_EQ(otherSkeleton->MaterialOverrideCount(), 0);
}

// At widget scale 0.25 a skeleton unit is 25 pixels; the graph stands at stage (60, 80), so the hand
// rests about (85, 80) and "lift" raises it by two units, to about (85, 30).
TEST_F(SpineGraphTest, AGraphsSkeletonChangesItsPoseOnScreenAsItsAnimationPlays) {
    auto graph = Graph();
    graph->SetXY(60, 80);
    graph->scale(Engine::Vector2(0.25f, 0.25f));
    graph->animationName("lift");
    graph->loadSync(true);
    graph->url("Hero.template");
    // A single frame draws the skeleton before the lift has visibly moved the hand.
    Frames(1);
    Save("skeleton-pose-rest");
    // The hand covers x 72.5 to 97.5, so x 88 is well inside it and clear of the body, which ends
    // at 72.5.
    ExpectColor(At(88, 80), Engine::Color(0, 1, 0, 1), "the hand at rest");
    ExpectColor(At(88, 30), Engine::Color(0, 0, 0, 1), "nothing above it");
    Frames(50);  // one second: the lift is over
    Save("skeleton-pose-lifted");
    ExpectColor(At(88, 80), Engine::Color(0, 0, 0, 1), "where the hand was");
    // Loop was not set, so the hand stays at the top once the animation is over.
    ExpectColor(At(88, 30), Engine::Color(0, 1, 0, 1), "the hand lifted");
    ExpectColor(At(62, 80), Engine::Color(1, 0, 0, 1), "the body stays");
}

// A screen as a game opens it: a panel of the package, made over frames under a handle, with a
// skeletal graph loading its template beside the panel's widgets; closed, it gives everything back.
TEST_F(SpineGraphTest, OpeningAndClosingAScreenFiveHundredTimesLeavesObjectsAndAssetCountsFlat) {
    GuiMgr::InitOnLaunch("", false);
    auto package = Add(kHud);
    std::shared_ptr<Toolkit::GComponent> screen;
    // An assertion that fails in here returns from the lambda only; the loops below would go on to
    // the next cycle.
    const auto cycle = [&] {
        GuiMgr::CreateObjectAsync(*package, "Panel",
                                  [&](std::shared_ptr<Toolkit::GComponent> aPanel) { screen = aPanel; });
        ASSERT_TRUE(FramesUntil([&] { return screen != nullptr; }));
        Toolkit::Stage::Instance().Root()->AddChild(screen);
        // The cast is unchecked and relies on the factory making a SpineGraph for "graph".
        auto hero = std::static_pointer_cast<SpineGraph>(Toolkit::UIObjectFactory::NewObject("graph"));
        hero->animationName("swing");
        hero->loop(true);
        hero->url("Hero.template");
        screen->AddChild(hero);
        ASSERT_TRUE(FramesUntil([&] { return hero->spineAnimation() != nullptr; }));
        Frames(1);
        // Disposing the screen also disposes the graph added to it, so hero needs no call of its
        // own.
        screen->Dispose();
        // Without this the next cycle's wait would end at once on the old, disposed panel.
        screen = nullptr;
        Frames(1);
    };
    // Warm-up: whatever is created once and then kept must exist before the baseline is taken, or
    // it would be counted as growth.
    for (int i = 0; i < 5; ++i) cycle();
    const int64_t before = Engine::Object::LiveCount();
    const int skeletonFile = Count("Art/Hero/hero.skel");
    for (int i = 0; i < 500; ++i) cycle();
    // The match must be exact: one object left behind per cycle would show as 500 more.
    EXPECT_EQ(Engine::Object::LiveCount(), before);
    EXPECT_EQ(Count("Art/Hero/hero.skel"), skeletonFile) << "the skeleton file is held once, if at all";
    // The load fails as expected, but it also makes the skeleton assets drop the hero file that no
    // one uses any more.
    EXPECT_FALSE(SkeletonAssets::Load("Art/Broken/broken.skel"));
    Frames(2);  // a returned count is taken off in the asset manager's frame step
    EXPECT_EQ(Count("Art/Hero/hero.skel"), 0) << "a later load gives back the file that nobody uses";
    EXPECT_EQ(SkeletonsAlive(), 0);
    EXPECT_EQ(Count("Hero.template"), 0);
    EXPECT_EQ(Toolkit::Stage::Instance().Root()->NumChildren(), 0);
    // The fixture's TearDown does not reset GuiMgr, so the test that initialised it has to.
    GuiMgr::Reset();
}

}  // namespace
}  // namespace Quorvalin::Framework::Gui
