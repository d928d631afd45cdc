// Particles and trails drawn by a camera and read back as pixels, and the baked meshes.
#include <gtest/gtest.h>

#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/particles/ParticleSystemRenderer.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"
#include "render/RenderFixture.h"

namespace Engine {
namespace {

using ParticleDrawTest = RenderTest;
// Differs from the red and green used below in every channel, so a pixel tells particle, trail and
// background apart.
const Color kBackground(0.2f, 0.4f, 0.6f, 1);

/// One still particle of `aSize` at the object's centre, drawn in `aColor`.
ParticleSystemRenderer& Emitter(SceneObject& aObject, const Color& aColor, float aSize) {
    auto system = aObject.Add<ParticleSystem>();
    // Each settings group is fetched as a copy, changed and written back; without the write the
    // system would keep its old values.
    auto main = system->Main();
    main.StartSpeed = 0;
    main.StartSize = aSize;
    main.StartLifetime = 100;
    main.StartColor = aColor;
    main.PlayOnAwake = false;
    system->Main(main);
    auto shape = system->Shape();
    shape.Enabled = false;
    system->Shape(shape);
    auto emission = system->Emission();
    // With emission off, the particle from Emit(1) is the only one. Play is called by hand because
    // PlayOnAwake is off.
    emission.Enabled = false;
    system->Emission(emission);
    system->Play();
    system->Emit(1);
    auto renderer = aObject.Add<ParticleSystemRenderer>();
    renderer->SharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Transparent")));
    // The object owns the renderer, so the reference is good only while the caller keeps the
    // object.
    return *renderer;
}

// Samples one row of pixels through the centre of the view. The particle and its trail have
// different colours, so the row shows where each begins and ends.
TEST_F(ParticleDrawTest, ParticlesAndTheirTrailsAreDrawn) {
    auto& camera = MakeCamera(true, kBackground);
    // The orthographic size is half the height of the view: a size of 5 would show 10 units from
    // bottom to top.
    const float pixelsPerUnit = kHeight / (2 * camera.OrthographicSize());
    auto object = std::make_shared<SceneObject>("fx");
    auto& renderer = Emitter(*object, Color::Red(), 1);
    auto system = object->Get<ParticleSystem>();
    auto trails = system->Trails();
    trails.Enabled = true;
    trails.MinVertexDistance = 0.1f;
    trails.InheritParticleColor = false;
    system->Trails(trails);
    // The particle from Emitter was born before trails were turned on, so it is replaced.
    system->Clear();
    system->Emit(1);  // this one leaves a trail
    auto lifetime = system->OverLifetime();
    // 4 units a second over 25 frames of 0.02 s gives x = 2. At size 1 the particle covers 1.5 to
    // 2.5, so 2.3 is past the trail's head but still red, and 3 is clear of both.
    lifetime.Velocity = {4, 0, 0};
    system->OverLifetime(lifetime);
    renderer.TrailMaterial(Colored("Unlit/Transparent", Color::Green()));

    Frames(25);  // half a second: the particle is at x = 2, its trail runs back to 0
    auto at = [&](float aX) { return Pixel(kWidth / 2 + static_cast<int>(aX * pixelsPerUnit), kHeight / 2); };
    ExpectColor(at(2.3f), Color::Red(), "particle ahead of its trail's head");
    ExpectColor(at(0.8f), Color::Green(), "trail");
    ExpectColor(at(-1), kBackground, "before the start");
    ExpectColor(at(3), kBackground, "ahead");
    EXPECT_TRUE(renderer.IsVisible());
}

// Checks the baked geometry number by number: first the quad and its tile, then sprite frames, the
// flat mode and the empty results. The position of 5 and the scale of 2 are there to show which of
// the two bakes takes them into account.
TEST_F(ParticleDrawTest, ASheetFrameAndBakedMeshesFaceTheCamera) {
    auto& camera = MakeCamera(true, kBackground);
    auto object = std::make_shared<SceneObject>("fx");
    object->GetTransform().Position({5, 0, 0});
    object->GetTransform().LocalScale({2, 2, 2});
    auto& renderer = Emitter(*object, Color::Green(), 2);
    auto system = object->Get<ParticleSystem>();
    auto main = system->Main();
    // With a lifetime of 1, seconds simulated equal the fraction of life passed. The particle from
    // Emitter has a lifetime of 100, hence the Clear and the new Emit.
    main.StartLifetime = 1;
    system->Main(main);
    system->Clear();
    system->Emit(1);
    auto sheet = system->TextureSheet();
    sheet.Enabled = true;
    sheet.TilesX = 2;
    sheet.TilesY = 2;
    system->TextureSheet(sheet);
    // 0.3 of life times 4 tiles is 1.2, which is cut to 1.
    system->Simulate(0.3f);  // frame 1 of 4: the top row's right tile

    Mesh mesh;
    renderer.BakeMesh(mesh, camera, true);
    // Corners run bottom left, top left, top right, bottom right. They are offsets from the
    // object, so its position of 5 does not show, and a size of 2 gives 1 each way, not enlarged
    // by the object's scale.
    const std::vector<Vector3> relative = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    ASSERT_EQ(mesh.Vertices(), relative);
    // Columns count from the left but rows from the top, while v grows upwards: the top right tile
    // is 0.5 to 1 in both.
    EXPECT_EQ(mesh.Uv(), (std::vector<Vector2>{{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}));
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.Colors().at(0), Color::Green());
    renderer.BakeMesh(mesh, camera, false);  // the object's local space
    // The same corner divided by the object's scale: -1 / 2 = -0.5.
    EXPECT_EQ(mesh.Vertices().at(0), Vector3(-0.5f, -0.5f, 0));

    // Frames from sprites: the second of two halves of a texture, 0.3 of the way through life
    // with two cycles.
    auto texture = std::make_shared<Texture2D>(8, 4);
    sheet.Mode = ParticleSheetMode::Sprites;
    // 0.3 of life times 2 cycles is 0.6 of a cycle, and 0.6 times 2 sprites is 1.2, so sprite 1 is
    // shown. It starts at pixel 4 of 8, hence u from 0.5 to 1, with v over the full height.
    sheet.Cycles = 2;
    sheet.Sprites = {Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}),
                     Sprite::Create(texture, {4, 0, 4, 4}, {0.5f, 0.5f})};
    system->TextureSheet(sheet);
    renderer.BakeMesh(mesh, camera, true);
    EXPECT_EQ(mesh.Uv(), (std::vector<Vector2>{{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}));

    // Turned to lie in the ground plane, seen from above.
    renderer.RenderMode(ParticleRenderMode::HorizontalBillboard);
    renderer.BakeMesh(mesh, camera, true);
    for (const auto& v : mesh.Vertices()) EXPECT_EQ(v.y, 0);

    Mesh trails;
    renderer.BakeTrailsMesh(trails, camera);
    EXPECT_EQ(trails.VertexCount(), 0);  // no trails module
    system->Clear();
    // The mesh still holds the last quad; baking with no particles must empty it, not leave it as
    // it was.
    renderer.BakeMesh(mesh, camera);
    EXPECT_EQ(mesh.VertexCount(), 0);
}

TEST_F(ParticleDrawTest, ParticleMeshesTakeTheParticleSizeAndColour) {
    MakeCamera(true, kBackground);
    auto object = std::make_shared<SceneObject>("fx");
    auto& renderer = Emitter(*object, Color::Red(), 3);
    renderer.RenderMode(ParticleRenderMode::Mesh);
    // A square of side 1 times the particle's size of 3 reaches 1.5 units from the centre.
    renderer.Mesh(Square(1));
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2 + 6, kHeight / 2 + 6), Color::Red(), "inside the 3-unit square");
    // Mesh mode without a mesh draws nothing at all; it does not fall back to a billboard, though
    // the particle is still alive.
    renderer.Mesh(nullptr);
    FrameLoop::RunFrame(0.02);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), kBackground, "no mesh, nothing drawn");
}

}  // namespace
}  // namespace Engine
