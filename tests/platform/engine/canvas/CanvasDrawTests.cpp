// What canvases draw, read back from the headless surface at chosen pixels.
#include "CanvasFixture.h"

#include <fstream>

#include "TempFolder.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Font.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/Mask.h"
#include "platform/engine/canvas/RawImage.h"
#include "platform/engine/canvas/RectMask2D.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

const Color kBlack(0, 0, 0, 1);

// The pixel list must hold aSize * aSize colours, 16 for the default size. Apply comes after the
// pixels are set, before the texture is handed out for drawing.
std::shared_ptr<Texture2D> Solid(const Color& aColor, int aSize = 4) {
    auto texture = std::make_shared<Texture2D>(aSize, aSize);
    texture->SetPixels(std::vector<Color>(static_cast<size_t>(aSize * aSize), aColor));
    texture->Apply();
    return texture;
}

// The same layout has to land on the same pixels in the three modes, so one set of expected
// colours serves them all. The camera and the world canvas are scaled to make one canvas unit one
// pixel.
TEST_F(CanvasTest, EachModePlacesTheCanvasWhereItsCameraOrTheScreenShowsIt) {
    struct Case {
        const char* name;
        RenderMode mode;
    };
    for (const Case& c : {Case{"overlay", RenderMode::ScreenSpaceOverlay},
                          Case{"camera", RenderMode::ScreenSpaceCamera}, Case{"world", RenderMode::WorldSpace}}) {
        // Each pass builds its own camera and canvas after the reset, so its picture does not
        // build on the pass before.
        FrameLoop::Reset();
        Camera& camera = MakeCamera(true);
        camera.OrthographicSize(6);  // 12 world units over the 120-pixel height
        Canvas& canvas = MakeCanvas(c.mode);
        canvas.WorldCamera(&camera);
        canvas.PlaneDistance(5);
        if (c.mode == RenderMode::WorldSpace) {
            // 160 x 120 canvas units at a tenth of a world unit each: the camera's whole view.
            mCanvasObject->Get<RectTransform>()->SizeDelta(Vector2(160, 120));
            // In world space the red square's centre is 40 canvas units left of the middle, which
            // is 4 world units. At 10 pixels a unit that is 40 pixels, so it lands at x = 40 as on
            // the overlay.
            mCanvasObject->GetTransform().LocalScale(Vector3(0.1f, 0.1f, 0.1f));
        }
        // A red square over the left half's middle, a green one inside it on the right.
        auto red = Place<Image>(*mCanvasObject, "red", Vector2(40, 60), Vector2(40, 40));
        red->Color(Color::Red());
        // The position counts from the red square's lower-left corner, (20, 40) on the canvas. The
        // green centre is therefore (50, 60) and it covers x 40 to 60: pixel 55 is green, pixel 25
        // still red.
        auto green = Place<Image>(*red->Owner(), "green", Vector2(30, 20), Vector2(20, 20));
        green->Color(Color::Green());
        Frames(1);
        ExpectColor(Pixel(25, 60), Color::Red(), std::string(c.name) + " red");
        ExpectColor(Pixel(55, 60), Color::Green(), std::string(c.name) + " child over parent");
        ExpectColor(Pixel(120, 60), kBlack, std::string(c.name) + " background");
        ExpectColor(Pixel(40, 100), kBlack, std::string(c.name) + " above");
    }
}

