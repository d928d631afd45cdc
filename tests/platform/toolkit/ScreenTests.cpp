// Screens built from packages, drawn on the headless surface and clicked through SDL.
#include <SDL2/SDL.h>

#include "ToolkitFixture.h"
#include "base/Error.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/widget/Controller.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GGraph.h"
#include "platform/toolkit/widget/GImage.h"

namespace Toolkit {
namespace {

const Engine::Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kBlack(0, 0, 0, 1);

TEST_F(ToolkitTest, AScreenFromAPackageShowsItsWidgetsAndFollowsItsController) {
    // The cast does not check the type, and it passes a null on as null, so the assert below
    // catches a panel that was not made.
    auto panel = std::static_pointer_cast<GComponent>(Add(kHud)->CreateObject("Panel"));
    ASSERT_TRUE(panel);
    Stage::Instance().Root()->AddChild(panel);
    Frames(2);
    // The points are stage coordinates worked out from kHud. The picture covers x 10..50 and y
    // 10..30, so (30, 20) is its centre; (61, 11) lies one pixel inside the button's corner at
    // (60, 10), away from the middle of its title.
    ExpectColor(At(30, 20), kRed, "picture: the atlas's top half");
    ExpectColor(At(61, 11), kBlue, "button background: the bottom half");
    ExpectColor(At(20, 45), kGreen, "graph");
    ExpectColor(At(50, 45), kRed, "loader of the image item");
    ExpectColor(At(95, 55), kBlack, "nothing");
    ExpectColor(At(130, 90), kBlack, "off the panel");
    // The picture, the button's background and the loader all draw from the atlas, yet they lead
    // to a single request. The entry joins path, extension and type as Add records them.
    EXPECT_EQ(mRequests, std::vector<std::string>{"ui/atlas0 .png Texture2D"}) << "the atlas is asked for once";
    EXPECT_EQ(panel->GetChild("ok")->Text(), "Go") << "the title given where the button is placed";
    EXPECT_EQ(panel->GetChild("picture")->ResourceURL(), "ui://hud01/top");

    panel->GetController("state")->SelectedPage("down");
    // Pixels are read from the last drawn frame, so each change of page needs a frame before it is
    // checked. The page "down" holds #808080, and 128/255 of red 1 is about 0.5.
    Frames(1);
    ExpectColor(At(30, 20), Engine::Color(0.5f, 0, 0, 1), "the colour gear's page tints it");
    panel->GetController("state")->SelectedPage("up");
    Frames(1);
    ExpectColor(At(30, 20), kRed, "back to the default");

    panel->Dispose();
    Frames(1);
    ExpectColor(At(30, 20), kBlack, "disposed");
}

TEST_F(ToolkitTest, AClickThroughTheWindowReachesTheButtonAndThePressCountsAsOnTheUi) {
    auto panel = std::static_pointer_cast<GComponent>(Add(kHud)->CreateObject("Panel"));
    Stage::Instance().Root()->AddChild(panel);
    auto ok = panel->GetChild("ok");
    int clicks = 0;
    std::string sender;
    // The listener captures the counters by reference, so they have to stay in scope for as long
    // as clicks can arrive.
    ok->onClick->Add([&](std::shared_ptr<EventContext> aContext) {
        ++clicks;
        sender = aContext->Sender()->Name();
    });
    Frames(2);
    // The button covers x 60..90 and y 10..30, so this is its middle.
    Click(75, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, "ok");
    Click(30, 20);  // on the picture, which has no listener and no listening parent
    EXPECT_EQ(clicks, 1);

    struct Case {
        const char* what;
        float x, y;
        bool onUi;
    };
    for (const Case& c : {Case{"on the button", 75, 20, true}, Case{"on the picture", 30, 20, true},
                          Case{"on empty screen", 150, 110, false}}) {
        // Stage points count y down from the top, while the pushed mouse events count it up from
        // the bottom, so y is turned over here as Click does it.
        const float y = static_cast<float>(kHeight) - c.y;
        PushMouseMove(c.x, y);
        PushMouseButton(true, c.x, y);
        Settle();
        // This is read between press and release, while the button is still held, because the
        // question is whether the press itself landed on a widget. The picture counts although it
        // has no listener.
        EXPECT_EQ(Stage::TouchOnUI(), c.onUi) << c.what;
        PushMouseButton(false, c.x, y);
        Settle();
    }
    // Only the first case pressed the button, which takes the count from 1 to 2; the picture and
    // the empty screen add nothing.
    EXPECT_EQ(clicks, 2) << "the press and release on the button above";
    // An untouchable button lets the press through.
    ok->Touchable(false);
    // The same point as the first click, so only the touchable flag can make the difference.
    Click(75, 20);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ToolkitTest, AnAtlasThatArrivesLaterShowsFromThatFrame) {
    // Add's callback looks at this flag when a request comes in. With false it still records the
    // request but hands nothing over, which leaves the atlas item loading.
    mAnswer = false;
    auto package = Add(kHud);
    Stage::Instance().Root()->AddChild(package->CreateObject("Panel"));
    Frames(2);
    ExpectColor(At(30, 20), kBlack, "no atlas yet");
    auto atlas = package->GetItem("a0");
    // The request is out and unanswered at this point. The test then hands the texture over
    // itself, in place of the callback.
    ASSERT_TRUE(atlas->loading);
    package->SetItemAsset(*atlas, mAtlas);
    Frames(1);
    ExpectColor(At(30, 20), kRed);
    // The late answer is used as it comes: showing the panel again does not ask for the atlas a
    // second time.
    EXPECT_EQ(mRequests.size(), 1u);
}

TEST_F(ToolkitTest, AMalformedPackageGivesAnErrorThatNamesIt) {
    // The 20000 brackets are all closed again and the JSON around them is complete, so this text
    // can be refused only for its depth, not for a syntax error.
    const std::string deep = R"({"id": "x", "name": "broken", "items": [{"id": "c", "type": "component",
        "controllers": )" + std::string(20000, '[') +
                             std::string(20000, ']') + "}]}";
    struct Case {
        const char* what;
        const char* json;
        const char* says;
    };
    // The expected texts show how a package is named when reading stops early: by its name if that
    // was read, else by its id, else by its size in bytes. The last case only borrows the
    // characters of deep, which therefore has to outlive this array.
    const Case cases[] = {
        {"cut short", R"({"id": "x", "name": "broken", "items": [{"id": "a", "type": )",
         "UI package broken is malformed"},
        {"cut before its name", R"({"id": "x", "items": [)", "UI package x is malformed"},
        {"not JSON", "\x89PNG", "UI package of 4 bytes without a name is malformed"},
        {"no id", R"({"name": "broken", "items": []})", "UI package broken is malformed: the package has no \"id\""},
        {"items no list", R"({"id": "x", "name": "broken", "items": 3})", "\"items\" has the wrong type"},
        {"unknown item type", R"({"id": "x", "name": "broken", "items": [{"id": "i", "type": "sound"}]})",
         "item 0 has the unknown type \"sound\""},
        {"image without region",
         R"({"id": "x", "name": "broken", "items": [{"id": "i", "type": "image", "atlas": "a"}]})",
         "item 0 has no \"rect\""},
        {"unknown widget",
         R"({"id": "x", "name": "broken", "items": [{"id": "c", "type": "component",
             "children": [{"type": "image"}, {"type": "slider"}]}]})",
         "item 0 child 1 has the unknown type \"slider\""},
        // Deep enough to use up the stack of a reader that walks it recursively.
        {"nested too deep", deep.c_str(),
         "UI package broken is malformed: the description nests deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        try {
            Add(c.json);
            // Reaching this line means that Add threw nothing. An exception of another type than
            // Engine::Error is not caught here and fails the test as well.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const Engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            if (std::string(c.json).find("broken") != std::string::npos) {
                // rfind with position 0 can match only at the very start, so the message has to
                // begin with this prefix and not just contain it.
                EXPECT_EQ(std::string(e.what()).rfind("UI package broken is malformed: ", 0), 0u) << e.what();
            }
        }
        // The cases that give an id all use "x", so a package registered before its error was
        // found would turn up here. It would also get in the way of the next case.
        EXPECT_FALSE(UIPackage::GetById("x")) << c.what << ": nothing is added";
    }
}

