/*
 * Builds 2D and 3D bodies from a script, moves one through a trigger by setting its position
 * between frames, and checks the logged events and two scene queries.
 */
#include <gtest/gtest.h>

#include "ScriptEngineSupport.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {
namespace {

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

using PhysicsScriptTest = ScriptChunkTest;

TEST_F(PhysicsScriptTest, ScriptsBuildTriggersAndCastRays) {
    Eval(R"JS(
const { Engine } = require('host');
globalThis.log = [];
function sprite(name, x, trigger) {
  const o = new Engine.SceneObject(name);
  o.GetTransform().Position = { x, y: 0, z: 0 };
  const body = o.AddComponent(Engine.RigidBody2D);
  body.BodyType = Engine.BodyType2D.Kinematic;
  body.FullKinematicContacts = true;
  const box = o.AddComponent(Engine.BoxCollider2D);
  box.IsTrigger = trigger;
  box.Size = { x: 2, y: 2 };
  return o;
}
const gate = sprite('gate', 0, true);
globalThis.runner = sprite('runner', 5, false);
const trigger = gate.GetComponent(Engine.BoxCollider2D);
trigger.TriggerEntered.add(c => log.push('in ' + c.Name()));
trigger.TriggerLeft.add(c => log.push('out ' + c.Name()));
const wall = new Engine.SceneObject('wall');
wall.GetTransform().Position = { x: 0, y: 0, z: 7 };
wall.AddComponent(Engine.BoxCollider);
)JS");
    auto frames = [](int aCount) {
        for (int i = 0; i < aCount; ++i) FrameLoop::RunFrame(0.02);
    };
    // The gate covers x -1 to 1 and the runner 4 to 6, so these frames pass with no overlap and
    // nothing logged.
    frames(2);
    Eval("runner.GetTransform().Position = { x: 1.5, y: 0, z: 0 }");
    // At 1.5 the runner covers 0.5 to 2.5 and overlaps the gate. The frames must run before the
    // next move, or the overlap would go unseen.
    frames(2);
    Eval("runner.GetTransform().Position = { x: 3, y: 0, z: 0 }");
    // At 3 it covers 2 to 4 and has left.
    frames(1);
    EXPECT_EQ(Eval("log.join()"), "in runner,out runner");
    // Raycast fills `hit.value`, standing in for an out parameter. The wall at z = 7 has its near
    // face at 6.5, half its unit depth closer; the 2D boxes at the origin do not stop a 3D ray.
    // The point 3.5 lies in the runner's last place.
    EXPECT_EQ(Eval(R"JS(
const hit = { value: {} };
const met = Engine.PhysicsScene.Raycast({ origin: { x: 0, y: 0, z: 0 }, direction: { x: 0, y: 0, z: 1 } }, hit);
[met, hit.value.distance, hit.value.collider.Name(), Engine.PhysicsScene2D.OverlapPoint({ x: 3.5, y: 0 }).Name()].join()
)JS"),
              "true,6.5,wall,runner");
}

}  // namespace
}  // namespace Engine::Testing