// Batches are counted twice, by the frame's draw calls and by the canvas itself. The pixels are
// read as well, since a batch that dropped cells would still count as one.
TEST_F(CanvasTest, ImagesOfOneTextureAreOneDrawCallAndAnotherTextureSplitsTheBatch) {
    MakeCamera();
    MakeCanvas();
    auto texture = Solid(Color(0, 0, 1, 1));
    std::vector<std::shared_ptr<Image>> images;
    // 40 columns and 25 rows of touching 4 x 4 cells. The last, i = 999, is column 39 and row 24,
    // centred at (158, 98).
    for (int i = 0; i < 1000; ++i) {
        auto image = Place<Image>(*mCanvasObject, "cell",
                                  Vector2(static_cast<float>(i % 40) * 4 + 2, static_cast<float>(i / 40) * 4 + 2),
                                  Vector2(4, 4));
        image->Texture(texture);
        images.push_back(image);
    }
    Frames(1);
    // The camera draws no renderer: every draw call of the frame is the canvas's.
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 1);
    EXPECT_EQ(mCanvasObject->Get<Canvas>()->BatchCount(), 1);
    ExpectColor(Pixel(1, 1), Color(0, 0, 1, 1), "first cell");
    ExpectColor(Pixel(158, 97), Color(0, 0, 1, 1), "last cell");

    // Cell 500 sits in the middle of the drawing order, column 20 and row 12, centred at (82, 50).
    // The cells after it share the first texture but do not join the first batch, although nothing
    // overlaps: batches follow the drawing order.
    images[500]->Texture(Solid(Color::Red()));
    Frames(1);
    EXPECT_EQ(Graphics::LastFrameStats().drawCalls, 3) << "before, the other texture, after";
    ExpectColor(Pixel(static_cast<int>((500 % 40) * 4 + 2), static_cast<int>((500 / 40) * 4 + 2)), Color::Red());
}

// The mask covers x 40 to 120 and y 30 to 90, and its child x 10 to 150 and y 10 to 110. A black
// pixel inside the child's area was therefore cut by the mask, not merely left undrawn. At x = 60
// the texture's alpha cuts; at x = 130 and y = 100 the mask's edge does.
TEST_F(CanvasTest, AMaskShowsItsChildrenOnlyWhereItsTextureIsOpaque) {
    MakeCamera();
    MakeCanvas();
    // The mask's texture: transparent on its left half, opaque on its right half.
    auto shape = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) shape->SetPixel(x, y, Color(1, 1, 1, x < 4 ? 0.0f : 1.0f));
    shape->Apply();
    auto maskImage = Place<Image>(*mCanvasObject, "mask", Vector2(80, 60), Vector2(80, 60));
    maskImage->Texture(shape);
    auto mask = maskImage->Owner()->Add<Mask>();
    // The mask goes on cutting while its own image stays out of the picture.
    mask->ShowMaskGraphic(false);
    // The child is larger than the mask on every side.
    Place<Image>(*maskImage->Owner(), "content", Vector2(40, 30), Vector2(140, 100))->Color(Color::Red());
    Frames(1);
    ExpectColor(Pixel(60, 60), kBlack, "left half of the mask: transparent");
    ExpectColor(Pixel(100, 60), Color::Red(), "right half: opaque");
    ExpectColor(Pixel(130, 60), kBlack, "right of the mask");
    ExpectColor(Pixel(100, 100), kBlack, "above the mask");

    // A rectangle mask clips to its rectangle alone.
    auto maskObject = maskImage->Owner();
    // The owner was fetched just above, while the image still existed, since it is needed after
    // both components are destroyed. A frame runs before the rectangle mask is added to the same
    // object.
    mask->Destroy();
    maskImage->Destroy();
    Frames(1);
    maskObject->Add<RectMask2D>();
    Frames(1);
    // The texture hid this pixel before; a rectangle has no transparent half, so the child now
    // shows here.
    ExpectColor(Pixel(60, 60), Color::Red(), "inside the rectangle");
    ExpectColor(Pixel(130, 60), kBlack, "outside the rectangle");
}

TEST_F(CanvasTest, OverlayCanvasesDrawBySortingOrder) {
    struct Case {
        int redOrder, greenOrder;
        Color top;
    };
    // The first two cases swap the orders while red is still made first, so the result cannot come
    // from the order of creation. The third makes the orders equal, and there creation decides.
    for (const Case& c : {Case{5, 1, Color::Red()}, Case{1, 5, Color::Green()}, Case{0, 0, Color::Green()}}) {
        FrameLoop::Reset();
        MakeCamera();
        // The same square on two canvases; with equal orders the one made later draws later.
        for (const auto& [color, order] :
             {std::pair{Color::Red(), c.redOrder}, std::pair{Color::Green(), c.greenOrder}}) {
            // MakeCanvas points mCanvasObject at the new canvas, so the square below goes onto it.
            // The first canvas must go on drawing although the fixture no longer holds it.
            Canvas& canvas = MakeCanvas();
            canvas.SortingOrder(order);
            Place<Image>(*mCanvasObject, "square", Vector2(80, 60), Vector2(40, 40))->Color(color);
        }
        Frames(1);
        ExpectColor(Pixel(80, 60), c.top, std::to_string(c.redOrder) + " against " + std::to_string(c.greenOrder));
    }
}

