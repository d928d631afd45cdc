#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "fixture/SceneParts.h"
#include "host/core/util/EngineExtension.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/SceneManager.h"

namespace Quorvalin {
namespace {

using Engine::SceneObject;
using Tests::Keeper;
using Tests::LogCapture;
using Tests::Marker;

class SceneUtilities : public testing::Test {
protected:
    void SetUp() override { Engine::SceneManager::Reset(); }
    void TearDown() override { Engine::SceneManager::Reset(); }

    /// root/a/b, each a child of the one before.
    std::shared_ptr<SceneObject> Chain() {
        auto root = std::make_shared<SceneObject>("root");
        auto a = std::make_shared<SceneObject>("a");
        auto b = std::make_shared<SceneObject>("b");
        a->GetTransform().SetParent(&root->GetTransform());
        b->GetTransform().SetParent(&a->GetTransform());
        return root;
    }
    LogCapture mLog;
};

TEST_F(SceneUtilities, GetCheckedWarnsOnceAndAddsTheMissingComponent) {
    auto root = Chain();
    Engine::Transform& b = *EngineExtension::FindChecked(*root, "a/b");
    EXPECT_EQ(EngineExtension::FindChecked(*root, "a/none"), nullptr);
    EXPECT_EQ(EngineExtension::FindSceneObjectChecked(root->GetTransform(), "a")->Name(), "a");

    auto made = EngineExtension::GetChecked<Marker>(b);
    ASSERT_TRUE(made);
    EXPECT_EQ(EngineExtension::GetChecked<Marker>(b), made);
    EXPECT_EQ(mLog.Count("Expected component of type Quorvalin.Tests.Marker not found on b"), 1);
    EXPECT_EQ(mLog.Count("SceneUtilityTests.cpp("), 1) << "the warning names the caller: " << mLog.Lines().front();

    EXPECT_EQ(EngineExtension::AddChecked<Marker>(b, false), made);
    EXPECT_EQ(mLog.Count("Trying to add duplicate"), 0);
    EXPECT_EQ(EngineExtension::AddChecked<Marker>(root->GetTransform(), "a/b"), made);
    EXPECT_EQ(mLog.Count("Trying to add duplicate component of type Quorvalin.Tests.Marker"), 1);
    EXPECT_EQ(EngineExtension::GetComponentOrNull<Marker>(made.get()), made);
    made->DestroyImmediate();
    EXPECT_EQ(EngineExtension::GetComponentOrNull<Marker>(made.get()), nullptr);
}

TEST_F(SceneUtilities, PathsAndLayersFollowTheHierarchy) {
    auto root = Chain();
    Engine::Transform& a = *root->GetTransform().Find("a");
    Engine::Transform& b = *root->GetTransform().Find("a/b");
    EXPECT_EQ(EngineExtension::FullPath(b, &root->GetTransform()), "a/b");
    EXPECT_EQ(EngineExtension::FullPath(b, &a), "b");
    auto stranger = std::make_shared<SceneObject>("stranger");
    EXPECT_EQ(EngineExtension::FullPath(b, &stranger->GetTransform()), "root/a/b");
    EXPECT_EQ(mLog.Count("root not found, full path is returned"), 1);

    EXPECT_EQ(EngineExtension::FullPath<Marker>(b), "b") << "no ancestor with one";
    a.Owner()->Add<Marker>();
    EXPECT_EQ(EngineExtension::FullPath<Marker>(b), "a/b");
    root->Add<Marker>();
    EXPECT_EQ(EngineExtension::FullPath<Marker>(b), "root/a/b") << "the outermost one counts";

    EngineExtension::SetLayerRecursively(*a.Owner(), 5);
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_EQ(a.Owner()->Layer(), 5);
    EXPECT_EQ(b.Owner()->Layer(), 5);
}

TEST_F(SceneUtilities, RacastExtAnswersTheNearestHitOrAnEmptyRecord) {
    auto near = std::make_shared<SceneObject>("near");
    near->GetTransform().Position({0, 0, 5});
    near->Add<Engine::BoxCollider>()->Size({2, 2, 2});
    auto far = std::make_shared<SceneObject>("far");
    far->GetTransform().Position({0, 0, 5000});  // beyond any finite default distance
    far->Add<Engine::BoxCollider>();
    far->Layer(31);

    const Engine::RayHit hit = EngineExtension::RacastExt({{0, 0, 0}, {0, 0, 1}});
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->Owner().get(), near.get());
    EXPECT_FLOAT_EQ(hit.distance, 4);
    near->DestroyImmediate();
    const Engine::RayHit distant = EngineExtension::RacastExt({{0, 0, 0}, {0, 0, 1}});
    ASSERT_NE(distant.collider, nullptr);
    EXPECT_EQ(distant.collider->Owner().get(), far.get());

    const Engine::RayHit miss = EngineExtension::RacastExt({{0, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(miss.collider, nullptr);
    EXPECT_EQ(miss.distance, 0);
    EXPECT_EQ(miss.point.x + miss.point.y + miss.point.z + miss.normal.x + miss.normal.y + miss.normal.z, 0);
}

TEST_F(SceneUtilities, SingletonComponentIsFoundOrMadeOnAKeptObject) {
    Keeper& made = Keeper::Instance();
    EXPECT_EQ(&Keeper::Instance(), &made);
    ASSERT_TRUE(made.Owner());
    EXPECT_EQ(made.Owner()->Name(), "Keeper");
    EXPECT_TRUE(made.Owner()->KeepOnSceneLoad());

    made.Owner()->DestroyImmediate();
    auto placed = std::make_shared<SceneObject>("placed");
    auto first = placed->Add<Keeper>();
    auto other = std::make_shared<SceneObject>("other");
    other->Add<Keeper>();
    Keeper& found = Keeper::Instance();
    EXPECT_TRUE(&found == first.get() || found.Owner() == other) << "one of those in the scene";
    EXPECT_EQ(mLog.Count("there should never be more than 1 singleton"), 1);
    EXPECT_FALSE(found.Owner()->KeepOnSceneLoad()) << "a component found in the scene stays where it is";
    EXPECT_EQ(&Keeper::Instance(), &found);
}

}  // namespace
}  // namespace Quorvalin
