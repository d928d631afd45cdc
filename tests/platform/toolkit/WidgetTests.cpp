// Widget behaviour that needs no pixels: clips, creation over frames, gears, tweens.
#include <cmath>

#include "ToolkitFixture.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/tween/GTween.h"
#include "platform/toolkit/tween/GTweener.h"
#include "platform/toolkit/tween/TweenPropTypeUtilsHelper.h"
#include "platform/toolkit/widget/Controller.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GGraph.h"
#include "platform/toolkit/widget/GMovieClip.h"
#include "platform/toolkit/widget/GearBase.h"

namespace Toolkit {
namespace {

TEST_F(ToolkitTest, AClipStepsByItsIntervalAndNoIntervalOrSpeedCanHangTheFrame) {
    auto package = Add(kHud);
    auto clip = std::make_shared<GMovieClip>();
    // "run" has two frames, so the frame number can only be 0 or 1 and a second step is back at 0.
    clip->SetFrames(package->GetItem("run")->GetFrames(), 0.1f);
    struct Case {
        const char* what;
        float interval, timeScale, seconds;
        int frame;  // after one Advance from frame 0
    };
    // The huge delta would mean about 1e31 steps at 0.1 s each, so Advance may not loop once per
    // interval. An interval of 0 or below cannot divide the time at all and counts as one step,
    // however long the delta. A speed of 0 or below, or a delta that is not a number, leaves the
    // frame alone.
    const Case cases[] = {
        {"short of the interval", 0.1f, 1, 0.05f, 0},
        {"one interval", 0.1f, 1, 0.1f, 1},
        {"a huge delta laps at most once", 0.1f, 1, 1e30f, 0},
        {"interval 0 steps one frame", 0, 1, 1e30f, 1},
        {"negative interval steps one frame", -1, 1, 0.01f, 1},
        {"speed 0 holds", 0.1f, 0, 10, 0},
        {"negative speed holds", 0.1f, -2, 10, 0},
        {"NaN delta holds", 0.1f, 1, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        // One clip serves all the cases, so frame, interval and speed are set again before each
        // Advance.
        clip->Frame(0);
        clip->Interval(c.interval);
        clip->TimeScale(c.timeScale);
        clip->Advance(c.seconds);
        EXPECT_EQ(clip->Frame(), c.frame) << c.what;
    }
    // The animation gear plays and stops it by page.
    auto owner = std::make_shared<GComponent>();
    auto controller = std::make_shared<Controller>();
    controller->pages = {"run", "stand"};
    controller->SelectedIndex(0);
    owner->AddController(controller);
    owner->AddChild(clip);
    auto gear = clip->GetGear(GObject::kAnimationGear);
    // For the page "stand" the clip is stopped and shows frame 1, as the two checks after the page
    // change confirm. "run" gets no value of its own, and going back to it makes the clip play
    // again.
    gear->SetValue("stand", GearValue{{}, false, 1});
    gear->Controller(controller);
    controller->SelectedPage("stand");
    EXPECT_FALSE(clip->Playing());
    EXPECT_EQ(clip->Frame(), 1);
    controller->SelectedPage("run");
    EXPECT_TRUE(clip->Playing());
    // UpdateGear keeps what the object shows now for the current page.
    clip->Frame(1);
    // The current page is "run", so frame 1 is stored for that page, and the visit to "stand" and
    // back returns to it.
    clip->UpdateGear(GObject::kAnimationGear);
    controller->SelectedPage("stand");
    controller->SelectedPage("run");
    EXPECT_EQ(clip->Frame(), 1);
}

TEST_F(ToolkitTest, ACreationOverFramesBuildsAFewDozenWidgetsAFrameAndCallsBackOnce) {
    std::string children;
    for (int i = 0; i < 100; ++i)
        children += std::string(i ? "," : "") + R"({"type": "graph", "name": "g)" + std::to_string(i) + R"("})";
    auto package = Add(R"({"id": "big", "name": "Big", "items": [
        {"id": "c", "type": "component", "name": "Many", "children": [)" +
                       children + R"(]},
        {"id": "e", "type": "component", "name": "Empty"}]})");
    // Results are collected in the order in which the callbacks come, and the checks below rely on
    // that being the order of the requests: Many, Empty, Nothing.
    std::vector<std::shared_ptr<GObject>> made;
    package->CreateObjectAsync("Many", [&](std::shared_ptr<GObject> aObject) { made.push_back(aObject); });
    package->CreateObjectAsync("Empty", [&](std::shared_ptr<GObject> aObject) { made.push_back(aObject); });
    package->CreateObjectAsync("Nothing", [&](std::shared_ptr<GObject> aObject) { made.push_back(aObject); });
    Frames(1);
    // Even the empty component and the unknown name have not called back yet, though neither has
    // much to build.
    EXPECT_TRUE(made.empty()) << "not done in one frame";
    Frames(10);
    ASSERT_EQ(made.size(), 3u);
    auto many = std::dynamic_pointer_cast<GComponent>(made[0]);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->NumChildren(), 100);
    // The children keep the order of the description although they are built over several frames.
    EXPECT_EQ(many->GetChildAt(99)->Name(), "g99");
    EXPECT_EQ(std::dynamic_pointer_cast<GComponent>(made[1])->NumChildren(), 0) << "a component without children";
    EXPECT_EQ(made[2], nullptr) << "an unknown name";
    // More frames after everything is delivered would bring out a callback that is called twice.
    Frames(5);
    EXPECT_EQ(made.size(), 3u);
}

// Components "L0" to "L<aLevels - 1>", each placing the next twice: "Lk" builds
// 2^(aLevels - k) - 1 widgets, so a package of a few hundred bytes describes millions.
std::string Doubling(int aLevels) {
    std::string items;
    // With aLevels = 3, L0 places L1 twice and each L1 places L2 twice, which makes 1 + 2 + 4 = 7
    // widgets, or 2^3 - 1.
    for (int k = 0; k < aLevels; ++k) {
        const std::string next = "L" + std::to_string(k + 1);
        items += (k ? "," : "") + std::string(R"({"id": "L)") + std::to_string(k) + R"(", "type": "component")";
        // The last level has no children, which ends the doubling. The others place the next level
        // once as a component and once as a button, so both ways of nesting count towards the
        // limit.
        if (k + 1 < aLevels)
            items += R"(, "children": [{"type": "component", "src": ")" + next + R"("}, {"type": "button", "src": ")" +
                     next + R"("}])";
        items += "}";
    }
    return R"({"id": "deep", "name": "Deep", "items": [)" + items + "]}";
}

