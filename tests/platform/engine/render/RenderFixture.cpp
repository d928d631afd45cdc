/*
 * Opens a graphics device for each test, supplies small scene pieces to draw, and reads the screen
 * back to compare colours. A test builds its scene with the camera, mesh, material and placing
 * helpers, runs a frame, and then passes what Pixel returns to ExpectColor. The log helpers count
 * messages by text, so a test can also check what was reported.
 */
#include "RenderFixture.h"

#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {

void RenderTest::SetUp() {
    EngineTest::SetUp();
    ASSERT_TRUE(GraphicsDevice::Open(kWidth, kHeight, true));
}

// The order matters: the engine's own teardown comes first, then the shaders go while the device
// is still open, and the device closes last.
void RenderTest::TearDown() {
    EngineTest::TearDown();
    Shader::UnloadAll();
    GraphicsDevice::Close();
}

Camera& RenderTest::MakeCamera(bool aOrthographic, const Color& aBackground) {
    auto object = std::make_shared<SceneObject>("camera");
    // Ten units back on z, so objects placed at z = 0 lie in front of the camera.
    object->GetTransform().Position(Vector3(0, 0, -10));
    auto camera = object->Add<Camera>();
    camera->Orthographic(aOrthographic);
    camera->BackgroundColor(aBackground);
    return *camera;
}

std::shared_ptr<Mesh> RenderTest::Square(float aSize) {
    auto mesh = std::make_shared<Mesh>("square");
    const float h = aSize / 2;
    // Centred on the origin, so a size of 2 spans -1 to 1. The corners run clockwise as seen from
    // the camera's side.
    mesh->Vertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->Uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->Triangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

MeshRenderer& RenderTest::Place(const std::shared_ptr<Mesh>& aMesh, const std::shared_ptr<Material>& aMaterial,
                                const Vector3& aPosition) {
    auto object = std::make_shared<SceneObject>("drawn");
    object->GetTransform().Position(aPosition);
    object->Add<MeshFilter>()->SharedMesh(aMesh);
    auto renderer = object->Add<MeshRenderer>();
    renderer->SharedMaterial(aMaterial);
    return *renderer;
}

std::shared_ptr<Material> RenderTest::Colored(const std::string& aShader, const Color& aColor) {
    auto material = std::make_shared<Material>(Shader::Find(aShader));
    material->Color(aColor);
    return material;
}

// Copies the whole screen on every call. Four bytes a pixel: with a width of 100, (2, 1) starts at
// byte 408. Past the end it returns -1 in each channel, which matches no real colour.
Color RenderTest::Pixel(int aX, int aY) {
    const auto pixels = GraphicsDevice::ReadScreenPixels();
    const size_t at = (static_cast<size_t>(aY) * GraphicsDevice::Width() + aX) * 4;
    if (at + 3 >= pixels.size()) return Color(-1, -1, -1, -1);
    return Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f);
}

void RenderTest::ExpectColor(const Color& aActual, const Color& aExpected, const std::string& aWhere) {
    // Two steps of an 8-bit channel pass and three fail, which absorbs rounding. Alpha is printed
    // but not compared.
    const float tolerance = 2.5f / 255.0f;
    EXPECT_TRUE(std::abs(aActual.r - aExpected.r) <= tolerance && std::abs(aActual.g - aExpected.g) <= tolerance &&
                std::abs(aActual.b - aExpected.b) <= tolerance)
        << aWhere << ": got " << aActual.ToString() << ", expected " << aExpected.ToString();
}

// Counts messages, not occurrences: one that holds the text twice counts once.
int RenderTest::ErrorsContaining(const std::string& aText) const {
    int count = 0;
    for (const auto& m : Logged(LogType::Error))
        if (m.text.find(aText) != std::string::npos) ++count;
    return count;
}

int RenderTest::WarningsContaining(const std::string& aText) const {
    int count = 0;
    for (const auto& m : Logged(LogType::Warning))
        if (m.text.find(aText) != std::string::npos) ++count;
    return count;
}

}  // namespace Engine
