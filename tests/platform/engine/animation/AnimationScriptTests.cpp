/*
 * Drives animation from JavaScript: a script builds a clip and a controller from JSON, attaches an
 * Animator and a ClipPlayer, and C++ then steps the frame loop at 0.02 s. The results come back as
 * one string.
 */
#include <gtest/gtest.h>

#include "ScriptEngineSupport.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {
namespace {

// Registered while statics are initialized, before the tests run. GoogleTest owns the object and
// deletes it.
[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

using AnimationScriptTest = ScriptChunkTest;

TEST_F(AnimationScriptTest, ScriptsDriveAnimatorsAndClipPlayers) {
    // Objects needed by later Eval calls are put on globalThis.
    Eval(R"JS(
const { Engine } = require('host');
const slide = Engine.AnimationClip.FromJson(JSON.stringify({ name: 'slide', wrapMode: 'Loop',
  curves: [{ property: 'LocalPosition.x', keys: [[0, 0], [1, 10]] }] }), 'slide.anim');
const controller = Engine.AnimatorController.FromJson(JSON.stringify({
  parameters: { go: false },
  states: [{ name: 'idle', transitions: [{ to: 'slide', conditions: [{ parameter: 'go' }] }] },
           { name: 'slide', motion: 'slide' }] }), [slide], 'unit.controller');
globalThis.unit = new Engine.SceneObject('unit');
globalThis.animator = unit.AddComponent(Engine.Animator);
animator.Controller = controller;
globalThis.door = new Engine.SceneObject('door');
const player = door.AddComponent(Engine.ClipPlayer);
player.AddClip(slide, 'open');
player.Play('open');
player.GetState('open').Speed = 0.5;
)JS");
    for (int i = 0; i < 5; ++i) FrameLoop::RunFrame(0.02);
    Eval("animator.SetBool('go', true)");
    for (int i = 0; i < 26; ++i) FrameLoop::RunFrame(0.02);
    // The first of the 26 frames only enters slide; the other 25 make 0.5 s, so x is 5. The door
    // ran 31 frames at half speed: 0.31 s, so 3.1.
    EXPECT_EQ(Eval(R"JS(
const info = animator.GetCurrentAnimatorStateInfo(0);
[info.Name, info.NormalizedTime.toFixed(2), unit.GetTransform().LocalPosition.x.toFixed(1),
 door.GetTransform().LocalPosition.x.toFixed(1), animator.Controller.AnimationClips.length].join()
)JS"),
              "slide,0.50,5.0,3.1,1");
}

}  // namespace
}  // namespace Engine::Testing
