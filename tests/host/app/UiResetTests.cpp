// A reset that finds the UI busy: components being made over frames, a shared file read on its
// worker, a texture read and a skeletal graph's template load all still under way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "AppFixture.h"
#include "ScriptEngineSupport.h"
#include "SkeletonFixture.h"
#include "base/Object.h"
#include "host/ui/GuiMgr.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Game::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

// A panel with an image and a loader of outside content (which asks the scripts for it).
const char* const kPackage = R"({"id": "ui01", "name": "Ui", "items": [
  {"id": "a0", "type": "atlas", "name": "atlas0", "file": "atlas0.png", "width": 4, "height": 4},
  {"id": "pic", "type": "image", "name": "pic", "atlas": "a0", "rect": [0, 0, 4, 4]},
  {"id": "p1", "type": "component", "name": "Panel", "width": 100, "height": 60, "children": [
    {"type": "image", "name": "picture", "src": "pic", "width": 40, "height": 20},
    {"type": "loader", "name": "icon", "url": "https://cdn.example/icon.png", "width": 20, "height": 20}]}]})";

class UiResetTest : public AppTest {
protected:
    // The path is relative to the game folder. Missing parent folders are made, and binary mode
    // keeps image bytes unchanged.
    void Put(const std::string& aRel, const std::string& aBytes) {
        const fs::path path = mFolder / "game" / aRel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << aBytes;
    }
    // Goes through the live renderers and not the stage, so a skeleton that was made but never
    // attached, or was left behind after removal, is counted too.
    static int SkeletonsAlive() {
        int count = 0;
        for (auto* renderer : Engine::Renderer::AllLive())
            count += dynamic_cast<::Skeleton::SkeletonAnimation*>(renderer) != nullptr;
        return count;
    }
};

// The script starts each piece of work and calls ResetToEmpty at the end of the same run, before a
// later frame could deliver a result. The callbacks log with the prefix "script: ", so a single
// count of zero covers them all.
TEST_F(UiResetTest, AResetWithUiWorkUnderWayCallsNoScriptAndLeavesNothingBehind) {
    const auto png = ::Skeleton::TestTextures().at("atlas")->EncodeToPNG();
    Put("bundles/art/Art/Hero/atlas.png", std::string(png.begin(), png.end()));
    Put("bundles/art/Art/Hero/hero.skel", ::Skeleton::TestSkeletonJson());
    Put("bundles/ui/Hero.template", R"({"root": {"name": "Hero", "children": [{"name": "body", "components": [
        {"type": "Skeleton.SkeletonAnimation", "fields": {"mDataName": "Art/Hero/hero.skel"}}]}]}})");
    const fs::path big = mFolder / "data" / "big.bin";
    // 8 << 20 is 8388608 bytes, large enough that the worker is likely still reading when the
    // reset comes. The script asks for this file twice, so two waiting promises share it.
    std::ofstream(big, std::ios::binary) << std::string(8 << 20, 'x');
    const fs::path picture = mFolder / "data" / "icon.png";
    std::ofstream(picture, std::ios::binary) << std::string(png.begin(), png.end());
    // The paths go into single-quoted script strings. The package goes into a String.raw template,
    // which keeps backslashes as they are, so kPackage must hold neither a backtick nor a dollar
    // sign followed by a brace. It must also stay ASCII, as the script turns each character into
    // one byte.
    GameStarting("const big = '" + big.string() + "', picture = '" + picture.string() + "';\n" +
                 "const desc = String.raw`" + kPackage + "`;\n" + R"JS(
const Q = host.Quorvalin.Framework;
const Gui = Q.GuiMgr;
const pkg = Gui.AddPackage(Uint8Array.from(desc, (c) => c.charCodeAt(0)), 'ui/', () => {});
Q.Gui.BLoader.TsLoadExternal = () => console.log('script: loader asked');
Q.Gui.BLoader.TsDispose = () => console.log('script: loader disposed');
for (let i = 0; i < 3; ++i) Gui.CreateObjectAsync(pkg, 'Panel', () => console.log('script: made'));
Gui.LoadExternalFileAsync(big).then(() => console.log('script: read'), () => console.log('script: read failed'));
Gui.LoadExternalFileAsync(big).then(() => console.log('script: read'));
Gui.LoadTextureAsync(picture).then(() => console.log('script: texture'));
const graph = new Q.Gui.SpineGraph();
host.Toolkit.Stage.Instance.Root.AddChild(graph);
graph.onSpineChanged.Add(() => console.log('script: spine'));
graph.onSpineStart.Add(() => console.log('script: spine start'));
graph.url = 'Hero.template';
app.TsAppDestroy = () => console.log('destroyed');
app.ResetToEmpty();
)JS");
    // The counter is static and may have been moved by earlier tests, so only its growth from here
    // can be checked.
    const int handles = Framework::GuiMgr::CompHandler;
    Launch();
    Frames(3);
    ASSERT_EQ(Count("started"), 1);
    // The scripts were told of the reset once, and the single start above shows that they were not
    // run again.
    ASSERT_EQ(Count("destroyed"), 1);
    // The read ends on its worker's own time; its continuation comes on a later frame.
    for (int i = 0; i < 200 && !Framework::GuiMgr::LocalExternalDict.empty(); ++i) {
        // Up to 200 rounds of 2 ms, about 0.4 seconds of sleep plus the frames. If the read is
        // still listed after that, the loop gives up and the expectation below reports it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frames(1);
    }
    // Gives late callbacks a chance to run, so that the zero below means they were dropped and not
    // merely slow.
    Frames(20);
    EXPECT_TRUE(Framework::GuiMgr::LocalExternalDict.empty());
    EXPECT_EQ(Count("script: "), 0);
    EXPECT_EQ(CountEnding("Load Spine Failed. Url=Hero.template."), 1) << "finished by the reset, as resetting";
    EXPECT_EQ(SkeletonsAlive(), 0);
    EXPECT_TRUE(Framework::GuiMgr::CompHandlerDict.empty());
    // Each of the three CreateObjectAsync calls took a handle although no panel was delivered, and
    // the reset does not turn the counter back.
    EXPECT_EQ(Framework::GuiMgr::CompHandler, handles + 3);
    EXPECT_EQ(Toolkit::Stage::Instance().Root()->NumChildren(), 0) << "the scripts' screens go with them";
    // The failed load reported above does not count as an error.
    EXPECT_FALSE(AnyError());
}

}  // namespace
}  // namespace Quorvalin::Game::Testing
