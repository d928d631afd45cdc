#pragma once

#include <memory>

#include "base/Vector2.h"
#include "host/map/terrain/IOrthogonalViewRect.h"
#include "render/RenderFixture.h"

namespace Engine {
class Camera;
}

namespace Quorvalin::SlgTerrain {

/// A view box that tests move by hand, counting the questions asked of it.
class FixedViewRect : public IOrthogonalViewRect {
public:
    void GetViewRect(float aExtendDist, Engine::Vector2& aMin, Engine::Vector2& aMax) override {
        ++asked;
        if (aExtendDist != 0) ++askedGrown;
        aMin = Engine::Vector2(min.x - aExtendDist, min.y - aExtendDist);
        aMax = Engine::Vector2(max.x + aExtendDist, max.y + aExtendDist);
    }
    void ScanVisibleGrid(float, float, const AddVisibleGrid&) override {}

    Engine::Vector2 min{-10, -10};
    Engine::Vector2 max{10, 10};
    int asked = 0;
    int askedGrown = 0;
};

/// The headless surface with an orthographic camera tagged as the main one, looking straight down at
/// the ground from y = 10: screen right is world +x and screen up is world +z.
class MapDrawTest : public Engine::RenderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// The screen pixel over a ground point.
    Engine::Color Ground(float aX, float aZ);

    std::shared_ptr<Engine::Camera> mCamera;
};

}  // namespace Quorvalin::SlgTerrain
