// Stepping many sprite animations allocates nothing once they play.
#include "AllocationCounter.h"
#include "SpriteFixture.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

using SpriteAllocationTest = SpriteTest;

TEST_F(SpriteAllocationTest, FiveThousandAnimationsStepWithoutAllocating) {
    const auto sprites = Sprites(6);
    std::vector<std::shared_ptr<SpriteAnim>> anims;
    for (int i = 0; i < 5000; ++i) {
        auto anim = Anim({Clip("walk", 0.05f, true, 8, sprites), Clip("attack", 0.05f, false, 8, sprites)});
        anim->Play(i % 2 ? "walk" : "attack", SpriteAnim::Callback([] {}));
        anim->SetSpriteDir(i % 16);
        anims.push_back(anim);
    }
    Frames(2);
    Engine::Testing::ThreadAllocationScope scope;
    Frames(40);  // every clip steps, the once clips end and call back
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_FALSE(anims[0]->CurrentAnimation->Playing);
    EXPECT_TRUE(anims[1]->CurrentAnimation->Playing);
}

}  // namespace
}  // namespace Quorvalin::Framework::SpriteAsset
