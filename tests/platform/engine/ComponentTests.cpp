/*
 * Checks the life of scene objects and components from creation through enabling, frame steps and
 * disabling to destruction, and how the runtime's step lists cope with members that come and go
 * during a walk. The usual pattern is to build objects, run whole frames through the fixture, and
 * compare a shared journal of step names with the expected order. Several tests drop their own
 * handles at once, because the scene keeps live objects by itself until they are destroyed. Local
 * component types override single steps to act in the middle of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/system/MemoryStats.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using ComponentTest = EngineTest;

std::vector<std::string>& Journal() { return JournalComponent::Journal(); }

// The label is set after the component has joined its object, so the steps taken during the join
// are written under the default label "c". On an active object, `Add(o, "v")` leaves "c:Created"
// and "c:Enabled" behind. Tests with other labels therefore clear the journal once their setup is
// done.
std::shared_ptr<JournalComponent> Add(SceneObject& aObject, const char* aLabel) {
    auto c = aObject.Add<JournalComponent>();
    c->mLabel = aLabel;
    return c;
}

TEST_F(ComponentTest, StepsFollowTheLifeOfTheComponent) {
    auto object = std::make_shared<SceneObject>("o");
    object->SetActive(false);
    auto c = Add(*object, "c");
    EXPECT_THAT(Journal(), ElementsAre("c:Created"));  // inactive: created, not enabled
    // This frame of 0.02 s uses up one whole physics step that nobody receives, so the gathering
    // for physics starts again from zero below.
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("c:Created"));

    object->SetActive(true);
    Frames(1, 0.01);  // no physics step yet
    EXPECT_THAT(Journal(), ElementsAre("c:Created", "c:Enabled", "c:FirstFrame", "c:Frame", "c:Late"));

    Journal().clear();
    c->Enabled(false);
    Frames(1, 0.005);
    c->Enabled(true);
    // The sum runs over three frames, including the one spent disabled: 0.01 + 0.005 + 0.005 =
    // 0.02 s, one physics step.
    Frames(1, 0.005);  // re-enabled: no second first-frame step; 0.02 s gathered for physics
    EXPECT_THAT(Journal(), ElementsAre("c:Disabled", "c:Enabled", "c:Physics", "c:Frame", "c:Late"));

    Journal().clear();
    object->DestroyImmediate();
    EXPECT_THAT(Journal(), ElementsAre("c:Disabled", "c:Destroyed"));
    EXPECT_TRUE(c->IsDestroyed());
    EXPECT_TRUE(object->IsDestroyed());
    // One more frame shows that the destroyed component has left the step lists: the journal stays
    // as it was.
    Frames(1);
    EXPECT_THAT(Journal(), ElementsAre("c:Disabled", "c:Destroyed"));
}

// Destruction makes two passes over the tree, parents before children: first the enabled
// components are disabled, then every component is destroyed. The component on the inactive object
// was never enabled, so it gets its destroyed step without a disabled one.
TEST_F(ComponentTest, DestroyingAnObjectDisablesThenDestroysItsWholeTree) {
    auto root = std::make_shared<SceneObject>("root");
    auto child = std::make_shared<SceneObject>("child");
    child->GetTransform().SetParent(&root->GetTransform());
    auto inactive = std::make_shared<SceneObject>("inactive");
    inactive->GetTransform().SetParent(&child->GetTransform());
    inactive->SetActive(false);
    Add(*root, "r");
    Add(*child, "c");
    Add(*inactive, "i");
    Journal().clear();

    root->DestroyImmediate();
    EXPECT_THAT(Journal(), ElementsAre("r:Disabled", "c:Disabled", "r:Destroyed", "c:Destroyed", "i:Destroyed"));
    EXPECT_TRUE(inactive->IsDestroyed());
    EXPECT_EQ(SceneObject::Find("root"), nullptr);
    EXPECT_EQ(root->GetScene(), nullptr);
}

TEST_F(ComponentTest, DeferredDestructionWaitsForTheEndOfTheFrame) {
    // Asks for the destruction of its target once. Clearing the pointer afterwards also gives up
    // the reference, so this component does not keep the victim's memory alive.
    struct Destroyer : Component {
        std::shared_ptr<SceneObject> target;
        void OnFrame() override {
            if (target) target->Destroy();
            target = nullptr;
        }
    };
    auto victim = std::make_shared<SceneObject>("victim");
    // The handle to the object ends with this statement, and only the component's is kept. The
    // object still takes part in the frame because the scene holds it.
    auto destroyer = std::make_shared<SceneObject>("destroyer")->Add<Destroyer>();
    destroyer->target = victim;
    Add(*victim, "v");  // steps after the destroyer in the same frame
    Journal().clear();
    // At 0.01 s the frame is too short for a physics step, so none appears in the expected order.
    Frames(1, 0.01);
    EXPECT_THAT(Journal(), ElementsAre("v:FirstFrame", "v:Frame", "v:Late", "v:Disabled", "v:Destroyed"));
    EXPECT_TRUE(victim->IsDestroyed());

    // With a delay, the object goes at the end of the frame in which the delay has passed.
    auto later = std::make_shared<SceneObject>("later");
    // Frames here last 0.02 s. After two of them 0.04 s have passed, less than the delay; the
    // third brings 0.06 s and the object goes.
    later->Destroy(0.05f);
    Frames(2);
    EXPECT_FALSE(later->IsDestroyed());
    Frames(1);
    EXPECT_TRUE(later->IsDestroyed());
}

TEST_F(ComponentTest, DestroyedObjectsLeaveTheSceneWhileHoldersKeepThemReadable) {
    auto object = std::make_shared<SceneObject>("o");
    auto component = Add(*object, "c");
    std::weak_ptr<SceneObject> watch = object;
    object->DestroyImmediate();
    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->Name(), "o");
    // While the object's memory lives, a component destroyed along with it still reaches its
    // owner. Once the last handle is gone, the same call gives null, so the component does not
    // keep its owner alive.
    EXPECT_EQ(component->Owner(), object);
    EXPECT_EQ(SceneObject::Find("o"), nullptr);

    object.reset();  // the scene held nothing more: the object is freed
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(component->IsDestroyed());
    EXPECT_EQ(component->Owner(), nullptr);
    EXPECT_EQ(component->GetTransform(), nullptr);
}

// One way for a component to destroy something from inside its own frame step. With `immediate`
// the target goes during the call, otherwise at the end of the frame.
struct MidFrameCase {
    const char* name;
    enum Target { Self, Owner, Parent, LaterSibling } target;
    bool immediate;
};

class MidFrameDestruction : public EngineTest, public testing::WithParamInterface<MidFrameCase> {};

// The destroyer runs in the middle of a frame step walk; ASan builds catch any use after free.
TEST_P(MidFrameDestruction, IsSafeAndTheRestOfTheFrameRuns) {
    const auto& c = GetParam();
    struct Destroyer : Component {
        MidFrameCase param;
        std::weak_ptr<SceneObject> sibling;
        void OnFrame() override {
            // Taken before the switch, so that the owner can still be used for the call even when
            // the call removes it from the scene.
            auto owner = Owner();
            switch (param.target) {
                case MidFrameCase::Self:
                    param.immediate ? DestroyImmediate() : Destroy();
                    break;
                case MidFrameCase::Owner:
                    param.immediate ? owner->DestroyImmediate() : owner->Destroy();
                    break;
                case MidFrameCase::Parent: {
                    auto parent = SharedFrom(owner->Parent());
                    param.immediate ? parent->DestroyImmediate() : parent->Destroy();
                    break;
                }
                case MidFrameCase::LaterSibling:
                    // The sibling is held weakly, so the destroyer itself never prolongs its life.
                    if (auto s = sibling.lock()) param.immediate ? s->DestroyImmediate() : s->Destroy();
                    break;
            }
            // Still safe to touch ourselves after the call.
            Enabled(false);
        }
    };
    auto parent = std::make_shared<SceneObject>("parent");
    auto object = std::make_shared<SceneObject>("object");
    object->GetTransform().SetParent(&parent->GetTransform());
    auto destroyer = object->Add<Destroyer>();
    destroyer->param = c;
    // The sibling and the bystander are made after the destroyer, so their frame steps come later
    // in the same walk. The sibling case depends on this order.
    auto sibling = std::make_shared<SceneObject>("sibling");
    Add(*sibling, "s");
    destroyer->sibling = sibling;
    auto bystander = std::make_shared<SceneObject>("bystander");
    Add(*bystander, "b");
    std::weak_ptr<Destroyer> watch = destroyer;
    // With the test's own handles gone, the scene alone keeps these objects. The weak pointer can
    // then tell whether destruction really frees the component or something still holds on to it.
    destroyer.reset();
    object.reset();
    parent.reset();

    Frames(1);
    // Only an immediate destruction reaches the sibling before its turn in the walk. With
    // "SiblingLater" it still takes its frame step, count 1, and goes at the end of the frame;
    // with "SiblingNow" the count is 0.
    const bool siblingRan = !(c.target == MidFrameCase::LaterSibling && c.immediate);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "s:Frame"), siblingRan ? 1 : 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b:Late"), 1);
    // In the sibling cases the destroyer is merely disabled and its object stays in the scene, so
    // it must not be expected to expire.
    if (c.target != MidFrameCase::LaterSibling) {
        EXPECT_TRUE(watch.expired());
    }
    Frames(1);
    // A second frame shows that the lists are still in order after the removal: the bystander has
    // taken one frame step in each of the two frames.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b:Frame"), 2);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MidFrameDestruction,
                         testing::Values(MidFrameCase{"SelfNow", MidFrameCase::Self, true},
                                         MidFrameCase{"SelfLater", MidFrameCase::Self, false},
                                         MidFrameCase{"OwnerNow", MidFrameCase::Owner, true},
                                         MidFrameCase{"OwnerLater", MidFrameCase::Owner, false},
                                         MidFrameCase{"ParentNow", MidFrameCase::Parent, true},
                                         MidFrameCase{"SiblingNow", MidFrameCase::LaterSibling, true},
                                         MidFrameCase{"SiblingLater", MidFrameCase::LaterSibling, false}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(ComponentTest, ComponentsWithoutStepsAddNothingToAFrame) {
    struct Plain : Component {};
    struct Ticking : Component {
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    auto& runtime = SceneRuntime::Get();
    auto first = std::make_shared<SceneObject>("first");
    first->Add<Plain>();
    // This frame has to come before the mass creation below, since it is what teaches the runtime
    // about the class.
    Frames(1);  // the class shows that it takes no steps
    for (int i = 0; i < 10000; ++i) std::make_shared<SceneObject>("plain")->Add<Plain>();
    auto ticking = std::make_shared<SceneObject>("ticking")->Add<Ticking>();
    Frames(1);
    // Among 10002 added components only the ticking one overrides a step, so the frame list counts
    // 1 and the other three lists count 0.
    for (ComponentStep step :
         {ComponentStep::FirstFrame, ComponentStep::PhysicsStep, ComponentStep::Frame, ComponentStep::LateFrame})
        EXPECT_EQ(runtime.Steps(step).Count(), step == ComponentStep::Frame ? 1u : 0u) << static_cast<int>(step);
    Frames(2);
    // One frame before the counts were read and two after them make three.
    EXPECT_EQ(ticking->frames, 3);
}

// Until the first pause, every live component sits in the pause and quit lists, which no frame walks.
TEST_F(ComponentTest, ComponentsComingAndGoingLeaveNoSlotsBehindInTheNoticeLists) {
    struct Noticed : Component {
        std::vector<bool> pauses;
        void OnPause(bool aPaused) override { pauses.push_back(aPaused); }
    };
    auto object = std::make_shared<SceneObject>("o");
    auto kept = object->Add<Noticed>();
    auto toggled = object->Add<Noticed>();
    Frames(1);
    // A reference to the live list, so the later count reflects the toggling in between.
    auto& pauseList = SceneRuntime::Get().Steps(ComponentStep::Pause);
    const size_t members = pauseList.Count();
    const int64_t before = MemoryStats::TotalAllocatedMemory();
    // Each round leaves the list and joins it again. If a round left even one 8-byte slot behind,
    // 500000 rounds would gather 4000000 bytes, well above the limit of 1 << 20 = 1048576.
    for (int i = 0; i < 500000; ++i) {
        toggled->Enabled(false);
        toggled->Enabled(true);
    }
    EXPECT_LT(MemoryStats::TotalAllocatedMemory() - before, 1 << 20);
    EXPECT_EQ(pauseList.Count(), members);

    Application::SetPaused(true);
    Application::SetPaused(false);
    // Exactly one notice per change also rules out duplicates: a component listed twice after its
    // toggling would record each value twice.
    EXPECT_THAT(kept->pauses, ElementsAre(true, false));
    EXPECT_THAT(toggled->pauses, ElementsAre(true, false));
}

// Members that leave in the middle of a walk are skipped, also when enough leave to compact the list.
TEST_F(ComponentTest, ManyMembersLeavingDuringAWalkAreSkippedAndTheRestVisitedOnce) {
    struct Noticed : Component {
        std::vector<bool> pauses;
        void OnPause(bool aPaused) override { pauses.push_back(aPaused); }
    };
    // Records its own notice first, then disables the followers while the list is still being
    // walked. It is added before them, so their turns are yet to come when it does so.
    struct Leader : Noticed {
        std::vector<std::shared_ptr<Noticed>> followers;
        void OnPause(bool aPaused) override {
            Noticed::OnPause(aPaused);
            for (auto& follower : followers) follower->Enabled(false);
        }
    };
    auto object = std::make_shared<SceneObject>("o");
    auto leader = object->Add<Leader>();
    for (int i = 0; i < 100; ++i) leader->followers.push_back(object->Add<Noticed>());
    // Placed behind the 100 leavers, this member would be missed or visited twice if compaction
    // shifted the walk's position wrongly.
    auto last = object->Add<Noticed>();
    Frames(1);
    Application::SetPaused(true);
    EXPECT_THAT(leader->pauses, ElementsAre(true));
    EXPECT_THAT(last->pauses, ElementsAre(true));
    // The followers were in the list when the walk began, yet being disabled before their turn is
    // enough to keep the notice from them.
    for (const auto& follower : leader->followers) EXPECT_TRUE(follower->pauses.empty());
    Application::SetPaused(false);
    EXPECT_THAT(last->pauses, ElementsAre(true, false));
}

TEST_F(ComponentTest, ComponentsMadeDuringAFrameStartBeforeTheirFirstFrameStep) {
    struct Spawner : Component {
        void OnFrame() override {
            // Limits the spawning to the first frame; otherwise the second would add another
            // component and its entries to the journal.
            if (Time::FrameCount() != 1) return;
            std::make_shared<SceneObject>("spawned")->Add<JournalComponent>();
        }
    };
    std::make_shared<SceneObject>("spawner")->Add<Spawner>();
    Frames(1, 0.01);
    // Creation and enabling happen at once inside the spawner's step. The remaining steps wait for
    // the next frame, so there is no late step without a first-frame step before it.
    EXPECT_THAT(Journal(), ElementsAre("c:Created", "c:Enabled"));
    // The two frames of 0.01 s together make the 0.02 s of one physics step.
    Frames(1, 0.01);
    EXPECT_THAT(Journal(), ElementsAre("c:Created", "c:Enabled", "c:FirstFrame", "c:Physics", "c:Frame", "c:Late"));
}

TEST_F(ComponentTest, GetAndRemoveComponentsByType) {
    struct Base : Component {};
    struct Derived : Base {};
    auto object = std::make_shared<SceneObject>("o");
    auto derived = object->Add<Derived>();
    auto base = object->Add<Base>();
    // A lookup by base class also matches derived components, and the one added first wins. Once
    // it is destroyed, the same call finds `base`.
    EXPECT_EQ(object->Get<Base>(), derived);
    EXPECT_EQ(object->GetAll<Base>().size(), 2u);
    EXPECT_EQ(object->Get<Derived>(), derived);
    EXPECT_NE(object->Get<Transform>(), nullptr);

    derived->DestroyImmediate();
    EXPECT_EQ(object->Get<Base>(), base);
    EXPECT_EQ(object->GetAllComponents().size(), 2u);  // the transform and `base`
    // A component destroyed on its own loses its owner at once, although the object lives on. This
    // differs from a component that goes along with its object.
    EXPECT_EQ(derived->Owner(), nullptr);

    // A transform goes only with its object; a component joins one object only.
    object->GetTransform().DestroyImmediate();
    EXPECT_FALSE(object->GetTransform().IsDestroyed());
    auto other = std::make_shared<SceneObject>("other");
    // `base` still belongs to `object`, so the second object refuses it and returns null.
    EXPECT_EQ(other->AddComponentInstance(base), nullptr);
    // The refusals are reported as warnings, two in all, and nothing is thrown.
    EXPECT_EQ(Logged(LogType::Warning).size(), 2u);
}

}  // namespace
}  // namespace Engine
