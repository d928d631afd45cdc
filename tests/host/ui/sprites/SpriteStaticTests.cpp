// Static sprites and the helpers that switch sprites between world and UI drawing.
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "host/ui/sprites/SpriteStatic.h"
#include "host/ui/sprites/SpriteUtils.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/render/Material.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

using SpriteStaticTest = SpriteTest;

// A static sprite takes the same section calls as an animated one but must ignore them: whatever
// the section, the first of its three sprites stays and is never flipped.
TEST_F(SpriteStaticTest, EveryDirectionShowsTheFirstSpriteUnmirrored) {
    auto object = std::make_shared<Engine::SceneObject>("tower");
    auto sprite = object->Add<SpriteStatic>();
    sprite->Sprites() = Sprites(3);
    // Includes 16, the section that a zero heading gives.
    for (int section : {0, 5, 12, 16}) {
        sprite->SetSpriteDir(section);
        EXPECT_EQ(sprite->SpriteRender()->Sprite()->Name(), "0");
        EXPECT_FALSE(sprite->SpriteRender()->FlipX());
    }
}

TEST_F(SpriteStaticTest, AnEmptySpriteListIsLoggedAndHidesTheRenderer) {
    auto object = std::make_shared<Engine::SceneObject>("tower");
    // The inner parentheses make a comma expression: the component is added first, and then the
    // object pointer becomes the single argument. The helper therefore finds a SpriteStatic whose
    // sprite list is still empty.
    auto sprite = SpriteUtils::GenerateSpriteStaticRender((object->Add<SpriteStatic>(), object.get()));
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->GetDefaultSprite());
    EXPECT_FALSE(sprite->SpriteRender()->Enabled());
    // Exactly one line, although the default sprite was asked for again above.
    EXPECT_EQ(mLogCapture.Count("tower SpriteStatic has no sprite."), 1);
}

TEST_F(SpriteStaticTest, TheHelpersSwitchRenderTypesAndAddOnlyWhatIsMissing) {
    auto object = std::make_shared<Engine::SceneObject>("troop");
    EXPECT_FALSE(SpriteUtils::GenerateSpriteStaticRender(object.get())) << "no sprite component";
    // The one component is what a new object starts with. A refused call must not leave a renderer
    // behind.
    EXPECT_EQ(object->GetAllComponents().size(), 1u) << "nothing added";

    // The image exists before the helper runs, so the count of one below shows that it was reused
    // and not doubled.
    auto image = object->Add<Engine::Image>();
    auto anim = object->Add<SpriteAnim>();
    EXPECT_EQ(SpriteUtils::GenerateSpriteImage(object.get()), anim);
    EXPECT_EQ(anim->RenderType(), SpriteAssetBase::ERenderType::IMAGE_RENDER);
    EXPECT_EQ(object->GetAll<Engine::Image>().size(), 1u);
    anim->Color(Engine::Color(1, 0, 0, 1));
    anim->Transparency(0.25f);
    // Transparency is the opposite of alpha: 1 - 0.25 = 0.75. Setting it after the colour changes
    // alpha alone, so red stays 1.
    EXPECT_FLOAT_EQ(image->Color().a, 0.75f);
    EXPECT_FLOAT_EQ(image->Color().r, 1);

    // Switching back works on the same component, and the object ends up with a single sprite
    // renderer.
    EXPECT_EQ(SpriteUtils::GenerateSpriteAnimRender(object.get()), anim);
    EXPECT_EQ(anim->RenderType(), SpriteAssetBase::ERenderType::SPRITE_RENDER);
    EXPECT_EQ(object->GetAll<Engine::SpriteRenderer>().size(), 1u);
}

TEST_F(SpriteStaticTest, ANewRendererShowsASpriteOrAWholeTextureAndRefusesOtherAssets) {
    auto object = std::make_shared<Engine::SceneObject>("flag");
    auto texture = std::make_shared<Engine::Texture2D>(20, 10);
    auto fromTexture = SpriteUtils::GenerateSpriteRenderer(object.get(), texture, Engine::Vector2(0.5f, 0));
    ASSERT_TRUE(fromTexture && fromTexture->Sprite());
    EXPECT_FLOAT_EQ(fromTexture->Sprite()->Rect().width, 20);
    // The pivot is passed as a fraction of the size and read back in pixels: 0.5 * 20 = 10.
    EXPECT_FLOAT_EQ(fromTexture->Sprite()->Pivot().x, 10);
    auto fromSprite = SpriteUtils::GenerateSpriteRenderer(object.get(), Sprites(1)[0], Engine::Vector2());
    EXPECT_EQ(fromSprite->Sprite()->Name(), "0");
    auto material = std::make_shared<Engine::Material>(nullptr);
    auto refused = SpriteUtils::GenerateSpriteRenderer(object.get(), material, Engine::Vector2());
    // An asset of the wrong kind still yields a renderer, just without a sprite, and the log names
    // the object. A null object below yields no renderer at all, so callers must tell the two
    // results apart.
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Sprite());
    EXPECT_EQ(mLogCapture.Count("Object flag SetSprite Err! Invalid Asset."), 1);
    EXPECT_FALSE(SpriteUtils::GenerateSpriteRenderer(nullptr, texture, Engine::Vector2()));
    EXPECT_EQ(mLogCapture.Count("GenerateSpriteRenderer Err! Object or Asset is null!"), 1);
}

}  // namespace
}  // namespace Quorvalin::Framework::SpriteAsset
