/*
 * Runs animators through small state machines and checks the state, the pose and the journal that
 * the state behaviours write. The controller holds states, transitions and pattern behaviours; an
 * animator attached to an object steps through them as frames pass and moves that object's
 * transform. A frame is 0.02 s here, so 25 frames make half a second, and the expected times and
 * positions follow from that. The journal is shared by all behaviours, so its order shows which
 * state was left and entered first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "fixture/JournalBehaviour.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using AnimationFixture::JournalBehaviour;
using testing::ElementsAre;

class AnimatorTest : public EngineTest {
protected:
    // The journal is static and would otherwise still hold the entries of the test before.
    void SetUp() override {
        EngineTest::SetUp();
        JournalBehaviour::Journal().clear();
    }
    std::vector<std::string>& Journal() { return JournalBehaviour::Journal(); }

    /// stand (looping, 1 s) -> walk while "walk"; walk (2 s) -> stand when "walk" is off; attack
    /// (0.5 s) from any state while "attack", back to stand at its end.
    std::shared_ptr<AnimatorController> Unit() {
        // The clips move different axes, stand along y and walk along x, so a pose tells which of
        // them was applied.
        auto stand = std::make_shared<AnimationClip>("stand");
        stand->SetCurve("", "LocalPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
        stand->WrapMode(ClipWrapMode::Loop);
        auto walk = std::make_shared<AnimationClip>("walk");
        walk->SetCurve("", "LocalPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
        auto attack = std::make_shared<AnimationClip>("attack");
        // This clip has no curves to take a length from, so it is given one.
        attack->Length(0.5f);
        auto controller = std::make_shared<AnimatorController>("unit");
        controller->BoolParameters = {{"walk", false}, {"attack", false}};
        auto s = controller->AddState("stand", stand);
        s->Transitions.push_back({"walk", {{"walk", true}}});
        auto w = controller->AddState("walk", walk);
        w->Transitions.push_back({"stand", {{"walk", false}}});
        auto a = controller->AddState("attack", attack);
        // No condition, but an exit time of 1: the transition waits until the clip has played
        // through once.
        a->Transitions.push_back({"stand", {}, true, 1});
        controller->AnyStateTransitions.push_back({"attack", {{"attack", true}}});
        for (const auto& state : controller->States) {
            auto journal = std::make_shared<JournalBehaviour>();
            journal->mLabel = state->Name();
            // Without this reset the parameter would stay true, and the transition from any state
            // would start attack again as soon as stand was reached.
            if (state->Name() == "attack") journal->mResetOnExit = "attack";
            state->Behaviours.push_back(journal);
        }
        return controller;
    }
};

TEST_F(AnimatorTest, BoolParametersDriveTransitionsAndBehavioursHearEveryStep) {
    auto object = std::make_shared<SceneObject>("unit");
    auto animator = object->Add<Animator>();
    animator->Controller(Unit());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "stand");  // the default, before the first update
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("stand:Enter:stand@unit"));

    animator->SetBool("walk", true);
    Frames(1);  // stand advanced, then left for walk
    // Walk starts at 0 after the frame above. These 25 frames add 0.5 s of its 2 s, which is 0.25,
    // and x has gone 1 of its 4 units.
    Frames(25);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "walk");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.25, 1e-4);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 1, 1e-3);
    Frames(100);  // walk does not loop: it holds its last pose
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 4, 1e-4);

    animator->SetBool("attack", true);
    Frames(1);  // from any state
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "attack");
    // Switched off while attack still plays; otherwise stand would give way to walk again after
    // the attack.
    animator->SetBool("walk", false);
    Frames(25);  // half a second: attack ends, its exit puts "attack" back; then stand
    EXPECT_FALSE(animator->GetBool("attack"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "stand");
    // Attack is entered once, although its parameter stayed true for the whole clip: the
    // transition from any state does not restart the state already running. An Exit is written
    // before the Enter that follows it.
    EXPECT_THAT(Journal(), ElementsAre("stand:Enter:stand@unit", "stand:Exit:stand@unit", "walk:Enter:walk@unit",
                                       "walk:Exit:walk@unit", "attack:Enter:attack@unit", "attack:Exit:attack@unit",
                                       "stand:Enter:stand@unit"));
}

// Two animators share one controller. The behaviours in it serve as patterns, and an animator must
// run copies, or both would write into the same counters. Disabling the second animator must not
// write an Exit either.
TEST_F(AnimatorTest, EachAnimatorRunsItsOwnCopiesOfTheBehaviours) {
    auto controller = Unit();
    auto a = std::make_shared<SceneObject>("a"), b = std::make_shared<SceneObject>("b");
    auto first = a->Add<Animator>(), second = b->Add<Animator>();
    first->Controller(controller);
    second->Controller(controller);
    Frames(5);
    second->Enabled(false);
    Frames(5);
    // The pattern in the controller was never run; each animator counted its own updates.
    auto pattern = std::static_pointer_cast<JournalBehaviour>(controller->FindState("stand")->Behaviours[0]);
    // The cast above holds because Unit() gives its states no other kind of behaviour. Zero
    // updates after ten frames shows that the shared object was left alone.
    EXPECT_EQ(pattern->mUpdates, 0);
    EXPECT_THAT(Journal(), ElementsAre("stand:Enter:stand@a", "stand:Enter:stand@b"));
    EXPECT_EQ(pattern->GetType().FullName(), "AnimationFixture.JournalBehaviour");
}

TEST_F(AnimatorTest, PlayTakesEffectAtOnceAndRefusesWhatIsNotThere) {
    auto object = std::make_shared<SceneObject>("unit");
    auto animator = object->Add<Animator>();
    animator->Controller(Unit());
    // The third argument is a share of the clip, not seconds: 0.5 of 2 s is 1 s, where x is 2. No
    // frame has run yet.
    animator->Play("walk", 0, 0.5f);
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.Name, "walk");
    EXPECT_EQ(info.Length, 2);
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 2, 1e-5);  // posed at once
    animator->Play("walk");                                          // current already: goes on where it stands
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5, 1e-5);
    animator->Speed(2);
    animator->SetBool("walk", true);  // else walk would give way to stand
    // One frame at double speed is 0.04 s, or 0.02 of the 2 s clip, so 0.5 becomes 0.52.
    Frames(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.52, 1e-4);

    animator->Play("fly");
    animator->Play("walk", 3);
    animator->SetBool("run", true);
    EXPECT_FALSE(animator->GetBool("run"));
    // The four are the unknown state, the missing layer, and the unknown parameter once when set
    // and once when read.
    EXPECT_EQ(Logged(LogType::Warning).size(), 4u);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).Name, "");
    EXPECT_TRUE(animator->HasState(0, "attack"));
    EXPECT_FALSE(animator->HasState(1, "attack"));
}

// Clips are named in the JSON and looked up in the list passed in. A condition without a "value"
// waits for true, as in the transition from idle to run.
TEST_F(AnimatorTest, ControllersReadFromJsonWithTheirBehaviours) {
    auto idle = std::make_shared<AnimationClip>("idle"), run = std::make_shared<AnimationClip>("run");
    auto controller = AnimatorController::FromJson(R"({
        "name": "hero", "defaultState": "idle", "parameters": {"run": false},
        "states": [
          {"name": "run", "motion": "run", "speed": 2, "transitions": [{"to": "idle", "conditions": [{"parameter": "run", "value": false}]}]},
          {"name": "idle", "motion": "idle", "transitions": [{"to": "run", "conditions": [{"parameter": "run"}]}],
           "behaviours": [{"type": "AnimationFixture.JournalBehaviour", "fields": {"mLabel": "hero"}}]}],
        "anyState": []})",
                                                   {idle, run});
    ASSERT_TRUE(controller);
    // The named default wins over the order of the states, where run comes first.
    EXPECT_EQ(controller->StartState()->Name(), "idle");
    EXPECT_EQ(controller->FindState("run")->Speed(), 2);
    // The order follows the states, not the list that was passed in.
    EXPECT_EQ(controller->AnimationClips(), (std::vector<std::shared_ptr<AnimationClip>>{run, idle}));
    auto object = std::make_shared<SceneObject>("h");
    object->Add<Animator>()->Controller(controller);
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("hero:Enter:idle@h"));

    // The faults are a clip that is not in the list, a type that is no behaviour, an unknown
    // field, a parameter that is not a bool, and states that are not an array. Unlike in an object
    // template, an unknown field here refuses the whole controller.
    for (const char* bad : {R"({"states": [{"name": "a", "motion": "missing"}]})",
                            R"({"states": [{"name": "a", "behaviours": [{"type": "Engine.SceneObject"}]}]})",
                            R"({"states": [{"name": "a", "behaviours": [{"type": "AnimationFixture.JournalBehaviour",
                                 "fields": {"nothing": 1}}]}]})",
                            R"({"parameters": {"run": 1}, "states": []})", R"({"states": {}})"}) {
        EXPECT_EQ(AnimatorController::FromJson(bad, {idle}), nullptr) << bad;
    }
}

}  // namespace
}  // namespace Engine
