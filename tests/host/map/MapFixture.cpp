/*
 * Sets up the camera that map drawing tests share and reads back the pixel drawn over a ground
 * point. SetUp runs the base fixture before creating the camera. TearDown goes the other way: it
 * clears the current pipeline and drops the camera before the base fixture ends.
 */
#include "MapFixture.h"

#include "base/Quaternion.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::SlgTerrain {

void MapDrawTest::SetUp() {
    RenderTest::SetUp();
    auto object = std::make_shared<Engine::SceneObject>("map camera");
    object->Tag("MainCamera");
    object->GetTransform().Position(Engine::Vector3(0, 10, 0));
    object->GetTransform().Rotation(Engine::Quaternion::Euler(90, 0, 0));
    mCamera = object->Add<Engine::Camera>();
    mCamera->Orthographic(true);
    mCamera->OrthographicSize(5);
    mCamera->BackgroundColor(Engine::Color::Black());
}

void MapDrawTest::TearDown() {
    Engine::RenderPipelineAsset::Current(nullptr);
    mCamera.reset();
    RenderTest::TearDown();
}

Engine::Color MapDrawTest::Ground(float aX, float aZ) {
    const Engine::Vector3 p = mCamera->WorldToScreenPoint(Engine::Vector3(aX, 0, aZ));
    // The cast cuts the fractional screen point down to a whole pixel.
    return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace Quorvalin::SlgTerrain
