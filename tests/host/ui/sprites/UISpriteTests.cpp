// The UI sprite components over a packed game: the view they place over themselves, and loads that
// end after they are gone.
#include <gmock/gmock.h>

#include "UiGameFixture.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "host/ui/sprites/SpriteAnimClip.h"
#include "host/ui/sprites/UISpriteAnim.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

using UISpriteTest = UiGameTest;

TEST_F(UISpriteTest, AUiSpriteAnimPlacesItsViewOverItselfAndALoadEndingAfterItsDestructionPlacesNothing) {
    auto panel = std::make_shared<Engine::SceneObject>("panel");
    // Builds an icon under the panel whose component starts loading its template. The path and
    // section are set before the component is attached, so whatever runs on attaching already
    // finds them.
    const auto icon = [&](const std::string& aName) {
        auto object = std::make_shared<Engine::SceneObject>(aName);
        object->GetTransform().SetParent(&panel->GetTransform(), false);
        object->Add<Engine::RectTransform>()->AnchoredPosition(Engine::Vector2(12, 34));
        object->GetTransform().LocalScale(Engine::Vector3(2, 2, 1));
        auto component = std::make_shared<UISpriteAnim>();
        component->AnimAssetPath = "Troop.template";
        component->SectionIndex = 5;
        object->AddComponentInstance(component);
        return component;
    };
    auto shown = icon("N");
    auto gone = icon("M");
    // Destroyed before any frame has run, so its load can only end after the component is gone.
    gone->Owner()->DestroyImmediate();
    ASSERT_TRUE(FramesUntil([&] { return shown->AnimObject != nullptr; }));
    // Waits until the late load has really come back. Without this, the checks for a missing
    // M_view could pass merely because that load was still under way.
    ASSERT_TRUE(FramesUntil([&] { return LoggedContaining(Engine::LogType::Info, "call after destroy") > 0; }));

    EXPECT_EQ(shown->AnimObject->Name(), "N_view");
    EXPECT_EQ(shown->AnimObject->Parent(), shown->Owner().get());
    // The icon is scaled by 2 and the view must add no scale of its own; had it copied the icon's
    // scale, this would be 4.
    EXPECT_FLOAT_EQ(shown->AnimObject->GetTransform().LossyScale().x, 2);
    ASSERT_TRUE(shown->SpriteAnimComp);
    EXPECT_EQ(shown->SpriteAnimComp->RenderType(), SpriteAssetBase::ERenderType::IMAGE_RENDER);
    EXPECT_FALSE(Engine::SceneObject::Find("M_view")) << "the late load places no view";
    // Only N is left: M was destroyed, and no view was put under the panel in its place.
    EXPECT_EQ(panel->GetTransform().ChildCount(), 1);
    Frames(2);
    EXPECT_EQ(Count("Troop.template"), 1) << "held by the live component alone";
}

// A frame set loads its sheet's pictures as sprites; clips over one loaded sheet share them, and a
// sheet loaded again after a reset is decoded afresh.
TEST_F(UISpriteTest, FrameSetsLoadTheirSheetAsSpritesSharedWhileHeld) {
    // The pictures are 4, 5 and 6 pixels wide, so each decoded sprite can be told apart by its
    // width alone.
    for (int i = 0; i < 3; ++i) {
        Engine::Texture2D picture(4 + i, 2);
        const auto png = picture.EncodeToPNG();
        Put("bundles/art/Art/Bundled/walk.atlas/" + std::to_string(i) + ".png", std::string(png.begin(), png.end()));
    }
    // The package is built again with the new sheet in it, and the facade is then reset and
    // started again so that it works from the new content.
    std::filesystem::remove_all(mRoot / "pkg");
    ASSERT_TRUE(Pack::Pack({(mRoot / "content").string(), (mRoot / "pkg").string(), "1.0.1", "", false, ""}).ok);
    mFacade->ResetSync();
    mFacade->Init();

    // Loads a new clip over the sheet and runs frames until its callback comes. The returned clip
    // is what keeps the sprites alive.
    const auto loaded = [&] {
        auto clip = std::make_shared<SpriteAnimClip>("walk", 0.1f, true);
        clip->AllFrames().push_back(SpriteAsset::Frames{false, "walk.atlas", 3});
        bool done = false;
        clip->PreloadFrames(SpriteAnimClip::Callback([&] { done = true; }));
        EXPECT_TRUE(FramesUntil([&] { return done; }));
        return clip;
    };
    auto first = loaded();
    // Loaded while the first clip still holds its sprites, which is the condition for sharing
    // them.
    auto second = loaded();
    // Refers into the first clip's frame set, so it must not be used once that clip is reset
    // below.
    const auto& sprites = first->AllRuntimeFrames()[0]->SpriteArr;
    ASSERT_EQ(sprites.size(), 3u);
    std::vector<float> widths;
    for (const auto& sprite : sprites) widths.push_back(sprite->Rect().width);
    // Compared without order, since the test does not rely on the order in which the sheet's parts
    // arrive.
    EXPECT_THAT(widths, testing::UnorderedElementsAre(4, 5, 6));
    // Comparing the arrays compares shared pointers, so equal means the very same sprite objects,
    // not equal pictures.
    EXPECT_EQ(second->AllRuntimeFrames()[0]->SpriteArr, sprites) << "one decoded sprite per part";

    // A weak pointer watches the sprite without holding it. It expires only if nothing but the two
    // clips owned the sprite.
    const std::weak_ptr<Engine::Sprite> old = sprites.front();
    first.reset();
    second.reset();
    EXPECT_TRUE(old.expired()) << "released with the clips";
    mFacade->ResetSync();
    mFacade->Init();
    // The earlier sprites are gone by now, so all three must come from decoding the sheet again.
    auto again = loaded();
    EXPECT_EQ(again->AllRuntimeFrames()[0]->SpriteArr.size(), 3u);
}

}  // namespace
}  // namespace Quorvalin::Framework::SpriteAsset