// The group's object has no graphic of its own. Its alpha has to reach the image through the
// parent chain: 0.5 * 1 over black gives 0.5.
TEST_F(CanvasTest, ACanvasGroupFadesEverythingBelowIt) {
    MakeCamera();
    MakeCanvas();
    auto group = Child(*mCanvasObject, "group", Vector2(80, 60), Vector2(160, 120));
    group->Add<CanvasGroup>()->Alpha(0.5f);
    Place<RawImage>(*group, "white", Vector2(80, 60), Vector2(40, 40))->Texture(Solid(Color::White()));
    Frames(1);
    ExpectColor(Pixel(80, 60), Color(0.5f, 0.5f, 0.5f, 1), "half of white over black");
}

TEST_F(CanvasTest, FontLoadsFromAFileAndRefusesWhatIsNoFont) {
    Testing::TempFolder folder("qv-font-");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it. The next line leaves an empty file in the same way.
    std::ofstream(folder / "notes.ttf") << "not a font";
    std::ofstream(folder / "empty.ttf");
    EXPECT_EQ(Font::Load(folder / "missing.ttf"), nullptr);
    EXPECT_EQ(Font::Load(folder / "notes.ttf"), nullptr);
    EXPECT_EQ(Font::Load(folder / "empty.ttf"), nullptr);
    // Opening without an error is therefore not enough to accept a path as a font.
    EXPECT_EQ(Font::Load(folder.Path().string()), nullptr);  // a folder opens as a stream too
    const std::string stock = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    auto font = Font::Load(stock);
    // A fatal check, because the lines below use the pointer.
    ASSERT_NE(font, nullptr) << "the stock font is installed";
    EXPECT_EQ(font->Name(), stock);
    // 0x4E2D is the code point of 中, which the text test draws.
    EXPECT_TRUE(font->HasCharacter(0x4E2D));
    EXPECT_GT(font->LineHeight(16), 0);
}

TEST_F(CanvasTest, TextDrawsLatinAndChineseGlyphsAndMeasuresItsPreferredSize) {
    MakeCamera();
    MakeCanvas();
    auto text = Place<Text>(*mCanvasObject, "label", Vector2(80, 60), Vector2(150, 60));
    ASSERT_NE(text->Font(), nullptr) << "the stock font is installed";
    EXPECT_TRUE(text->Font()->HasCharacter(0x4E2D));
    // Size and alignment are set before the first frame. Aligned to the left, the text begins at
    // the box's left edge, 80 - 75 = 5, where the scan for lit pixels starts.
    text->FontSize(40);
    text->Alignment(TextAnchor::MiddleLeft);

    struct Case {
        const char* text;
    };
    for (const Case& c : {Case{"HI"}, Case{"中文"}}) {
        text->Value(c.text);
        Frames(1);
        // Some pixels of the glyphs are lit inside the text's box; none beyond its width.
        const auto screen = GraphicsDevice::ReadScreenPixels();
        int lit = 0;
        // Counts over the measured width and 20 rows either side of the middle, reading the first
        // of the four bytes of each pixel. The screen is read once above, because Pixel would
        // fetch it again at every call.
        for (int x = 5; x < 5 + static_cast<int>(text->PreferredWidth()); ++x)
            for (int y = 40; y < 80; ++y) lit += screen[(static_cast<size_t>(y) * kWidth + x) * 4] > 128 ? 1 : 0;
        EXPECT_GT(lit, 40) << c.text;
        // Starts five pixels past the measured end, which leaves room for soft glyph edges. If the
        // measured width were too small, lit pixels would turn up here.
        for (int x = 10 + static_cast<int>(text->PreferredWidth()); x < 160; x += 3)
            ExpectColor(Pixel(x, 60), kBlack, std::string(c.text) + " past its end");
    }
    // Two Chinese characters measure twice one; a narrow box wraps them onto two lines.
    text->Value("中");
    const float one = text->PreferredWidth(), lineHeight = text->PreferredHeight();
    text->Value("中文");
    EXPECT_NEAR(text->PreferredWidth(), 2 * one, 1.0f);
    // Both characters still fit on one line of the 150 unit box, so the height has not changed.
    EXPECT_NEAR(text->PreferredHeight(), lineHeight, 0.5f);
    // One and a half characters' width holds one character but not two, so each takes a line. The
    // preferred height follows the box's width.
    text->RectTransform()->SizeDelta(Vector2(one * 1.5f, 60));
    EXPECT_NEAR(text->PreferredHeight(), 2 * lineHeight, 0.5f);
    // Bad UTF-8 stands as one replacement character each, and nothing is read past the end.
    EXPECT_EQ(Text::Decode("a\xE4\xB8"), (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD}));
    // Valid text survives the round trip: four code points here, eight bytes in UTF-8.
    EXPECT_EQ(Text::Encode(Text::Decode("ab中文")), "ab中文");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Clones a canvas that has already drawn, then destroys the original. This shows whether the copy