TEST_F(ToolkitTest, AClippingComponentCutsItsChildrenAndAlphaPassesDown) {
    auto box = std::make_shared<GComponent>();
    box->SetXY(20, 20);
    box->SetSize(40, 40);
    box->Clipping(true);
    auto fill = std::make_shared<GGraph>();
    // Relative to the box at (20, 20) the graph spans 10..110 on both axes of the stage, while the
    // box shows only 20..60. The points at x 15 and x 70 are thus inside the graph and black only
    // because of the clipping.
    fill->SetXY(-10, -10);
    fill->SetSize(100, 100);
    fill->DrawRect(kGreen);
    box->AddChild(fill);
    Stage::Instance().Root()->AddChild(box);
    Frames(2);
    ExpectColor(At(30, 30), kGreen, "inside");
    ExpectColor(At(15, 30), kBlack, "left of the box");
    ExpectColor(At(70, 30), kBlack, "right of it, where the graph reaches");

    // Alpha is set on the parent alone. Green at half strength over the black background reads as
    // (0, 0.5, 0).
    box->Alpha(0.5f);
    Frames(1);
    ExpectColor(At(30, 30), Engine::Color(0, 0.5f, 0, 1), "half");
    box->Visible(false);
    Frames(1);
    ExpectColor(At(30, 30), kBlack, "hidden");
}