// Counts the object itself and everything below it. A widget that is not a component has no
// children and counts as 1.
int CountWidgets(const GObject& aObject) {
    int count = 1;
    if (const auto* component = dynamic_cast<const GComponent*>(&aObject))
        for (int i = 0; i < component->NumChildren(); ++i) count += CountWidgets(*component->GetChildAt(i));
    return count;
}

TEST_F(ToolkitTest, ACreationThatWouldBuildMoreThanItsWidgetLimitIsRefusedNamingItsPackageAndComponent) {
    // The cases and the expected message are written for this limit, so a change to it stops the
    // build here until they are worked out anew.
    static_assert(UIPackage::kMaxWidgets == 10000);
    auto package = Add(Doubling(20));
    struct Case {
        const char* component;
        int widgets;  // 0: refused
    };
    // With 20 levels, Lk builds 2^(20 - k) - 1 widgets. L19 gives 1 and L7 gives 2^13 - 1 = 8191,
    // both allowed; L6 gives 2^14 - 1 = 16383 and L0 over a million, both refused.
    const Case cases[] = {{"L19", 1}, {"L7", 8191}, {"L6", 0}, {"L0", 0}};
    for (const Case& c : cases) {
        // Each case looks only at its own errors, so those of the case before have to go.
        mLog.clear();
        const auto made = package->CreateObject(c.component);
        if (c.widgets == 0) {
            EXPECT_EQ(made, nullptr) << c.component;
            const auto errors = Logged(Engine::LogType::Error);
            // One error for the whole refused tree, not one for each widget or level that is given
            // up.
            ASSERT_EQ(errors.size(), 1u) << c.component;
            EXPECT_EQ(errors[0].text, std::string("UI package Deep: component \"") + c.component +
                                          "\" would build more than 10000 widgets and is not made");
        } else {
            ASSERT_NE(made, nullptr) << c.component;
            EXPECT_EQ(CountWidgets(*made), c.widgets) << c.component;
            EXPECT_TRUE(Logged(Engine::LogType::Error).empty()) << c.component;
        }
    }

    // Over frames the refusal hands over null, once, when the limit is reached.
    std::vector<std::shared_ptr<GObject>> made;
    package->CreateObjectAsync("L0", [&](std::shared_ptr<GObject> aObject) { made.push_back(aObject); });
    // The bound is enough even if a frame built just one widget, and the loop ends as soon as the
    // callback has come.
    for (int frame = 0; frame < UIPackage::kMaxWidgets && made.empty(); ++frame) Frames(1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], nullptr);
    Frames(2);
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(ToolkitTest, TweenSettersGoTransformFirstThenTheExactTypeThenTheWidget) {
    std::vector<std::string> calls;
    // Records which type the setter was called for and the value's x cut to a whole number. It
    // refers to the local calls, while the registration is static, so it must not stay registered
    // after the test.
    const TweenPropSetter setter = [&](std::shared_ptr<Engine::Object> aTarget, TweenPropType, TweenValue aValue) {
        calls.push_back(aTarget->GetType().Name() + ":" + std::to_string(static_cast<int>(aValue.x)));
    };
    auto object = std::make_shared<Engine::SceneObject>("target");
    // The scene object hands out its transform by reference; this gets the shared pointer that
    // SetProps takes.
    auto transform = std::static_pointer_cast<Engine::Transform>(object->GetTransform().shared_from_this());
    TweenPropTypeUtilsHelper::SetPropSetter(transform->GetType(), setter);
    auto graph = std::make_shared<GGraph>();
    TweenPropTypeUtilsHelper::SetPropSetter(*Engine::TypeOf<GGraph>(), setter);

    GTweener::SetProps(transform, TweenPropType::X, TweenValue{7});
    EXPECT_FLOAT_EQ(transform->Position().x, 7) << "a transform never reaches a registered setter";
    GTweener::SetProps(graph, TweenPropType::X, TweenValue{5});
    // The transform's setter was registered too but added no entry, so the single call is the
    // graph's.
    EXPECT_EQ(calls.size(), 1u) << "the exact type's setter";
    EXPECT_FLOAT_EQ(graph->X(), 0) << "and not the widget's own handling";
    // Registering nullptr takes the setter out of use, and the same call now reaches the widget.
    TweenPropTypeUtilsHelper::SetPropSetter(*Engine::TypeOf<GGraph>(), nullptr);
    GTweener::SetProps(graph, TweenPropType::X, TweenValue{5});
    EXPECT_FLOAT_EQ(graph->X(), 5) << "without a setter: the widget's own handling";

    // A tween runs in game time and ends on its end value.
    auto tween = GTween::To(0, 100, 1)->SetTarget(graph, TweenPropType::Alpha);
    GTween::To(Engine::Vector2(0, 0), Engine::Vector2(10, 20), 0.5f)->SetTarget(graph, TweenPropType::XY);
    int completed = 0;
    tween->OnComplete([&](std::shared_ptr<GTweener>) { ++completed; });
    Frames(25);  // 0.5 s
    // At 0.02 s a frame this tween is half way through its second, near 50 of 100. One frame moves
    // it by 2, so a tolerance of 3 allows for one frame more or less. The position tween lasts 0.5
    // s and has already ended.
    EXPECT_NEAR(tween->Value().x, 50, 3);
    EXPECT_FLOAT_EQ(graph->X(), 10);
    EXPECT_FLOAT_EQ(graph->Y(), 20);
    // The total is now 1.1 s, past the end of the longer tween. Its end value of 100 reaches the
    // graph as alpha 1.
    Frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(graph->Alpha(), 1) << "alpha is clamped";
    EXPECT_EQ(GTween::Running(), 0);
    // The map is static and still holds the transform's setter, which refers to locals of this
    // test.
    TweenPropTypeUtilsHelper::propSetterMap.clear();
}

}  // namespace
}  // namespace Toolkit
