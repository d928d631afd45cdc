/*
 * Casts rays at colliders built for each check and compares the hit with values worked out by
 * hand. A table drives one test: each row adds a collider to a fresh object at the origin, and one
 * shared loop casts, compares point, normal, distance and owner, then destroys the object. The
 * other test keeps three boxes alive and narrows the same ray step by step by reach, layer mask,
 * disabled collider and inactive object, so its statements depend on their order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/PhysicsScene.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using RaycastTest = EngineTest;

void ExpectNear(const Vector3& aActual, const Vector3& aExpected) {
    EXPECT_NEAR(aActual.x, aExpected.x, 1e-4);
    EXPECT_NEAR(aActual.y, aExpected.y, 1e-4);
    EXPECT_NEAR(aActual.z, aExpected.z, 1e-4);
}

std::shared_ptr<SceneObject> At(const std::string& aName, const Vector3& aPosition) {
    auto object = std::make_shared<SceneObject>(aName);
    object->GetTransform().Position(aPosition);
    return object;
}

TEST_F(RaycastTest, EachColliderIsMetOnItsSurface) {
    // Normals point outwards even when the ray starts inside a box, and towards the ray on a mesh
    // struck from its back. The off-centre sphere row works out as x = -sqrt(0.5² - 0.3²) = -0.4,
    // and that point divided by the radius gives the normal (-0.8, 0.6, 0).
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> build;
        Ray ray;
        Vector3 point, normal;
    } cases[] = {
        {"box",
         [](SceneObject& o) { o.Add<BoxCollider>()->Size({2, 2, 2}); },
         {{0, 0, -10}, {0, 0, 1}},
         {0, 0, -1},
         {0, 0, -1}},
        {"box from inside",
         [](SceneObject& o) { o.Add<BoxCollider>()->Size({2, 2, 2}); },
         {{0, 0, 0}, {1, 0, 0}},
         {1, 0, 0},
         {1, 0, 0}},
        {"box turned and scaled",
         [](SceneObject& o) {
             o.Add<BoxCollider>();
             o.GetTransform().EulerAngles({0, 90, 0});
             o.GetTransform().LocalScale({4, 1, 1});  // local x, now along world z
         },
         {{0, 0, -10}, {0, 0, 1}},
         {0, 0, -2},
         {0, 0, -1}},
        {"box with centre",
         [](SceneObject& o) { o.Add<BoxCollider>()->Center({0, 3, 0}); },
         {{0, 3, -10}, {0, 0, 1}},
         {0, 3, -0.5f},
         {0, 0, -1}},
        {"sphere",
         [](SceneObject& o) { o.Add<SphereCollider>()->Radius(2); },
         {{-10, 0, 0}, {1, 0, 0}},
         {-2, 0, 0},
         {-1, 0, 0}},
        {"sphere off centre",
         [](SceneObject& o) { o.Add<SphereCollider>(); },
         {{-10, 0.3f, 0}, {1, 0, 0}},
         {-0.4f, 0.3f, 0},
         {-0.8f, 0.6f, 0}},
        {"mesh from behind",
         [](SceneObject& o) {
             auto mesh = std::make_shared<Mesh>();
             mesh->Vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
             // The two triangles share the diagonal y = x, so the ray at (0.5, -0.5) passes
             // through the second one.
             mesh->Triangles({0, 1, 2, 0, 2, 3});
             o.Add<MeshFilter>()->SharedMesh(mesh);
             o.Add<MeshCollider>();  // takes the filter's mesh
         },
         {{0.5f, -0.5f, 5}, {0, 0, -1}},
         {0.5f, -0.5f, 0},
         {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = At("target", {0, 0, 0});
        c.build(*object);
        RayHit hit;
        ASSERT_TRUE(PhysicsScene::Raycast(c.ray, hit));
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.ray.origin, c.point), 1e-4);
        EXPECT_EQ(hit.collider->Owner(), object);
        // The next row's object stands at the same place, so this one has to be gone before the
        // next ray is cast.
        object->DestroyImmediate();
    }
}

TEST_F(RaycastTest, TheNearestHitWithinReachAndMaskIsTaken) {
    auto near = At("near", {0, 0, 5}), far = At("far", {0, 0, 10}), aside = At("aside", {3, 0, 2});
    // With the default size of 1, the box at x = 3 covers x 2.5 to 3.5 and the ray along x = 0
    // misses it, which leaves two hits for RaycastAll.
    for (const auto& o : {near, far, aside}) o->Add<BoxCollider>();
    far->Layer(8);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    RayHit hit;
    ASSERT_TRUE(PhysicsScene::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->Name(), "near");
    EXPECT_EQ(PhysicsScene::RaycastAll(ray).size(), 2u);
    // The same hit was filled by the cast above, so the checks below prove that a miss clears it.
    EXPECT_FALSE(PhysicsScene::Raycast(ray, hit, 4.4f));  // the near box begins at 4.5
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0);

    ASSERT_TRUE(PhysicsScene::Raycast(ray, hit, INFINITY, 1 << 8));
    EXPECT_EQ(hit.collider->Name(), "far");
    near->Get<BoxCollider>()->Enabled(false);
    ASSERT_TRUE(PhysicsScene::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->Name(), "far");
    far->SetActive(false);
    EXPECT_FALSE(PhysicsScene::Raycast(ray, hit));
    EXPECT_FALSE(PhysicsScene::Raycast({{0, 0, 0}, {0, 0, 0}}, hit));  // no direction
}

}  // namespace
}  // namespace Engine
