/*
 * Drives unit animators, single facial envelopes and the facial controller with hand-picked times
 * and checks what each step leaves behind. The unit tests run a small JSON state machine frame by
 * frame; its state behaviours report to the unit on the same object and reset animator parameters.
 * The facial tests read blend shape weights back from a two-vertex mesh, mostly without frames, by
 * passing times straight in. Both kinds of object keep state between calls, so the order of steps
 * within a test is part of what it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "host/presentation/animation/BattleUnitComponent.h"
#include "host/presentation/animation/FacialAnimationController.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/render/Mesh.h"

namespace Quorvalin::Testing {
namespace {

using Engine::SceneObject;
using Framework::FacialAnimation;
using Framework::FacialAnimationController;
using testing::ElementsAre;

// stand -> walk while "walk"; walk -> skill1 while "skill1"; skill1 (0.5 s) -> stand at its end.
const char* const kUnitController = R"({
  "parameters": {"walk": false, "stand": true, "attack": false, "skill1": false},
  "states": [
    {"name": "stand", "transitions": [{"to": "walk", "conditions": [{"parameter": "walk"}]}]},
    {"name": "walk", "behaviours": [{"type": "WalkMachine", "fields": {"aniName": "walk"}}],
     "transitions": [{"to": "skill1", "conditions": [{"parameter": "skill1"}]}]},
    {"name": "skill1", "motion": "skill1", "behaviours": [{"type": "SkillMachine", "fields": {"aniName": "skill1"}}],
     "transitions": [{"to": "stand", "hasExitTime": true}]}
  ]})";

class UnitAnimationTest : public PresentationTest {
protected:
    std::shared_ptr<Engine::Animator> Unit(const std::string& aName) {
        auto skill = std::make_shared<Engine::AnimationClip>("skill1");
        // The exit transition of skill1 waits for this length, so the 26 frames that the tests run
        // afterwards must cover 0.5 s.
        skill->Length(0.5f);
        auto object = std::make_shared<SceneObject>(aName);
        auto animator = object->Add<Engine::Animator>();
        animator->Controller(Engine::AnimatorController::FromJson(kUnitController, {skill}, "unit.controller"));
        return animator;
    }
    // Sets each of the three parameters to the opposite of what the walk hook restores, so a hook
    // that does nothing shows. No transition reads "attack" or "stand"; they are here for the
    // reset alone.
    void Walk(Engine::Animator& aAnimator) {
        aAnimator.SetBool("walk", true);
        aAnimator.SetBool("stand", false);
        aAnimator.SetBool("attack", true);
    }
};

TEST_F(UnitAnimationTest, HooksTellTheUnitWhichAnimationBeganAndEndedAndPutTheParametersBack) {
    auto animator = Unit("hero");
    ASSERT_TRUE(animator->Controller());
    auto unit = animator->Owner()->Add<BattleUnitComponent>();
    std::vector<std::string> heard;
    unit->OnAniEnter = [&](std::string aName) { heard.push_back("enter:" + aName); };
    unit->OnAniExit = [&](std::string aName) { heard.push_back("exit:" + aName); };
    // Brings the machine into stand first. That state has no behaviours, so nothing is heard and
    // the list begins with walk.
    Frames(1);
    Walk(*animator);
    Frames(1);
    EXPECT_THAT(heard, ElementsAre("enter:walk"));
    // Leaving walk and entering skill1 fall in the same frame, exit first. Since the exit clears
    // "walk", the machine later rests in stand instead of walking again.
    animator->SetBool("skill1", true);
    Frames(1);  // walk is left: its hook puts walk, stand and attack back
    EXPECT_FALSE(animator->GetBool("walk"));
    EXPECT_TRUE(animator->GetBool("stand"));
    EXPECT_FALSE(animator->GetBool("attack"));
    Frames(26);  // the skill runs out: its hook clears its own parameter
    EXPECT_FALSE(animator->GetBool("skill1"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).Name, "stand");
    EXPECT_THAT(heard, ElementsAre("enter:walk", "exit:walk", "enter:skill1", "exit:skill1"));

    // Disposed, the unit hears nothing more, and the hooks still reset the parameters.
    unit->Dispose();
    Walk(*animator);
    Frames(1);
    animator->SetBool("skill1", true);
    Frames(1);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_FALSE(animator->GetBool("walk"));
}

TEST_F(UnitAnimationTest, HooksOnAnObjectWithoutAUnitStillResetTheParameters) {
    auto animator = Unit("crate");
    Frames(1);
    Walk(*animator);
    Frames(1);
    animator->SetBool("skill1", true);
    Frames(1);
    EXPECT_FALSE(animator->GetBool("walk"));
    EXPECT_TRUE(animator->GetBool("stand"));
    EXPECT_FALSE(animator->GetBool("attack"));
    Frames(26);
    EXPECT_FALSE(animator->GetBool("skill1"));
    // A missing unit is a normal case for the hooks: they skip the report without logging a
    // warning.
    EXPECT_EQ(Logged(Engine::LogType::Warning).size(), 0u);
}

class FacialTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        auto mesh = std::make_shared<Engine::Mesh>();
        mesh->Vertices({{0, 0, 0}, {1, 0, 0}});
        // Shapes are numbered in the order they are added: smile is 0, blink is 1. A frame weight
        // of 100 means that weight 50 moves a vertex by half its delta.
        mesh->AddBlendShapeFrame("smile", 100, {{0, 1, 0}, {0, 2, 0}});
        mesh->AddBlendShapeFrame("blink", 100, {{0, 0, 1}, {0, 0, 1}});
        face = std::make_shared<SceneObject>("face");
        renderer = face->Add<Engine::SkinnedMeshRenderer>();
        renderer->SharedMesh(mesh);
    }
    float Weight(int aShape = 0) const { return renderer->GetBlendShapeWeight(aShape); }

    std::shared_ptr<SceneObject> face;
    std::shared_ptr<Engine::SkinnedMeshRenderer> renderer;
};

TEST_F(FacialTest, AnEnvelopeFadesInHoldsFadesOutAndEndsOnItsLastWeight) {
    renderer->SetBlendShapeWeight(0, 33);
    // Start 1, fade-in 2, hold 3, fade-out 4; weights 0, 80, 20.
    FacialAnimation envelope(renderer, 0, 1, 2, 0, 3, 80, 4, 20, 1, 0);
    EXPECT_EQ(Weight(), 0);  // set at once
    // The length is fade-in, hold and fade-out, 2 + 3 + 4; the start delay of 1 is not counted.
    EXPECT_FLOAT_EQ(envelope.Length(), 9);
    struct Step {
        float time;
        float weight;
    };
    // At 2 the fade-in is half done: 40. At 4.5 the hold writes nothing, so 40 stays instead of
    // 80. At 8, halfway through the fade-out from 80 to 20, it is 50. At 10.5 the end is past: 20
    // is written and the envelope goes inactive, so the second 2 leaves 20 where the first gave
    // 40.
    for (const Step& s : {Step{0.5f, 0}, {2, 40}, {4.5f, 40}, {8, 50}, {10.5f, 20}, {2, 20}}) {
        envelope.PlayStatic(s.time);
        EXPECT_FLOAT_EQ(Weight(), s.weight) << s.time;
    }
    // The end made it inactive; Stop writes 0 and rewinds, but it stays inactive until played.
    envelope.Stop();
    envelope.Update(2);
    EXPECT_EQ(Weight(), 0);  // inactive: nothing written
    envelope.Play();
    envelope.Update(0);  // no step: nothing moves
    EXPECT_EQ(Weight(), 0);
    envelope.Update(0.5f);  // the time went on while inactive: 2.5 now, in the fade-in
    // 2.5 is 1.5 s into the 2 s fade-in: 80 * 0.75 = 60.
    EXPECT_FLOAT_EQ(Weight(), 60);
}

TEST_F(FacialTest, WeightsAreClampedAndPlayCountsShowOnTheFirstPlaysOfEachCycle) {
    FacialAnimation clamped(renderer, 0, 0, 1, 150, 1, 40, 1, -5, 1, 0);
    clamped.PlayStatic(0);
    EXPECT_FLOAT_EQ(Weight(), 100);
    clamped.PlayStatic(0.5f);
    // Halfway from 100 to 40. The ends are clamped before blending; with the raw 150 it would be
    // 95.
    EXPECT_FLOAT_EQ(Weight(), 70);
    clamped.PlayStatic(4);
    EXPECT_FLOAT_EQ(Weight(), 0);

    struct Case {
        int show, hide;
        std::vector<bool> active;
    };
    // With show 1 and hide 2 a cycle is three plays: the first is active, the next two are not,
    // and the fourth begins a new cycle. With show 0 no play is active.
    const Case cases[] = {
        {1, 2, {true, false, false, true, false}},
        {0, 0, {false, false, false}},
        {2, -3, {true, true, true, true}},  // n = -1: the count is 1 after every play
    };
    for (const auto& c : cases) {
        FacialAnimation envelope(renderer, 1, 0, 1, 0, 1, 100, 1, 0, c.show, c.hide);
        for (size_t i = 0; i < c.active.size(); ++i) {
            envelope.Play();
            // A marker that no envelope can write, as weights are clamped to 0 and above. It is
            // set after Play, so only a write by PlayStatic removes it.
            renderer->SetBlendShapeWeight(1, -1);
            envelope.PlayStatic(0.5f);  // an active envelope writes here, an inactive one does not
            EXPECT_EQ(Weight(1) != -1, c.active[i]) << c.show << "," << c.hide << " play " << i;
        }
    }
}

TEST_F(FacialTest, TheControllerPlaysOneClipAtATimeAndMovesTheMeshesVertices) {
    FacialAnimationController controller(renderer);
    controller.AddFacialAmination("smile", 0, 0, 1, 0, 10, 100, 1, 0, 1, 0);
    controller.AddFacialAmination("blink", 1, 0, 1, 0, 10, 50, 1, 0, 1, 0);
    controller.Play("smile");
    controller.Update(0.5f);
    Engine::Mesh baked;
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.VertexCount(), 2);
    EXPECT_NEAR(baked.Vertices()[1].y, 1, 1e-5);  // half of the smile's 2
    EXPECT_NEAR(baked.Vertices()[1].z, 0, 1e-5);

    controller.Play("smile");  // again while current: counts go up, time goes on
    controller.Update(0.25f);
    // 0.5 + 0.25 gives 75; a restart at the second Play would give 25.
    EXPECT_FLOAT_EQ(Weight(0), 75);
    controller.Play("blink");  // the smile stops first
    EXPECT_EQ(Weight(0), 0);
    controller.Update(0.5f);
    EXPECT_FLOAT_EQ(Weight(1), 25);
    // The time reaches 1, where the hold begins. The fade-in's target of 50 is therefore never
    // written, and the weight keeps its last blended value.
    controller.Update(0.5f);  // holding: nothing is written
    EXPECT_FLOAT_EQ(Weight(1), 25);
    controller.Play("smile");  // back again: from time 0
    controller.Update(0.25f);
    EXPECT_FLOAT_EQ(Weight(0), 25);
    EXPECT_EQ(Weight(1), 0);

    // Removing from the clip that plays removes from the current clip too.
    controller.RemoveFacialAmination("smile", 0);
    controller.RemoveFacialAmination("nothing", 0);
    EXPECT_EQ(Weight(0), 0);
    // Had the envelope stayed in the current clip, this step would bring the weight to 50.
    controller.Update(0.25f);
    EXPECT_EQ(Weight(0), 0);
    controller.Play("unknown");
    controller.Update(1);
    controller.Stop();
    EXPECT_EQ(Weight(1), 0);
}

TEST_F(FacialTest, AnIndexThatNamesNoBlendShapeIsSkippedWithOneWarning) {
    // The mesh has shapes 0 and 1, so 2 is the first index past the end. Each envelope is updated
    // twice yet warns once, which makes three warnings; the one without a renderer adds none.
    for (int index : {-1, 2, 1 << 30}) {
        FacialAnimation envelope(renderer, index, 0, 1, 0, 1, 100, 1, 0, 1, 0);
        envelope.Update(0.5f);
        envelope.Update(0.5f);
    }
    FacialAnimation bare(nullptr, 0, 0, 1, 0, 1, 100, 1, 0, 1, 0);  // no renderer
    bare.Update(0.5f);
    EXPECT_EQ(Warnings("is not one of the mesh's 2"), 3u);
    EXPECT_EQ(Weight(0), 0);
    EXPECT_EQ(Weight(1), 0);
}

}  // namespace
}  // namespace Quorvalin::Testing
