// The canvas extensions: long presses, meshes and particles drawn inside a masked canvas.
#include <SDL2/SDL.h>

#include "CanvasFixture.h"
#include "host/ui/canvas/UIButtonExtension.h"
#include "host/ui/canvas/UIMeshRender.h"
#include "host/ui/canvas/UIParticleRender.h"
#include "host/ui/canvas/UIUtils.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/canvas/RectMask2D.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::UI {
namespace {

using CanvasExtensionTest = Engine::CanvasTest;

// Follows one button through a single long press, a repeating one, a press of the secondary button
// and the pointer leaving. The events go into one log, so their order is checked as well as their
// number.
TEST_F(CanvasExtensionTest, ALongPressFiresOnlyPastItsWaitAndAgainWhileHeldWhenItRepeats) {
    MakeCamera();
    MakeCanvas();
    auto image = Place<Engine::Image>(*mCanvasObject, "button", Engine::Vector2(80, 60), Engine::Vector2(60, 30));
    auto button = image->Owner()->Add<UIButtonExtension>();
    std::vector<std::string> log;
    // Entries begin with the word long followed by the time, so the count further down matches on
    // the prefix only.
    button->onLongDown().Add([&] { log.push_back("long@" + std::to_string(Engine::Time::GameTime())); });
    button->onDown().Add([&] { log.push_back("down"); });
    button->onUp().Add([&] { log.push_back("up"); });
    button->onEnter().Add([&] { log.push_back("enter"); });
    button->onExit().Add([&] { log.push_back("exit"); });
    button->onClick().Add([&] { log.push_back("click"); });

    const auto press = [&] {
        PushMouseMove(80, 60);
        PushMouseButton(true, 80, 60);
        // The press needs frames to arrive. Waiting stops at the first frame that shows the button
        // down, so hold times below count from there.
        for (int i = 0; i < 5 && !button->isDown(); ++i) Frames(1, 0.25);
        ASSERT_TRUE(button->isDown());
    };
    press();
    const double pressed = Engine::Time::GameTime();
    EXPECT_EQ(button->PressPosition().x, 80);
    // 0.25 has an exact binary form, so six steps add up to 1.5 without rounding and really test
    // the boundary.
    Frames(6, 0.25);  // exactly 1.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"down", "enter"})) << "not at exactly the wait";
    Frames(1, 0.25);
    ASSERT_EQ(log.size(), 3u);
    // Another 2.5 s pass, longer than the wait itself, so a repeat would have shown up.
    Frames(10, 0.25);
    EXPECT_EQ(log.size(), 3u) << "once without repeating";
    PushMouseButton(false, 80, 60);
    Settle();
    EXPECT_EQ(log.back(), "click") << "a long press does not suppress the click";
    EXPECT_EQ(button->PressPosition().x, 0);
    (void)pressed;

    log.clear();
    button->OnLongDownContinue = true;
    press();
    // With a wait of 1.5 s, two long presses fit into 4 s; a third would be due only after 4.5 s.
    Frames(16, 0.25);  // 4 s held
    int longs = 0;
    // rfind with position 0 looks only at the start of the string, and the comparison adds 1 or 0.
    for (const auto& l : log) longs += l.rfind("long", 0) == 0;
    EXPECT_EQ(longs, 2) << "at about 1.5 s and 3 s";
    PushMouseButton(false, 80, 60);
    Settle();

    log.clear();
    // The pointer still rests on the button from the presses before, so no enter event is expected
    // here either.
    PushMouseButton(true, 80, 60, SDL_BUTTON_RIGHT);
    Settle();
    PushMouseButton(false, 80, 60, SDL_BUTTON_RIGHT);
    Settle();
    EXPECT_TRUE(log.empty()) << "the secondary button is ignored";
    EXPECT_FALSE(button->isDown());
    // The button covers x 50 to 110 and y 45 to 75, so this point lies outside it.
    PushMouseMove(5, 5);
    Settle();
    EXPECT_EQ(log, std::vector<std::string>{"exit"});
    EXPECT_FALSE(button->isEnter());
}

// Builds a rectangle centred on its own origin. The vertices run from the lower left round to the
// upper left, and both triangles wind clockwise with x to the right and y up. White vertex colours
// leave the graphic's or material's colour unchanged.
std::shared_ptr<Engine::Mesh> Quad(float aHalfWidth, float aHalfHeight) {
    auto mesh = std::make_shared<Engine::Mesh>("quad");
    mesh->Vertices({{-aHalfWidth, -aHalfHeight, 0},
                    {aHalfWidth, -aHalfHeight, 0},
                    {aHalfWidth, aHalfHeight, 0},
                    {-aHalfWidth, aHalfHeight, 0}});
    mesh->Colors({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    mesh->Triangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

TEST_F(CanvasExtensionTest, AMeshAndParticlesDrawInsideAMaskedCanvas) {
    MakeCamera().Owner()->Tag("MainCamera");  // particles bake for the main camera of an overlay canvas
    MakeCanvas();
    // The mask spans x 50 to 110; the mesh 40 to 90, cut at 50; the particle sits at 105.
    auto mask = Child(*mCanvasObject, "mask", Engine::Vector2(80, 60), Engine::Vector2(60, 40));
    mask->Add<Engine::RectMask2D>();
    // Child positions count from the parent's lower left corner: the mask starts at x 50, so 15
    // puts the mesh centre at 65, and the half width of 25 gives 40 to 90.
    auto meshObject = Child(*mask, "mesh", Engine::Vector2(15, 20), Engine::Vector2(10, 10));
    meshObject->Add<Engine::MeshFilter>()->SharedMesh(Quad(25, 10));
    auto meshRenderer = meshObject->Add<Engine::MeshRenderer>();
    meshRenderer->SharedMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Color")));
    auto meshGraphic = meshObject->Add<UIMeshRender>();
    meshGraphic->Color(Engine::Color(0, 1, 0, 1));
    // Adding the graphic is enough to switch the renderer off; otherwise the mesh could be drawn a
    // second time, outside the mask.
    EXPECT_FALSE(meshRenderer->Enabled()) << "the canvas draws the mesh instead";

    auto fxObject = Child(*mask, "fx", Engine::Vector2(55, 20), Engine::Vector2(10, 10));
    auto system = fxObject->Add<Engine::ParticleSystem>();
    auto main = system->Main();
    // Without speed the particle stays where it was emitted, so the pixel sampled below is known
    // beforehand.
    main.StartSpeed = 0;
    main.StartSize = 8;
    main.StartColor = Engine::Color(1, 0, 0, 1);
    // The settings were changed in a local, which has to be handed back to take effect.
    system->Main(main);
    auto psr = fxObject->Add<Engine::ParticleSystemRenderer>();
    psr->SharedMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Transparent")));
    auto fxGraphic = fxObject->Add<UIParticleRender>();
    Frames(2);
    EXPECT_EQ(fxGraphic->CustomMesh()->Vertices().size(), 0u) << "no live particle: an empty mesh";
    system->Emit(1);
    Frames(2);
    ExpectColor(Pixel(60, 60), Engine::Color(0, 1, 0, 1), "the mesh inside the mask");
    // x 45 lies within the mesh (40 to 90) but left of the mask's edge at 50, so the background
    // must show.
    ExpectColor(Pixel(45, 60), Engine::Color(0, 0, 0, 1), "the mesh cut by the mask");
    ExpectColor(Pixel(105, 60), Engine::Color(1, 0, 0, 1), "the particle");
    EXPECT_FALSE(psr->Enabled());

    // A mesh graphic without a mesh draws nothing and says so.
    auto broken = Child(*mask, "broken", Engine::Vector2(0, 0), Engine::Vector2(1, 1));
    broken->Add<Engine::MeshFilter>();
    broken->Add<Engine::MeshRenderer>();
    // The filter holds no mesh and the renderer no material; the error flag is already set when
    // Add returns.
    EXPECT_TRUE(broken->Add<UIMeshRender>()->HasErr);
    bool logged = false;
    // The message names the scene object, so this search cannot match a complaint about another
    // graphic.
    for (const auto& m : Logged(Engine::LogType::Error))
        logged = logged || m.text.find("MeshRender broken is missing mesh or material!") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Here the graphic is added before the particle system exists, so it cannot find the system when
// it is created and has to look again later.
TEST_F(CanvasExtensionTest, AParticleGraphicPlacedBeforeItsSystemFindsItOnItsFirstDraw) {
    MakeCamera().Owner()->Tag("MainCamera");
    MakeCanvas();
    auto fxObject = Child(*mCanvasObject, "fx", Engine::Vector2(80, 60), Engine::Vector2(10, 10));
    auto graphic = fxObject->Add<UIParticleRender>();
    auto system = fxObject->Add<Engine::ParticleSystem>();
    auto main = system->Main();
    main.StartSpeed = 0;
    main.StartSize = 8;
    system->Main(main);
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    // Solid blue tells this texture apart from the white one used until the system is found.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, Engine::Color(0, 0, 1, 1));
    texture->Apply();
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Transparent"));
    material->MainTexture(texture);
    fxObject->Add<Engine::ParticleSystemRenderer>()->SharedMaterial(material);

    // Reading MainTexture has an effect: the first call finds the system but still answers white,
    // and the second gives the material's texture. The order of these two checks, before any frame
    // runs, therefore matters.
    EXPECT_EQ(graphic->MainTexture(), Engine::Texture2D::WhiteTexture()) << "the draw that finds the system";
    EXPECT_EQ(graphic->MainTexture(), texture) << "the material's texture from then on";
    system->Emit(1);
    Frames(2);
    Save("particles-found-late");
    ASSERT_TRUE(graphic->CustomMesh());
    EXPECT_GT(graphic->CustomMesh()->Vertices().size(), 0u) << "the particle is baked into the canvas";
    ExpectColor(Pixel(80, 60), Engine::Color(0, 0, 1, 1), "the particle, in its material's texture");
}

TEST_F(CanvasExtensionTest, AMeshDrawsWithItsRenderersMaterialKeptInsideItsMask) {
    MakeCamera();
    MakeCanvas();
    // Mask A spans x 20 to 80 and shows its children on its right half only, where its texture
    // is opaque; rectangle mask B spans x 110 to 140. Each holds a mesh as wide as the screen, of a
    // material whose shader knows nothing of masks: red in A, blue in B.
    auto shape = std::make_shared<Engine::Texture2D>(8, 8);
    // Columns 0 to 3 are transparent and 4 to 7 opaque. Stretched over x 20 to 80, the change
    // falls at 50: pixel 35 reads column 2 and pixel 65 reads column 6.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) shape->SetPixel(x, y, Engine::Color(1, 1, 1, x < 4 ? 0.0f : 1.0f));
    // Clamping keeps filtering at the outer edges from mixing in the opposite side, where the
    // alpha differs.
    shape->WrapMode(Engine::TextureWrapMode::Clamp);
    shape->Apply();
    auto maskA = Place<Engine::Image>(*mCanvasObject, "a", Engine::Vector2(50, 60), Engine::Vector2(60, 40));
    maskA->Texture(shape);
    maskA->Owner()->Add<Engine::Mask>()->ShowMaskGraphic(false);
    auto maskB = Child(*mCanvasObject, "b", Engine::Vector2(125, 60), Engine::Vector2(30, 40));
    maskB->Add<Engine::RectMask2D>();
    // The mesh and material go in before UIMeshRender, which checks for both as it is added. The
    // material is returned too, so the test can compare it with the one the renderer ends up
    // holding.
    const auto addMesh = [&](Engine::SceneObject& aMask, const Engine::Vector2& aCentre, const Engine::Color& aColor) {
        auto object = Child(aMask, "mesh", aCentre, Engine::Vector2(10, 10));
        // The quad is 150 wide, so the mesh in A covers x -25 to 125 and the one in B covers 50 to
        // 200. They overlap at 95, and only the masks keep that pixel black.
        object->Add<Engine::MeshFilter>()->SharedMesh(Quad(75, 10));
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Color"));
        material->Color(aColor);
        object->Add<Engine::MeshRenderer>()->SharedMaterial(material);
        return std::pair{object->Add<UIMeshRender>(), material};
    };
    auto [meshA, sharedA] = addMesh(*maskA->Owner(), Engine::Vector2(30, 20), Engine::Color(1, 0, 0, 1));
    addMesh(*maskB, Engine::Vector2(15, 20), Engine::Color(0, 0, 1, 1));
    Frames(2);
    Save("mesh-material-in-masks");
    const Engine::Color black(0, 0, 0, 1);
    ExpectColor(Pixel(35, 60), black, "mask A where its texture is transparent");
    ExpectColor(Pixel(65, 60), Engine::Color(1, 0, 0, 1), "mask A where it is opaque: the material's colour");
    ExpectColor(Pixel(65, 75), black, "above mask A");
    ExpectColor(Pixel(95, 60), black, "between the masks");
    ExpectColor(Pixel(125, 60), Engine::Color(0, 0, 1, 1), "mask B");
    ExpectColor(Pixel(150, 60), black, "right of mask B");
    const auto renderer = meshA->Owner()->Get<Engine::MeshRenderer>();
    // The renderer is asked again after drawing, because the material it holds by now is no longer
    // the one it was given.
    EXPECT_EQ(meshA->MaterialForRendering(), renderer->SharedMaterial()) << "the renderer's material";
    EXPECT_NE(meshA->MaterialForRendering(), sharedA) << "its own instance of it";

    // What the game changes on that material shows from the next frame.
    renderer->SharedMaterial()->Color(Engine::Color(0, 1, 0, 1));
    Frames(1);
    ExpectColor(Pixel(65, 60), Engine::Color(0, 1, 0, 1), "the material's new colour");
    ExpectColor(Pixel(35, 60), black, "still inside the mask");
}

TEST_F(CanvasExtensionTest, ResetTransformPlacesUnderTheParentWithScaleZeroMeaningOne) {
    auto parent = std::make_shared<Engine::SceneObject>("parent");
    parent->GetTransform().Position(Engine::Vector3(10, 0, 0));
    auto object = std::make_shared<Engine::SceneObject>("object");
    object->SetActive(false);
    // The arguments after the parent are the scale, the position 1, 2, 3 and the rotation 0, 0,
    // 90. With the parent at x 10, the object lands at 10 + 1 = 11. The call also activates the
    // object, which was switched off above.
    UIUtils::ResetTransform(object->GetTransform(), &parent->GetTransform(), 0, 1, 2, 3, 0, 0, 90);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 11);
    // The cast picks the ClipPlayer overload for a null pointer; with no player the returned
    // length is 0.
    EXPECT_FLOAT_EQ(UIUtils::TryPlayAnim(static_cast<Engine::ClipPlayer*>(nullptr), "idle", 1), 0);
}

}  // namespace
}  // namespace Quorvalin::Framework::UI