// still leans on the original's components, in drawing or in pointer handling.
TEST_F(CanvasTest, ACopyOfAScreenDrawsAndTakesThePointerOnItsOwn) {
    MakeCamera();
    MakeCanvas();
    auto image = Place<Image>(*mCanvasObject, "button", Vector2(40, 60), Vector2(40, 40));
    image->Color(Color::Red());
    image->Owner()->Add<Button>();
    Frames(1);
    auto copy = SceneObject::Clone(*mCanvasObject);
    auto copied = copy->GetTransform().GetChild(0)->Owner();
    ASSERT_NE(copied->Get<Button>(), nullptr);
    // The button refers to an image on its own object. A reference copied as it stood would make
    // the copy tint the original's image.
    EXPECT_EQ(copied->Get<Button>()->TargetGraphic(), copied->Get<Image>()) << "the copy tints its own image";
    // Moved from x = 40 to 120, so the copy and the original can be told apart by pixel.
    copied->Get<RectTransform>()->AnchoredPosition(Vector2(120, 60));
    copied->Get<Image>()->Color(Color::Green());
    int clicks = 0;
    // The listener is added after the cloning and to the copy alone, so a count of one can only
    // come from the copy's button.
    copied->Get<Button>()->OnClick.Add([&clicks] { ++clicks; });
    // The original goes; the copy keeps drawing with state of its own.
    mCanvasObject->Destroy();
    // The fixture's pointer is dropped too, so it does not keep the destroyed canvas's object
    // alive.
    mCanvasObject = nullptr;
    Frames(2);
    ExpectColor(Pixel(120, 60), Color::Green(), "the copy");
    ExpectColor(Pixel(40, 60), Color(0, 0, 0, 1), "where the original was");
    PushMouseMove(120, 60);
    PushMouseButton(true, 120, 60);
    PushMouseButton(false, 120, 60);
    Settle();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST_F(CanvasTest, ACopyOfADrawnTextLaysItselfOutWithoutComplaint) {
    MakeCamera();
    MakeCanvas();
    auto text = Place<Text>(*mCanvasObject, "label", Vector2(80, 60), Vector2(160, 40));
    text->Value("金币 1200");
    text->FontSize(24);
    Frames(1);  // laid out and drawn: its layout cache is filled
    std::vector<std::string> warnings;
    auto listen = [&warnings](std::string aMessage, std::string, LogType aType) {
        if (aType == LogType::Warning) warnings.push_back(aMessage);
    };
    // The delegate is a named object so that Remove can be given the same one that was added. It
    // listens during the cloning alone, as the lambda refers to a local list.
    Delegate<void(std::string, std::string, LogType)> listener(listen);
    EngineLog::MessageLogged.Add(listener);
    auto copy = SceneObject::Clone(*text->Owner());
    EngineLog::MessageLogged.Remove(listener);
    // The message part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    auto copied = copy->Get<Text>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Value(), "金币 1200");
    // An equal width shows that the copy measures the same text with the same font and size.
    EXPECT_FLOAT_EQ(copied->PreferredWidth(), text->PreferredWidth());
}

}  // namespace
}  // namespace Engine
