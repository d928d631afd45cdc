#pragma once

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "base/Color.h"
#include "base/Vector3.h"

namespace Engine {

class Camera;
class Material;
class Mesh;
class MeshRenderer;

/// An engine with a headless 64x48 drawing surface, and helpers that build scenes and read pixels.
class RenderTest : public EngineTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override;
    void TearDown() override;

    /// A camera at (0, 0, -10) looking along +z, clearing to `aBackground`.
    Camera& MakeCamera(bool aOrthographic, const Color& aBackground);
    /// A square of side `aSize` in the xy plane facing -z, centred at `aCentre`.
    static std::shared_ptr<Mesh> Square(float aSize = 1);
    /// An object at `aPosition` drawing `aMesh` with `aMaterial`.
    MeshRenderer& Place(const std::shared_ptr<Mesh>& aMesh, const std::shared_ptr<Material>& aMaterial,
                        const Vector3& aPosition);
    static std::shared_ptr<Material> Colored(const std::string& aShader, const Color& aColor);
    /// The screen buffer's pixel at x, y from the bottom left.
    static Color Pixel(int aX, int aY);
    /// Red, green and blue each within 2.5/255 (what the screen's alpha holds is of no use).
    static void ExpectColor(const Color& aActual, const Color& aExpected, const std::string& aWhere = "");
    int ErrorsContaining(const std::string& aText) const;
    int WarningsContaining(const std::string& aText) const;
};

}  // namespace Engine
