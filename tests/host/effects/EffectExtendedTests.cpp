/*
 * Drives one effect through showing, hiding, pausing, scaling and timed play, and reads the
 * outcome from the parts it controls. The fixture puts those parts into the effect's public lists,
 * and each test calls the effect and then looks at the particles, animations, trails and
 * materials. Materials are shared with an object outside the effect, so what is written to them
 * shows there too and has to be undone. Time passes only through Frames, so play lengths are
 * counted in simulated seconds. The last test repeats the main calls from script.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LogFixture.h"
#include "ScriptTestSupport.h"
#include "host/core/frame/Timer.h"
#include "host/effects/scene/EffectExtended.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/animation/ClipState.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/ParticleSystemRenderer.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SceneEx::Testing {

namespace {

// The initializer registers the environment before the tests run, and the test framework owns and
// deletes it. The variable exists only to make that happen.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

using Framework::Testing::LogTest;

/// An effect root with one of each thing it drives: particles (with a trail material), a clip
/// player, an animator, a trail and a mesh renderer whose material another object shares.
class EffectTest : public LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        // The grade is static and one test raises it to 3, so it is set again for every test.
        EffectExtended::SessionEffectGrade(2);
        root = std::make_shared<Engine::SceneObject>("effect");
        effect = root->Add<EffectExtended>();
        ps = root->Add<Engine::ParticleSystem>();
        auto psRenderer = root->Get<Engine::ParticleSystemRenderer>();
        // Adding the particle system may already have brought its renderer along, so one is added
        // only when none is found.
        if (!psRenderer) psRenderer = root->Add<Engine::ParticleSystemRenderer>();
        psRenderer->SharedMaterial(particleMat);
        psRenderer->TrailMaterial(trailMat);
        auto child = Child("mesh");
        meshRenderer = child->Add<Engine::MeshRenderer>();
        meshRenderer->SharedMaterial(sharedMat);
        player = root->Add<Engine::ClipPlayer>();
        player->AddClip(std::make_shared<Engine::AnimationClip>("spin"), "spin");
        animator = root->Add<Engine::Animator>();
        trail = Child("trail")->Add<Engine::TrailRenderer>();
        trail->WidthMultiplier(3);
        particleMat->RenderQueue(3000);
        trailMat->RenderQueue(3100);
        sharedMat->RenderQueue(2000);
        effect->ListPS = {ps};
        effect->ListAnim = {player};
        effect->ListAmr = {animator};
        effect->ListTrail = {trail};
        effect->ListRenderer = {psRenderer, meshRenderer};
        other = std::make_shared<Engine::SceneObject>("other");
        other->Add<Engine::MeshRenderer>()->SharedMaterial(sharedMat);
    }
    void TearDown() override {
        // Some tests destroy the root themselves, and a played effect can do so too.
        if (!root->IsDestroyed()) root->DestroyImmediate();
        other->DestroyImmediate();
        LogTest::TearDown();
    }
    std::shared_ptr<Engine::SceneObject> Child(const std::string& aName) {
        auto child = std::make_shared<Engine::SceneObject>(aName);
        child->GetTransform().SetParent(&root->GetTransform(), false);
        return child;
    }

    // The fixture keeps its own pointers to the materials, so their queues can still be read after
    // the effect is destroyed.
    std::shared_ptr<Engine::Material> particleMat = std::make_shared<Engine::Material>(nullptr);
    std::shared_ptr<Engine::Material> trailMat = std::make_shared<Engine::Material>(nullptr);
    std::shared_ptr<Engine::Material> sharedMat = std::make_shared<Engine::Material>(nullptr);
    std::shared_ptr<Engine::SceneObject> root, other;
    std::shared_ptr<EffectExtended> effect;
    std::shared_ptr<Engine::ParticleSystem> ps;
    std::shared_ptr<Engine::MeshRenderer> meshRenderer;
    std::shared_ptr<Engine::ClipPlayer> player;
    std::shared_ptr<Engine::Animator> animator;
    std::shared_ptr<Engine::TrailRenderer> trail;
};

// With the session grade at 2, grades 1 and 2 are shown and 3 is hidden, whatever state the
// children started in.
TEST_F(EffectTest, TheFirstFrameShowsTheChildrenUpToTheSessionGrade) {
    std::vector<std::shared_ptr<Engine::SceneObject>> children;
    for (int grade : {1, 2, 3}) {
        children.push_back(Child("graded" + std::to_string(grade)));
        children.back()->SetActive(grade != 2);  // one that starts hidden, one that starts shown too high
        effect->EffectObjInfo.push_back({children.back(), grade});
    }
    effect->EffectObjInfo.push_back({nullptr, 0});  // an entry without an object is skipped
    Frames(1);
    EXPECT_TRUE(children[0]->ActiveSelf());
    EXPECT_TRUE(children[1]->ActiveSelf());
    EXPECT_FALSE(children[2]->ActiveSelf());
    EXPECT_EQ(effect->GetDefaultGrade(children[2]), 3);
    // An object without an entry has the default grade 0.
    EXPECT_EQ(effect->GetDefaultGrade(root), 0);

    EffectExtended::SessionEffectGrade(3);
    // Start is called by hand to apply the raised grade, as the first frame has already gone by.
    effect->Start();
    EXPECT_TRUE(children[2]->ActiveSelf());
}

TEST_F(EffectTest, ASpeedSetWhileHiddenWaitsForShowAndPauseRestoresTheFirstSpeed) {
    effect->Hide();
    // A speed set while hidden is only remembered. Both the reported speed and the particles stay
    // at 1 until Show applies it.
    effect->SetSpeed(2);
    EXPECT_FLOAT_EQ(effect->Speed(), 1);
    EXPECT_FLOAT_EQ(ps->Main().SimulationSpeed, 1);

    effect->Show();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FLOAT_EQ(effect->Speed(), 2);
    EXPECT_FLOAT_EQ(ps->Main().SimulationSpeed, 2);
    EXPECT_FLOAT_EQ(player->GetState("spin")->Speed(), 2);
    EXPECT_FLOAT_EQ(animator->Speed(), 2);

    effect->Pause();
    // The second pause finds a speed of 0. If it stored that as the speed to return to, Resume
    // would leave the effect standing still.
    effect->Pause();
    EXPECT_FLOAT_EQ(effect->Speed(), 0);
    EXPECT_FLOAT_EQ(animator->Speed(), 0);
    effect->Resume();
    EXPECT_FLOAT_EQ(effect->Speed(), 2);
    EXPECT_FLOAT_EQ(ps->Main().SimulationSpeed, 2);
    effect->Resume();  // not paused: nothing
    EXPECT_FLOAT_EQ(effect->Speed(), 2);
}

// The two sides differ on purpose: after 1.5 the getter gives 1 while the materials hold 1.5.
TEST_F(EffectTest, TransparencyIsStoredClampedAndReachesSharedMaterialsAsPassed) {
    for (float value : {1.5f, -0.2f, 0.25f}) {
        SCOPED_TRACE(value);
        effect->Transparency(value);
        EXPECT_FLOAT_EQ(effect->Transparency(), std::clamp(value, 0.0f, 1.0f));
        for (const auto& mat : {particleMat, trailMat, sharedMat})
            EXPECT_FLOAT_EQ(mat->GetFloat("_Transparency"), value);
    }
    // A material destroyed since the collection is skipped.
    trailMat->Destroy();
    // The fixture still holds the destroyed trail material, so its pointer is not null. The effect
    // has to check the material itself and go on to the ones after it.
    effect->Transparency(0.5f);
    EXPECT_FLOAT_EQ(sharedMat->GetFloat("_Transparency"), 0.5f);
}

TEST_F(EffectTest, RenderQueueOffsetsReplaceEachOtherAndAreUndoneWhenTheEffectGoes) {
    effect->OffsetRenderQueue(10);
    // An offset counts from the original queue, not from the current one: 3000 + 20 = 3020, not
    // 3030.
    effect->OffsetRenderQueue(20);
    EXPECT_EQ(particleMat->RenderQueue(), 3020);
    EXPECT_EQ(trailMat->RenderQueue(), 3120);
    EXPECT_EQ(sharedMat->RenderQueue(), 2020);
    effect->RevertRenderQueue();
    EXPECT_EQ(sharedMat->RenderQueue(), 2000);

    effect->OffsetRenderQueue(5);
    // The shared material outlives the effect and is used by another object, so an offset left on
    // it would change that object's draw order for good.
    root->DestroyImmediate();
    EXPECT_EQ(particleMat->RenderQueue(), 3000);
    EXPECT_EQ(sharedMat->RenderQueue(), 2000);
}

// Trail widths are multiplied by new scale over old: 3 * 2 / 1 = 6, then back to 6 * 1 / 2 = 3. A
// scale of 0 would leave nothing to divide by next time, so it is ignored.
TEST_F(EffectTest, ScaleWidensTrailsByTheChangeAndIgnoresZero) {
    effect->SetScale(2);
    EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 6);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().y, 2);
    effect->SetScale(0);
    EXPECT_FLOAT_EQ(effect->Scale, 2);
    effect->SetScale(1);
    EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 3);
    // Scaling per axis touches the transform only. Scale and the trail widths keep their values,
    // so the next ratio is still right.
    effect->SetScale3({1, 4, 1});
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().y, 4);
    EXPECT_FLOAT_EQ(effect->Scale, 1);
    EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 3);
}

// Scale is a field that scripts may write. A value written there that no SetScale could have left
// gives no ratio for the trails: they keep their widths, and the new scale is taken as it comes.
// A scale that is not a finite number is ignored like 0.
TEST_F(EffectTest, AScaleWrittenByHandGivesTrailsNoRatioAndNeverAnInfiniteWidth) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each value breaks the ratio in its own way: 2 / 0 and 2 divided by the smallest denormal are
    // infinite, 2 / inf would shrink the trail to 0, and NaN spreads to the width.
    for (float written : {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), inf, -inf, nan}) {
        SCOPED_TRACE(written);
        // The round before ended at a width of 6, so the width is put back first.
        trail->WidthMultiplier(3);
        effect->Scale = written;
        effect->SetScale(2);
        EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 3);
        EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().x, 2);
        EXPECT_FLOAT_EQ(effect->Scale, 2);
        effect->SetScale(4);  // from here on the ratio is known again
        EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 6);
    }
    for (float passed : {inf, -inf, nan}) {
        SCOPED_TRACE(passed);
        effect->SetScale(passed);
        EXPECT_FLOAT_EQ(effect->Scale, 4);
        EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().y, 4);
        EXPECT_FLOAT_EQ(trail->WidthMultiplier(), 6);
    }
}

TEST_F(EffectTest, PlayCallsBackAndDestroysAfterItsLength) {
    // Without a length there is no moment at which to call back or destroy, so Play refuses and
    // returns false.
    effect->TimeLength = 0;
    EXPECT_FALSE(effect->Play([] {}, true));
    effect->TimeLength = 1.5f;
    // Timers are counted across the program, so the test compares with the count from before the
    // call.
    const size_t before = Timer::LiveCount();
    EXPECT_TRUE(effect->Play(nullptr, false));
    Frames(1);
    EXPECT_EQ(Timer::LiveCount(), before);  // nothing to do: nothing scheduled

    int calls = 0;
    EXPECT_TRUE(effect->Play([&] { ++calls; }, true));
    // Seven frames of 0.2 s make 1.4 s, short of 1.5. Two more make 1.8 s, and the callback must
    // have run exactly once, with the effect destroyed as well.
    Frames(7, 0.2f);  // 1.4 s
    EXPECT_EQ(calls, 0);
    Frames(2, 0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(root->IsDestroyed());
}

TEST_F(EffectTest, HideCancelsThePlayAndATimerThatOutlivesItsEffectDoesNothing) {
    effect->TimeLength = 1;
    int calls = 0;
    effect->Play([&] { ++calls; }, true);
    effect->Hide();
    // Two seconds pass, twice the play's length, so a timer that was still running would have
    // fired.
    Frames(20, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(root->IsDestroyed());

    // The first play's timer is replaced, not cancelled; the effect is destroyed before either ends.
    effect->Show();
    effect->Play([&] { ++calls; }, true);
    effect->Play([&] { ++calls; }, true);
    // Timers may still end after this, and must notice that their effect is gone before calling
    // back or destroying.
    root->DestroyImmediate();
    Frames(20, 0.1f);
    EXPECT_EQ(calls, 0);
}

TEST_F(EffectTest, ScriptsDriveTheEffectThroughItsHandle) {
    Engine::Testing::ScriptsBeside scripts;
    // The names declared here, such as fx and Engine, are used again by the next Eval, and done is
    // kept on global for the last one. The transparency of 2 reads back as 1 because the getter is
    // clamped.
    EXPECT_EQ(scripts.Eval("const { Engine, Quorvalin } = require('host');"
                           "const Fx = Quorvalin.Framework.SceneEx.EffectExtended;"
                           "const fx = new Engine.SceneObject('scripted').AddComponent(Fx);"
                           "const r = new Engine.SceneObject('r').AddComponent(Engine.MeshRenderer);"
                           "global.mat = new Engine.Material(null); r.SharedMaterial = global.mat;"
                           "fx.ListRenderer = [r]; fx.TimeLength = 0.5;"
                           "fx.Transparency = 2; fx.SetSpeed(3); global.done = 0;"
                           "const ok = fx.Play(() => { global.done++; }, true);"
                           "[ok, fx.Transparency, fx.Speed, fx.ListRenderer.length, Fx.SessionEffectGrade,"
                           " Quorvalin.Framework.SceneEx.EffectExtended.TransparencyMaterialParam].join()"),
              "true,1,3,1,2,_Transparency");
    // A scale written straight into the field, as a script may: the next SetScale leaves the trail
    // as wide as it was.
    EXPECT_EQ(scripts.Eval("const t = new Engine.SceneObject('t').AddComponent(Engine.TrailRenderer);"
                           "t.WidthMultiplier = 2; fx.ListTrail = [t]; fx.Scale = 0; fx.SetScale(3);"
                           "[fx.Scale, t.WidthMultiplier].join()"),
              "3,2");
    // Thirty frames of 0.02 s make 0.6 s, past the length of 0.5 set by the script. The play then
    // calls back once and destroys the object, so it can no longer be found by name.
    Frames(30, 0.02f);
    EXPECT_EQ(scripts.Eval("global.done"), "1");
    EXPECT_TRUE(Engine::SceneObject::Find("scripted") == nullptr);
}

}  // namespace

}  // namespace Quorvalin::Framework::SceneEx::Testing
