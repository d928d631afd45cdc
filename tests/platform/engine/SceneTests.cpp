/*
 * Checks the scene graph from the outside: placement through parents, lookup by name or path,
 * activity passed down to children, and the scene a new object joins. The tests build small trees
 * of shared objects, change a transform or an active flag, then read the effect back through
 * another route, such as a world position after a local one was set. An object has no scene until
 * a query or a frame places it, so the lookups here also do the placing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "base/TypeInfo.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using SceneTest = EngineTest;

// Rotations worked out in floats seldom land on exact values, hence the tolerance. The checks do
// not stop the test, so one call can report up to three wrong axes.
void ExpectNear(const Vector3& aActual, const Vector3& aExpected) {
    EXPECT_NEAR(aActual.x, aExpected.x, 1e-4f);
    EXPECT_NEAR(aActual.y, aExpected.y, 1e-4f);
    EXPECT_NEAR(aActual.z, aExpected.z, 1e-4f);
}

// A chain with a over b over c. The constructor body runs after the member initializers, so the
// objects exist before they are linked. SetParent takes a plain pointer; the shared pointers here
// keep the objects alive for the length of a test.
struct Tree {
    std::shared_ptr<SceneObject> a = std::make_shared<SceneObject>("a");
    std::shared_ptr<SceneObject> b = std::make_shared<SceneObject>("b");
    std::shared_ptr<SceneObject> c = std::make_shared<SceneObject>("c");
    Tree() {
        b->GetTransform().SetParent(&a->GetTransform());
        c->GetTransform().SetParent(&b->GetTransform());
    }
};

TEST_F(SceneTest, WorldPlacementComposesThroughParents) {
    Tree t;
    t.a->GetTransform().LocalPosition({10, 0, 0});
    t.a->GetTransform().LocalEulerAngles({0, 90, 0});  // +z turns to +x
    t.a->GetTransform().LocalScale({2, 2, 2});
    // Scaled by 2 this is (0, 0, 2), a's turn makes it (2, 0, 0), and a's position moves it to
    // (12, 0, 0). The move has to come last, or it would be turned and scaled too.
    t.b->GetTransform().LocalPosition({0, 0, 1});
    ExpectNear(t.b->GetTransform().Position(), {12, 0, 0});
    ExpectNear(t.b->GetTransform().Forward(), {1, 0, 0});
    ExpectNear(t.b->GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(t.a->GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    // b stands at (12, 0, 0) with a's turn and scale, so the local position that gives this world
    // position is (0, 2.5, -6).
    t.c->GetTransform().Position({0, 5, 0});  // world in, local out
    ExpectNear(t.c->GetTransform().Position(), {0, 5, 0});

    // Moving with the world position kept, and without.
    const Vector3 before = t.c->GetTransform().Position();
    t.c->GetTransform().SetParent(nullptr, true);
    ExpectNear(t.c->GetTransform().Position(), before);
    ExpectNear(t.c->GetTransform().LocalScale(), {2, 2, 2});  // the world scale it had
    // With false the local values stay and the world ones change: (0, 5, 0) now counts from b,
    // which puts c at (12, 10, 0) in the world.
    t.c->GetTransform().SetParent(&t.b->GetTransform(), false);
    ExpectNear(t.c->GetTransform().LocalPosition(), before);
}

// Different angle triples can describe one rotation, so the angles read back are not compared with
// those set. They go to a second object, and both must face the same way. Forward alone would miss
// a roll about it, so up is compared as well.
TEST_F(SceneTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {89, 270, 5}, {0, 180, 90}};
    auto object = std::make_shared<SceneObject>("o");
    auto other = std::make_shared<SceneObject>("p");
    Transform& t = object->GetTransform();
    Transform& probe = other->GetTransform();
    for (const auto& degrees : cases) {
        t.LocalEulerAngles(degrees);
        probe.LocalEulerAngles(t.LocalEulerAngles());
        ExpectNear(probe.Forward(), t.Forward());
        ExpectNear(probe.Up(), t.Up());
    }
}

// Tries a under its own grandchild, then a under itself. Both calls must leave the hierarchy as it
// was and log one warning.
TEST_F(SceneTest, ReparentingRefusesCycles) {
    Tree t;
    t.a->GetTransform().SetParent(&t.c->GetTransform());
    t.a->GetTransform().SetParent(&t.a->GetTransform());
    EXPECT_EQ(t.a->Parent(), nullptr);
    EXPECT_EQ(t.c->GetTransform().Root(), &t.a->GetTransform());
    EXPECT_EQ(Logged(LogType::Warning).size(), 2u);
}

TEST_F(SceneTest, FindsByNameAndPathAmongActiveObjects) {
    Tree t;
    auto other = std::make_shared<SceneObject>("c");  // a second "c", a root
    struct Case {
        const char* query;
        SceneObject* expected;
    };
    // A path may start at any level ("b/c"), but a leading slash ties it to a root, so "/b" finds
    // nothing. Two objects match "c"; the one in the tree is expected.
    const Case cases[] = {{"a", t.a.get()}, {"a/b/c", t.c.get()}, {"/a/b", t.b.get()}, {"b/c", t.c.get()},
                          {"/b", nullptr},  {"a/x", nullptr},     {"", nullptr},       {"c", t.c.get()}};
    for (const auto& c : cases) EXPECT_EQ(SceneObject::Find(c.query).get(), c.expected) << c.query;

    // b's own flag takes c out of the search too, so "c" now falls to the second object.
    t.b->SetActive(false);
    EXPECT_EQ(SceneObject::Find("a/b/c"), nullptr);
    EXPECT_EQ(SceneObject::Find("c"), other);
    EXPECT_EQ(t.a->GetTransform().Find("b/c"), &t.c->GetTransform());  // a child lookup sees inactive ones
    other->Hidden(true);
    EXPECT_EQ(SceneObject::Find("c"), nullptr);
}

TEST_F(SceneTest, ActivityFlowsDownTheHierarchy) {
    Tree t;
    auto& journal = JournalComponent::Journal();
    t.c->Add<JournalComponent>();
    // Emptied after the component is added, so that only the changes below are counted.
    journal.clear();
    t.a->SetActive(false);
    EXPECT_TRUE(t.c->ActiveSelf());
    EXPECT_FALSE(t.c->ActiveInHierarchy());
    // No entry comes from this call or the next: c is already inactive through a, and then stays
    // so through b. Four calls thus give two entries.
    t.b->SetActive(false);
    t.a->SetActive(true);  // b still holds c back
    EXPECT_FALSE(t.c->ActiveInHierarchy());
    t.b->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c:Disabled", "c:Enabled"));

    // Moving under an inactive parent is a deactivation too.
    auto off = std::make_shared<SceneObject>("off");
    off->SetActive(false);
    t.c->GetTransform().SetParent(&off->GetTransform());
    EXPECT_THAT(journal, ElementsAre("c:Disabled", "c:Enabled", "c:Disabled"));
}

TEST_F(SceneTest, QueriesOverEveryLoadedScene) {
    Tree t;
    auto kept = std::make_shared<SceneObject>("kept");
    kept->KeepOnSceneLoad(true);
    auto live = t.a->Add<JournalComponent>();
    auto inactive = t.c->Add<JournalComponent>();
    auto disabled = kept->Add<JournalComponent>();
    // Leaves one component per reason to be skipped: this one sits on an inactive object, the one
    // on kept is itself disabled.
    t.c->SetActive(false);
    disabled->Enabled(false);

    EXPECT_EQ(SceneManager::FindAll<JournalComponent>(), std::vector<std::shared_ptr<JournalComponent>>{live});
    EXPECT_EQ(SceneManager::FindAll<JournalComponent>(true).size(), 3u);
    const TypeInfo* transform = TypeOf<Transform>();
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(SceneManager::FindObjectsOfType(*transform).size(), 3u);  // c is inactive
    EXPECT_EQ(SceneManager::FindObjectsOfType(*transform, true).size(), 4u);
    // The search includes the object it starts from: a and b count, while c is inactive.
    EXPECT_EQ(t.a->GetComponentsInChildren(*transform).size(), 2u);
    EXPECT_EQ(t.a->GetAllInChildren<JournalComponent>(true).size(), 2u);
    EXPECT_EQ(SceneManager::AllSceneObjects().size(), 4u);
}

TEST_F(SceneTest, NewObjectsJoinTheActiveSceneBeforeTheNextFrame) {
    auto object = std::make_shared<SceneObject>("fresh");
    EXPECT_EQ(object->GetScene(), nullptr);
    EXPECT_EQ(SceneObject::Find("fresh"), object);  // a query places it
    EXPECT_EQ(object->GetScene(), SceneManager::ActiveScene());
    std::weak_ptr<SceneObject> watch = object;
    object.reset();
    EXPECT_FALSE(watch.expired());  // the scene holds it now

    auto later = std::make_shared<SceneObject>("later");
    Frames(1);  // the frame places it
    EXPECT_EQ(later->GetScene(), SceneManager::ActiveScene());
}

}  // namespace
}  // namespace Engine
