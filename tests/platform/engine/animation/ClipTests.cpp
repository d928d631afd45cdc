/*
 * Checks animation curves, the clips that hold them and the player that runs clips, by reading
 * back numbers and object poses. Curves are evaluated alone first; then a clip samples them at a
 * given time and writes the results into a tree of scene objects found by path. The player test
 * lets frames advance the time instead, so its expected values depend on how many frames have run.
 * The JSON test builds a clip from text and samples it like one built in code. Log counts matter
 * too: refused input is expected to leave one warning apiece.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using ClipTest = EngineTest;

TEST_F(ClipTest, CurvesHoldTheirEndsAndBendByTangents) {
    AnimationCurve ease;
    // A key holds time, value and two tangents. With both tangents at zero the segment follows 3t²
    // - 2t³, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625, where a straight line would give
    // 0.25.
    ease.Keys = {{0, 0, 0, 0}, {1, 1, 0, 0}};
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    } cases[] = {
        {&line, 0, 10}, {&line, 1, 10},      {&line, 2, 15},           {&line, 2.5f, 17.5f},
        {&line, 9, 20}, {&ease, 0.5f, 0.5f}, {&ease, 0.25f, 0.15625f},  // flat tangents: slow at both ends
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5) << c.time;
    // A curve without keys has no end to hold, and evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    AnimationCurve unsorted;
    // The later key is listed first on purpose: evaluation may not rely on the order of Keys. Both
    // tangents equal the slope from (0, 0) to (2, 4), so the segment is straight and passes
    // through 2 at time 1.
    unsorted.Keys = {{2, 4, 2, 2}, {0, 0, 2, 2}};
    EXPECT_NEAR(unsorted.Evaluate(1), 2, 1e-5);
}

TEST_F(ClipTest, AClipPosesObjectsByPathAndWraps) {
    auto root = std::make_shared<SceneObject>("unit");
    auto arm = std::make_shared<SceneObject>("arm");
    arm->GetTransform().SetParent(&root->GetTransform());
    auto hand = std::make_shared<SceneObject>("hand");
    hand->GetTransform().SetParent(&arm->GetTransform());
    AnimationClip clip("wave");
    EXPECT_TRUE(clip.SetCurve("", "LocalPosition.y", AnimationCurve::Linear(0, 0, 2, 4)));
    EXPECT_TRUE(clip.SetCurve("arm", "LocalEulerAngles.z", AnimationCurve::Linear(0, 0, 2, 90)));
    EXPECT_TRUE(clip.SetCurve("arm/hand", "LocalScale.x", AnimationCurve::Linear(0, 1, 2, 3)));
    EXPECT_TRUE(clip.SetCurve("arm/hand", "Active", AnimationCurve::Linear(0, 1, 2, 0)));
    // SetCurve knows no object yet, so it takes a path that will match nothing; sampling then has
    // to pass over it quietly. The constant curve does not make the clip longer than 2 either.
    EXPECT_TRUE(clip.SetCurve("nobody", "LocalPosition.x", AnimationCurve::Constant(5)));
    // The property name, unlike the path, is checked at once: an unknown one is refused with a
    // warning.
    EXPECT_FALSE(clip.SetCurve("", "Colour", AnimationCurve::Constant(1)));
    EXPECT_EQ(Logged(LogType::Warning).size(), 1u);
    EXPECT_EQ(clip.Length(), 2);

    clip.SampleAnimation(*root, 0.5f);
    EXPECT_NEAR(root->GetTransform().LocalPosition().y, 1, 1e-5);
    // A quarter of the way along a curve from 0 to 90: 0.5 / 2 * 90 = 22.5. The wider tolerance
    // leaves room for the angle's conversions.
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 22.5, 1e-3);
    EXPECT_NEAR(hand->GetTransform().LocalScale().x, 1.5, 1e-5);
    EXPECT_EQ(hand->GetTransform().LocalScale().y, 1);  // channels a clip does not drive stay
    // Active is a switch driven by a number. At 0.5 its curve stands at 0.75 and the object is on;
    // at 1.5 it stands at 0.25 and the object is off.
    EXPECT_TRUE(hand->ActiveSelf());
    clip.SampleAnimation(*root, 1.5f);
    EXPECT_FALSE(hand->ActiveSelf());

    struct Wrap {
        ClipWrapMode mode;
        float in, out;
    } wraps[] = {{ClipWrapMode::Once, 3, 2},     {ClipWrapMode::ClampForever, -1, 0},
                 {ClipWrapMode::Loop, 5, 1},     {ClipWrapMode::PingPong, 3, 1},
                 {ClipWrapMode::PingPong, 5, 1}, {ClipWrapMode::Loop, -0.5f, 1.5f}};
    // The clip is 2 long. PingPong runs back after the end, so 3 becomes 4 - 3 = 1, and 5 is 1
    // into the next forward run. Loop brings a negative time round from the end: -0.5 becomes 1.5.
    for (const auto& w : wraps) EXPECT_NEAR(clip.WrapTime(w.in, w.mode), w.out, 1e-5) << w.in;
}

TEST_F(ClipTest, APlayerPlaysOneStateAtATimeAndOnceStopsOnTheLastPose) {
    auto object = std::make_shared<SceneObject>("door");
    auto open = std::make_shared<AnimationClip>("open");
    open->SetCurve("", "LocalPosition.x", AnimationCurve::Linear(0, 0, 1, 10));
    auto spin = std::make_shared<AnimationClip>("spin");
    spin->SetCurve("", "LocalEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90));
    spin->WrapMode(ClipWrapMode::Loop);
    auto player = object->Add<ClipPlayer>();
    player->Clip(open);
    player->AddClip(spin, "spin");
    EXPECT_EQ(player->ClipCount(), 2);

    // A frame is 0.02 s, so 25 frames are half of the one-second clip and x reaches 5 of 10.
    Frames(25);  // plays automatically from the first frame
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 5, 1e-3);
    // From 0.5 at double speed, 25 more frames would lead to 1.5, beyond the end at 1. The state
    // stops there and the object keeps the last pose, x = 10.
    player->GetState("open")->Speed(2);
    Frames(25);
    EXPECT_FALSE(player->IsPlaying("open"));  // ran out
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 10, 1e-4);

    EXPECT_TRUE(player->Play("spin"));
    // Starting at half a run, 50 frames add one whole run.
    player->GetState("spin")->NormalizedTime(0.5f);
    Frames(50);
    EXPECT_TRUE(player->IsPlaying("spin"));
    EXPECT_NEAR(object->GetTransform().LocalEulerAngles().y, 45, 1e-2);  // 1.5 runs: halfway round again
    EXPECT_TRUE(player->Play("open"));                                   // stops spin; open starts over from its end
    EXPECT_FALSE(player->IsPlaying("spin"));
    EXPECT_EQ(player->GetState("open")->Time(), 0);
    EXPECT_FALSE(player->Play("close"));
    player->Stop();
    EXPECT_FALSE(player->IsPlayingAny());
}

TEST_F(ClipTest, ClipsReadFromJson) {
    // Keys may be pairs of time and value or objects with named fields, and a curve may leave its
    // path out.
    auto clip = AnimationClip::FromJson(R"({"name": "bob", "wrapMode": "Loop", "curves": [
        {"path": "", "property": "LocalPosition.y", "keys": [[0, 0], [1, 2], [2, 0]]},
        {"property": "LocalScale.x", "keys": [{"time": 0, "value": 1, "out": 0}, {"time": 2, "value": 1}]}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "bob");
    EXPECT_EQ(clip->WrapMode(), ClipWrapMode::Loop);
    EXPECT_EQ(clip->CurveCount(), 2);
    EXPECT_EQ(clip->Length(), 2);
    auto object = std::make_shared<SceneObject>("o");
    // Time 1.5 lies halfway between the keys (1, 2) and (2, 0), hence 1.
    clip->SampleAnimation(*object, 1.5f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 1, 1e-5);  // pairs make straight segments

    // Five different failures: no object at the root, an unknown wrap mode, an unknown property, a
    // key without a value, and broken JSON.
    for (const char* bad : {"[]", R"({"wrapMode": "Sometimes"})", R"({"curves": [{"property": "Nose", "keys": []}]})",
                            R"({"curves": [{"property": "Active", "keys": [[0]]}]})", "{"}) {
        EXPECT_EQ(AnimationClip::FromJson(bad, "bad.anim"), nullptr) << bad;
    }
    // One warning for each bad text, which also shows that the good clip above logged none. The
    // second argument of FromJson names the source in the message.
    EXPECT_EQ(Logged(LogType::Warning).size(), 5u);
    EXPECT_NE(Logged(LogType::Warning).front().text.find("bad.anim"), std::string::npos);
}

}  // namespace
}  // namespace Engine
