/*
 * Covers building objects from data: JSON templates, clones of live objects, and whole scenes. The
 * three share one difficulty, references between the objects being made, and the Turret component
 * has fields of several kinds to show where these end up. A reference inside the copied tree must
 * lead to the new copy, and one to an object outside must stay as it is. Malformed structure
 * refuses the whole template, while unknown types or fields only cost the part they name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "platform/engine/fixture/Turret.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/template/ObjectTemplate.h"

namespace Engine {
namespace {

using EngineFixture::Turret;
using TemplateTest = EngineTest;

// The ids exist only within this text and number objects and components alike. mTarget and
// mPartner name ids 2 and 11, which appear further down, so references can be resolved only after
// the whole tree is made. Vectors are written both as arrays and as objects with some axes left
// out.
constexpr const char* kTank = R"({
  "root": {
    "name": "Tank", "id": 1, "tag": "Unit", "layer": 3,
    "transform": {"position": [1, 2, 3], "euler": {"y": 90}, "scale": [2, 2, 2]},
    "components": [
      {"type": "EngineFixture.Turret", "id": 10,
       "fields": {"mAmmo": 12, "mRange": 2.5, "mLabel": "main", "mAim": {"x": 0, "y": 1, "z": 0},
                  "mTarget": {"$ref": 2}, "mPartner": {"$ref": 11},
                  "mWaypoints": [{"$ref": 2}, {"$ref": 2}], "mSpotter": {"$ref": 1}}}
    ],
    "children": [
      {"name": "Barrel", "id": 2, "active": false, "transform": {"position": {"z": 1}},
       "components": [{"type": "EngineFixture.Turret", "id": 11, "enabled": false}]}
    ]
  }
})";

TEST_F(TemplateTest, InstancesAreFilledThroughTheRegistryWithTheirOwnReferences) {
    auto tank = ObjectTemplate::Parse(kTank);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->Name(), "Tank");
    auto a = tank->Instantiate();
    // A second instance from the same template, to show that the two do not share references.
    auto b = tank->Instantiate();
    ASSERT_NE(a, nullptr);

    EXPECT_EQ(a->Tag(), "Unit");
    EXPECT_EQ(a->Layer(), 3);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().y, 2);
    EXPECT_NEAR(a->GetTransform().Forward().x, 1, 1e-5);
    EXPECT_FLOAT_EQ(a->GetTransform().LocalScale().z, 2);
    Transform* barrel = a->GetTransform().Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->Owner()->ActiveSelf());
    EXPECT_NEAR(barrel->Position().x, 3, 1e-5);  // (0, 0, 1) turned to +x, scaled by 2, moved by (1, 2, 3)

    // Checks the field kinds in turn: numbers, text, a vector, an object, a component, a list that
    // may name the same object twice, and the owner itself.
    auto turret = a->Get<Turret>();
    auto partner = barrel->Owner()->Get<Turret>();
    ASSERT_TRUE(turret && partner);
    EXPECT_EQ(turret->mAmmo, 12);
    EXPECT_EQ(turret->mCreatedWithAmmo, 12);  // fields are in before OnCreated
    EXPECT_FLOAT_EQ(turret->mRange, 2.5f);
    EXPECT_EQ(turret->mLabel, "main");
    EXPECT_FLOAT_EQ(turret->mAim.y, 1);
    EXPECT_EQ(turret->mTarget, barrel->Owner());
    EXPECT_EQ(turret->mPartner, partner.get());
    EXPECT_THAT(turret->mWaypoints, testing::ElementsAre(barrel->Owner(), barrel->Owner()));
    EXPECT_EQ(turret->mSpotter.lock(), a);  // a back reference, held weakly
    EXPECT_FALSE(partner->Enabled());
    EXPECT_TRUE(turret->IsActiveAndEnabled());

    auto other = b->Get<Turret>();
    // The same id 2 leads to a different Barrel in each instance.
    EXPECT_EQ(other->mTarget, b->GetTransform().Find("Barrel")->Owner());
    EXPECT_NE(other->mTarget, turret->mTarget);
    // No warnings means that no field or reference of the template was left out.
    EXPECT_TRUE(Logged(LogType::Warning).empty());
}

TEST_F(TemplateTest, InstantiatingUnderAParentPlacesTheCopyThere) {
    auto parent = std::make_shared<SceneObject>("parent");
    // No handle to the template is kept, so the copy has to stand without one.
    auto copy = ObjectTemplate::Parse(kTank)->Instantiate(&parent->GetTransform());
    EXPECT_EQ(copy->Parent(), parent.get());
    EXPECT_EQ(SceneObject::Find("parent/Tank"), copy);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits,
// as GoogleTest requires.
struct BadTemplate {
    const char* name;
    const char* json;
};

// EngineTest supplies the engine and the log, the interface supplies GetParam. Tests on this class
// therefore use TEST_P and run once for each value listed below.
class RefusedTemplate : public EngineTest, public testing::WithParamInterface<BadTemplate> {};

// One warning exactly: a fault deep in the tree must not be reported again at the levels above it.
TEST_P(RefusedTemplate, IsNullWithAWarning) {
    EXPECT_EQ(ObjectTemplate::Parse(GetParam().json), nullptr);
    EXPECT_EQ(Logged(LogType::Warning).size(), 1u);
}

// The faults go from the text itself down to a child's "active" flag. The last case shows that one
// bad child refuses the whole template, not just that child.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedTemplate,
                         testing::Values(BadTemplate{"NotJson", "{root:"}, BadTemplate{"NoRoot", R"({"objects": []})"},
                                         BadTemplate{"RootNotObject", R"({"root": []})"},
                                         BadTemplate{"NameNotText", R"({"root": {"name": 5}})"},
                                         BadTemplate{"ComponentWithoutType",
                                                     R"({"root": {"components": [{"id": 1}]}})"},
                                         BadTemplate{"BadChild", R"({"root": {"children": [{"active": "yes"}]}})"}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(TemplateTest, UnknownPartsAreLeftOutWithWarnings) {
    auto made = ObjectTemplate::Parse(R"({"root": {"name": "x", "components": [
        {"type": "Nowhere.Thing"},
        {"type": "EngineFixture.Turret", "fields": {"mNothing": 1, "mAmmo": "many", "mRange": 4, "mTarget": {"$ref": 99}}}
    ]}})")
                    ->Instantiate();
    ASSERT_NE(made, nullptr);
    auto turret = made->Get<Turret>();
    ASSERT_NE(turret, nullptr);
    // mRange stands after two failing fields and is still set, so one failure does not end the
    // filling. mAmmo keeps its 0.
    EXPECT_FLOAT_EQ(turret->mRange, 4);
    EXPECT_EQ(turret->mAmmo, 0);
    EXPECT_EQ(Logged(LogType::Warning).size(), 4u);  // type, unknown field, wrong value, missing id
}

// Root and child refer to each other and to an object outside the tree, through shared, plain and
// weak pointers. In the copy, inner links must lead to the copied child or turret, and outer links
// to the same outside object.
TEST_F(TemplateTest, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    auto outside = std::make_shared<SceneObject>("outside");
    auto root = std::make_shared<SceneObject>("root");
    auto child = std::make_shared<SceneObject>("child");
    child->GetTransform().SetParent(&root->GetTransform());
    child->SetActive(false);
    root->GetTransform().LocalPosition({4, 5, 6});
    auto turret = root->Add<Turret>();
    auto partner = child->Add<Turret>();
    turret->mAmmo = 7;
    turret->mTarget = child;
    turret->mPartner = partner.get();
    // Mixes an outer and an inner object in one list, so the elements have to be remapped one by
    // one.
    turret->mWaypoints = {outside, child};
    turret->mSpotter = outside;
    // Sets state through a method instead of a field; the copy must report the same heat.
    turret->Warm(3);
    partner->mTarget = outside;
    partner->mPartner = turret.get();
    partner->Enabled(false);

    auto copy = SceneObject::Clone(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    auto copyChild = copy->GetTransform().Find("child")->Owner();
    auto copyTurret = copy->Get<Turret>();
    auto copyPartner = copyChild->Get<Turret>();
    ASSERT_TRUE(copyTurret && copyPartner);
    EXPECT_NE(copyChild, child);
    EXPECT_FALSE(copyChild->ActiveSelf());
    EXPECT_FLOAT_EQ(copy->GetTransform().LocalPosition().z, 6);

    EXPECT_EQ(copyTurret->mAmmo, 7);
    // A clone, like a template instance, must have its fields in place before OnCreated runs.
    EXPECT_EQ(copyTurret->mCreatedWithAmmo, 7);
    EXPECT_EQ(copyTurret->Heat(), 3);
    EXPECT_EQ(copyTurret->mTarget, copyChild);
    EXPECT_EQ(copyTurret->mPartner, copyPartner.get());
    EXPECT_THAT(copyTurret->mWaypoints, testing::ElementsAre(outside, copyChild));
    EXPECT_EQ(copyTurret->mSpotter.lock(), outside);
    EXPECT_EQ(copyPartner->mTarget, outside);
    EXPECT_EQ(copyPartner->mPartner, copyTurret.get());
    EXPECT_FALSE(copyPartner->Enabled());
    EXPECT_EQ(copyTurret->Owner(), copy);  // the base's own state is the copy's

    // The copy lives on its own.
    root->DestroyImmediate();
    EXPECT_FALSE(copy->IsDestroyed());
    // The clone has the original's name, and with the original destroyed the lookup can only give
    // the copy.
    EXPECT_EQ(SceneObject::Find("root"), copy);
}

TEST_F(TemplateTest, SceneLoadsReplaceAllButKeptObjects) {
    // Guard refers to Gate, another top-level object, so ids reach across the whole scene text and
    // not just one tree.
    ASSERT_TRUE(SceneManager::RegisterScene("Arena", R"({"objects": [
        {"name": "Gate", "id": 1},
        {"name": "Guard", "components": [{"type": "EngineFixture.Turret", "fields": {"mTarget": {"$ref": 1}}}]}
    ]})"));
    const std::string path = testing::TempDir() + "/empty.scene";
    std::ofstream(path) << R"({"objects": []})";
    ASSERT_TRUE(SceneManager::RegisterSceneFile("Empty", path));
    // A scene with a malformed body is turned down when it is registered, without waiting for a
    // load.
    EXPECT_FALSE(SceneManager::RegisterScene("Broken", R"({"objects": {}})"));

    auto kept = std::make_shared<SceneObject>("kept");
    auto keptChild = std::make_shared<SceneObject>("keptChild");
    keptChild->GetTransform().SetParent(&kept->GetTransform());
    keptChild->KeepOnSceneLoad(true);  // keeps its root
    auto dropped = std::make_shared<SceneObject>("dropped");
    std::vector<std::string> loaded;
    SceneManager::OnSceneLoaded.Add([&](std::string aName) { loaded.push_back(aName); });

    ASSERT_TRUE(SceneManager::LoadScene("Arena"));
    // The test's own shared pointer keeps the object in memory, which is why it can still be asked
    // whether it was destroyed.
    EXPECT_TRUE(dropped->IsDestroyed());
    EXPECT_FALSE(kept->IsDestroyed());
    // The flag was set on the child but is read from the root: keeping works on whole trees.
    EXPECT_TRUE(kept->KeepOnSceneLoad());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Arena");
    auto guard = SceneObject::Find("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->Get<Turret>()->mTarget, SceneObject::Find("Gate"));
    EXPECT_EQ(guard->GetScene(), SceneManager::ActiveScene());

    ASSERT_TRUE(SceneManager::LoadScene("Empty"));
    EXPECT_TRUE(guard->IsDestroyed());
    // Kept objects do not count as roots of the active scene, though lookups still find them.
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 0);
    EXPECT_EQ(SceneObject::Find("kept/keptChild"), keptChild);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // The failed load of "Nowhere" raised no event.
    EXPECT_THAT(loaded, testing::ElementsAre("Arena", "Empty"));
}

}  // namespace
}  // namespace Engine
