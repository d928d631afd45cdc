// What scripts see of skeletons: reading one, playing it on a scene object, its notices and errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScriptEngineSupport.h"
#include "SkeletonFixture.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {
namespace {

// Registered while globals are set up, before the tests run. GoogleTest takes ownership of the
// object, and the pointer itself is never read.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

using SkeletonScriptTest = ScriptChunkTest;

TEST_F(SkeletonScriptTest, ScriptsPlaySkeletonsAndHearTheirNotices) {
    // Dumping the text as a JSON string quotes and escapes it, which makes it a valid script
    // literal despite its own quotes and line breaks.
    Eval("globalThis.json = " + nlohmann::json(Skeleton::TestSkeletonJson()).dump());
    // What later Eval calls read is put on globalThis. The handlers are added before the animation
    // is set, so no notice can slip past them.
    Eval(R"JS(
const { Engine, Skeleton } = require('host');
const atlas = new Engine.Texture2D(4, 4);
globalThis.data = Skeleton.SkeletonData.Parse(json, 'hero', new Map([['atlas', atlas]]));
globalThis.hero = new Engine.SceneObject('hero');
globalThis.skeleton = hero.AddComponent(Skeleton.SkeletonAnimation);
skeleton.Initialize(data);
globalThis.heard = [];
skeleton.AnimationState.OnComplete.add((entry) => heard.push('complete ' + entry.Animation.Name));
skeleton.AnimationState.OnEvent.add((entry, event) => heard.push(event.name + ' ' + event.intValue));
skeleton.AnimationState.SetAnimationByName(0, 'swing', false);
)JS");
    // Thirty frames of 0.05 s make 1.5 s, past the one-second animation. The component advances
    // with the frame loop and no script steps it.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(0.05);
    // The event comes before the completion in the joined list, and x has reached the last key: 1
    // + 1.
    EXPECT_EQ(Eval(R"JS(
[heard.join(), skeleton.Skeleton.FindBone('arm').x.toFixed(2), data.Animations.length,
 skeleton.AnimationState.GetCurrent(0).IsComplete].join('|')
)JS"),
              "step 7,complete swing|2.00|3|true");
    // The native error arrives as a script exception that can be caught. The message is cut at
    // ",stack:" so that only the error's own text is compared.
    EXPECT_EQ(Eval(R"JS(
let message = '';
try { Skeleton.SkeletonData.Parse('{"skeleton": 1, "bones": []}', 'Art/broken.skel', new Map()); }
catch (e) { message = String(e.message).split(',stack:')[0]; }
message
)JS"),
              "skeleton Art/broken.skel: no bones");
}

}  // namespace
}  // namespace Engine::Testing