// A 40x10 bar turned about its centre, as a package places it: upright, it spans x 60..100, y 55..65.
TEST_F(ToolkitTest, AWidgetTurnedInItsPackageDrawsTurnedAboutItsPivot) {
    auto panel = std::static_pointer_cast<GComponent>(Add(R"({"id": "t1", "name": "Turn", "items": [
      {"id": "p", "type": "component", "name": "Panel", "width": 160, "height": 120, "children": [
        {"type": "graph", "name": "bar", "x": 60, "y": 55, "width": 40, "height": 10, "pivot": [0.5, 0.5],
         "rotation": 90, "fill": "#00ff00"}]}]})")
                                                          ->CreateObject("Panel"));
    Stage::Instance().Root()->AddChild(panel);
    Frames(2);
    Save("widget-turned");
    // The pivot (0.5, 0.5) puts the centre at (80, 60), so the turned bar spans x 75..85 and y
    // 40..80. These two points lie outside the upright bar, and (65, 60) lies outside the turned
    // one.
    ExpectColor(At(80, 45), kGreen, "above the centre, where the turned bar reaches");
    ExpectColor(At(80, 75), kGreen, "below it");
    ExpectColor(At(65, 60), kBlack, "where the upright bar's left end was");
    panel->GetChild("bar")->Rotation(0);
    Frames(1);
    ExpectColor(At(65, 60), kGreen, "upright again");
}

TEST_F(ToolkitTest, OpeningAndClosingAScreenFiveHundredTimesLeavesTheObjectCountFlat) {
    auto package = Add(kHud);
    // The frame after adding gets the panel drawn, and the frame after Dispose lets the stage
    // finish with it. The local pointer ends with the call, so the test itself keeps no panel
    // alive.
    const auto cycle = [&] {
        auto panel = package->CreateObject("Panel");
        Stage::Instance().Root()->AddChild(panel);
        Frames(1);
        panel->Dispose();
        Frames(1);
    };
    // Objects that are made once on first use and then kept have to exist before the count is
    // taken, or they would look like a leak.
    for (int i = 0; i < 5; ++i) cycle();
    const int64_t before = Engine::Object::LiveCount();
    for (int i = 0; i < 500; ++i) cycle();
    EXPECT_EQ(Engine::Object::LiveCount(), before);
    // Nothing here removes the panel from the root by hand, so Dispose has to take it out of its
    // parent.
    EXPECT_EQ(Stage::Instance().Root()->NumChildren(), 0);
}

TEST_F(ToolkitTest, WidgetsOfOneAtlasDrawInOneBatch) {
    auto package = Add(kHud);
    auto root = Stage::Instance().Root();
    for (int i = 0; i < 1000; ++i) {
        auto image = std::make_shared<GImage>();
        image->Texture(package->GetItem(i % 2 ? "top" : "bottom")->GetTexture());
        image->SetXY(static_cast<float>(i % 40) * 4, static_cast<float>(i / 40) * 4);
        image->SetSize(4, 4);
        root->AddChild(image);
    }
    Frames(2);
    // The two images are different regions of the same texture, so alternating between them does
    // not break the batch.
    EXPECT_EQ(Stage::Instance().StageCanvas()->BatchCount(), 1);
    // Image 0 covers x 0..4 and is the blue bottom half; image 1 covers x 4..8 and is the red top
    // half.
    ExpectColor(At(1, 1), kBlue);
    ExpectColor(At(5, 1), kRed);
}

}  // namespace
}  // namespace Toolkit
