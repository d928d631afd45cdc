// A skeleton drawn by a camera on the headless surface, read back as pixels.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "render/RenderFixture.h"

namespace Engine {
namespace {

using SkeletonDrawTest = RenderTest;
// Opaque, and unlike both the red and the green of the texture, so a missing square cannot pass
// for a drawn one.
const Color kBackground(0.2f, 0.4f, 0.6f, 1);

TEST_F(SkeletonDrawTest, ThePoseChangesAsTheAnimationPlaysAndTheTintReachesThePixels) {
    auto& camera = MakeCamera(true, kBackground);
    // The orthographic size is half the height of the view in world units, so the full height
    // covers twice that many.
    const float pixelsPerUnit = kHeight / (2 * camera.OrthographicSize());
    // Turns a world position into a pixel, with the world origin at the centre of the picture and
    // y growing upwards.
    auto at = [&](float aX, float aY) {
        return Pixel(kWidth / 2 + static_cast<int>(aX * pixelsPerUnit),
                     kHeight / 2 + static_cast<int>(aY * pixelsPerUnit));
    };
    auto object = std::make_shared<SceneObject>("hero");
    auto skeleton = object->Add<Skeleton::SkeletonAnimation>();
    skeleton->Initialize(Skeleton::TestSkeleton());
    skeleton->AnimationState()->SetAnimationByName(0, "lift", false);
    // A step of zero poses the skeleton at the start of "lift" without moving its time. The
    // picture is then read only after a frame has been drawn.
    skeleton->UpdateSkeleton(0);
    Frames(1);
    ExpectColor(at(0, 0), Color::Red(), "body");
    ExpectColor(at(1, 0), Color::Green(), "hand at rest");
    ExpectColor(at(1, 2), kBackground, "above the hand");

    Frames(50);  // one second: the hand has risen by 2
    // The hand's square reached from y -0.5 to 0.5 and now reaches from 1.5 to 2.5, so its old
    // place is bare.
    ExpectColor(at(1, 0), kBackground, "where the hand was");
    ExpectColor(at(1, 2), Color::Green(), "hand lifted");

    skeleton->Skeleton()->color.a = 0.5f;
    // The zero step carries the new alpha into what is drawn while the animation's time stands
    // still.
    skeleton->UpdateSkeleton(0);
    Frames(1);
    // Half of red (1, 0, 0) plus half of the background (0.2, 0.4, 0.6) gives (0.6, 0.2, 0.3).
    ExpectColor(at(0, 0), Color(0.6f, 0.2f, 0.3f, 1), "half the body over the background");
    skeleton->Skeleton()->color.a = 0;
    skeleton->UpdateSkeleton(0);
    Frames(1);
    ExpectColor(at(0, 0), kBackground, "a clear skeleton");
}

TEST_F(SkeletonDrawTest, AnOverriddenMaterialDrawsInPlaceOfItsOriginal) {
    MakeCamera(true, kBackground);
    auto object = std::make_shared<SceneObject>("hero");
    auto skeleton = object->Add<Skeleton::SkeletonAnimation>();
    skeleton->Initialize(Skeleton::TestSkeleton());
    Frames(1);
    // Both slots take their regions from the one atlas, so a single material serves the whole
    // skeleton.
    ASSERT_EQ(skeleton->OriginalMaterials().size(), 1u);
    auto original = skeleton->OriginalMaterials()[0];
    auto blue = std::make_shared<Material>(original->GetShader());
    // The copy brings the texture along, so the tint is the only difference between the two
    // materials.
    blue->CopyPropertiesFromMaterial(*original);
    blue->SetColor("_Color", Color(0, 0, 1, 1));
    skeleton->SetMaterialOverride(original, blue);
    Frames(1);
    // Texel and tint are multiplied: (1, 0, 0) by (0, 0, 1) is black. Black also shows that the
    // square was still drawn, as the background would appear otherwise.
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color(0, 0, 0, 1), "red texel through a blue tint");
    skeleton->ClearMaterialOverrides();
    Frames(1);
    ExpectColor(Pixel(kWidth / 2, kHeight / 2), Color::Red());
    EXPECT_EQ(skeleton->MaterialOverrideCount(), 0);
}

}  // namespace
}  // namespace Engine
