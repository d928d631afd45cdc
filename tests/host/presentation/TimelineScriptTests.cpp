/*
 * Plays a timeline read from a zip bundle with script callbacks attached, first in a live script
 * environment and then after it was disposed. The fixture writes the bundle and opens the
 * environment; the script builds the scene, sets the callbacks and binds tracks to objects, and
 * the test steps the director in frames of 0.125 s. That step is exact in binary, so logged times
 * can be compared as text. The host holds the callbacks and they outlast the environment, which is
 * the case the second test covers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>

#include "PresentationFixture.h"
#include "ScriptEngineSupport.h"
#include "TempFolder.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/timeline/PlayableDirector.h"

namespace Quorvalin::Testing {
namespace {

// Registered during static initialization, before the tests run; googletest owns the object and
// calls its TearDown after the last test.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

/// Writes a real bundle: a zip of the files, as the packer lays them out.
void WriteBundle(const std::filesystem::path& aPath, const std::vector<std::pair<std::string, std::string>>& aFiles) {
    int error = 0;
    zip_t* zip = zip_open(aPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper only; the calling SetUp goes on, with the test
    // marked as failed.
    ASSERT_TRUE(zip);
    for (const auto& [name, text] : aFiles) {
        // The last argument, 0, leaves the buffer with the caller, and libzip reads it as late as
        // zip_close, so the strings in aFiles must stay alive until then.
        zip_source_t* file = zip_source_buffer(zip, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), file, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// A short battle: the hero swings (a state of its animator, with a hook), a sound, a damage number on
// the enemy, the enemy recoils (an animation clip), and the signal at 1 s ends it.
const char* const kBattle = R"({"name": "battle", "tracks": [
  {"type": "Quorvalin.Game.TimelineExtension.AudioTrack", "name": "Sound", "clips": [{"start": 0.25, "duration": 0.125,
    "asset": {"type": "Quorvalin.Game.TimelineExtension.Audio", "fields": {"name": "Play_Sword"}}}]},
  {"type": "Quorvalin.Game.TimelineExtension.DirectAnimTrack", "name": "Hero", "clips": [{"start": 0.125, "duration": 0.5,
    "asset": {"type": "Quorvalin.Game.TimelineExtension.DirectAnim", "fields": {"name": "attack", "speed": 2}}}]},
  {"type": "Quorvalin.Game.TimelineExtension.DamageTextTrack", "name": "Damage", "clips": [{"start": 0.5,
    "duration": 0.125, "asset": {"type": "Quorvalin.Game.TimelineExtension.DamageText",
    "fields": {"position": {"x": 0, "y": 1, "z": 0}, "textType": 1, "percent": 0.25}}}]},
  {"type": "Engine.AnimationTrack", "name": "Enemy", "clips": [{"start": 0.5, "animation": "recoil"}]},
  {"type": "Engine.SignalTrack", "name": "End", "markers": [{"time": 1, "signal": "done"}]}]})";

// No transition leads to attack, so the hero gets there only through the timeline's clip and stays
// there after the clip ends. The behaviour on that state is the hook that reports the entry.
const char* const kHero = R"({"parameters": {"attack": false}, "states": [{"name": "idle"},
  {"name": "attack", "motion": "swing", "behaviours": [{"type": "SkillMachine", "fields": {"aniName": "attack"}}]}]})";

class TimelineScriptTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Entries sit in a battle folder, yet the scripts load them by bare name, such as
        // hero.controller. The recoil moves x from 0 to 1 in 0.5 s, so 0.25 s into the clip x is
        // 0.5.
        WriteBundle(folder / "battle.bundle", {{"battle/battle.timeline", kBattle},
                                               {"battle/hero.controller", kHero},
                                               {"battle/swing.anim", R"({"name": "swing", "length": 1})"},
                                               {"battle/recoil.anim", R"({"name": "recoil", "curves": [
                                                  {"property": "LocalPosition.x", "keys": [[0, 0], [0.5, 1]]}]})"}});
        env = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<Engine::Testing::NoModules>()});
    }
    void TearDown() override {
        // The environment goes before the engine beneath it, and the collection runs while that
        // engine is still up. After a test that disposed the environment itself, reset on the
        // empty pointer does nothing.
        env.reset();
        Engine::ScriptEnvironment::CollectGarbage();
        PresentationTest::TearDown();
    }
    // Results come back as text, so the checks join several values into one string. What a later
    // call needs is stored on global.
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "battle.js"); }

    Engine::Testing::TempFolder temp{"qv-timeline-"};
    // Refers into temp, which must therefore be declared first.
    const std::filesystem::path& folder = temp.Path();
    std::unique_ptr<Engine::ScriptEnvironment> env;
};

TEST_F(TimelineScriptTest, APackedBattleCallsTheScriptsAtItsFramesPlaysStatesAndEndsOnItsSignal) {
    int notified = 0;
    CustomTimelineEvent::SetNotifySink([&] { ++notified; });
    Eval("global.bundlePath = '" + (folder / "battle.bundle").string() + "';");
    // Sound is left unbound, as an audio clip calls back without a target. PlayOnAwake is off so
    // that playback starts at the final Play, with the callbacks and bindings in place.
    Eval(R"JS(
const { Engine, Quorvalin, CustomTimelineEvent, BattleUnitComponent } = require('host');
const U = Quorvalin.Framework.TimelineUtils;
const bundle = Engine.AssetBundle.LoadFromFile(bundlePath);
const text = name => bundle.LoadAsset(name).Text;
const clips = ['swing.anim', 'recoil.anim'].map(n => Engine.AnimationClip.FromJson(text(n), n));
const timeline = Engine.TimelineAsset.FromJson(text('battle.timeline'), clips, 'battle.timeline');
const stage = new Engine.SceneObject('stage');
global.director = stage.AddComponent(Engine.PlayableDirector);
director.PlayOnAwake = false;
director.PlayableAsset = timeline;
global.hero = new Engine.SceneObject('hero');
global.animator = hero.AddComponent(Engine.Animator);
animator.Controller = Engine.AnimatorController.FromJson(text('hero.controller'), clips, 'hero.controller');
global.enemy = new Engine.SceneObject('enemy');
const ender = new Engine.SceneObject('ender');
ender.AddComponent(CustomTimelineEvent);
global.log = [];
const at = what => log.push(director.Time + ':' + what);
hero.AddComponent(BattleUnitComponent).OnAniEnter = name => at('enter:' + name);
U.AudioCallback = name => at('audio:' + name);
U.DamageTextCallback = (go, pos, type, value) => at(`damage:${go.Name}:${pos.x},${pos.y}:${type}:${value}`);
U.TimelineBindTo(director, hero, 'Hero');
U.TimelineBindTo(director, enemy, 'Damage');
U.TimelineBindTo(director, enemy, 'Enemy');
U.TimelineBindTo(director, ender, 'End');
global.names = U.TimelineTrackNameArr(director).join();
director.Play();
)JS");
    EXPECT_EQ(Eval("names"), "Sound,Hero,Damage,Enemy,End");
    // Time is now 0.25 s, inside the hero's clip from 0.125 to 0.625 s, so the animator runs at
    // the clip's speed of 2.
    Frames(2, 0.125);
    EXPECT_EQ(Eval("[animator.GetCurrentAnimatorStateInfo(0).Name, animator.Speed].join()"), "attack,2");
    Frames(4, 0.125);  // 0.75: the hero's clip is over
    // Speed is back to 1 while the state stays; the recoil began at 0.5 s and is halfway through,
    // hence x = 0.5.
    EXPECT_EQ(Eval("[animator.GetCurrentAnimatorStateInfo(0).Name, animator.Speed,"
                   " enemy.GetTransform().LocalPosition.x].join()"),
              "attack,1,0.5");
    EXPECT_EQ(notified, 0);
    Frames(2, 0.125);  // 1: the signal
    EXPECT_EQ(notified, 1);
    // Each entry begins with the director's time at the call. In the damage entry, 0,1 is the
    // position, 1 the text type and the last 0.25 the clip's percent.
    EXPECT_EQ(Eval("log.join('|')"), "0.125:enter:attack|0.25:audio:Play_Sword|0.5:damage:enemy:0,1:1:0.25");
    bool said = false;
    for (const auto& m : Logged(Engine::LogType::Info)) said = said || m.text == "抽卡播放完成";
    EXPECT_TRUE(said);
    Frames(4, 0.125);  // held at the end: the signal is not raised again
    EXPECT_EQ(notified, 1);
}

// The callbacks throw, so one that still ran would not pass unnoticed: the last check wants an
// empty error log.
TEST_F(TimelineScriptTest, CallbacksOfADisposedEnvironmentDoNothingWhenTheTimelineAndHooksRunOn) {
    Eval("global.bundlePath = '" + (folder / "battle.bundle").string() + "';");
    // Damage is bound to the hero here so that its clip has a target and gets as far as the
    // callback.
    Eval(R"JS(
const { Engine, Quorvalin, BattleUnitComponent } = require('host');
const U = Quorvalin.Framework.TimelineUtils;
const bundle = Engine.AssetBundle.LoadFromFile(bundlePath);
const text = name => bundle.LoadAsset(name).Text;
const clips = ['swing.anim', 'recoil.anim'].map(n => Engine.AnimationClip.FromJson(text(n), n));
const director = new Engine.SceneObject('stage').AddComponent(Engine.PlayableDirector);
director.PlayOnAwake = false;
director.PlayableAsset = Engine.TimelineAsset.FromJson(text('battle.timeline'), clips, 'battle.timeline');
const hero = new Engine.SceneObject('hero');
hero.AddComponent(Engine.Animator).Controller = Engine.AnimatorController.FromJson(text('hero.controller'), clips);
const unit = hero.AddComponent(BattleUnitComponent);
unit.OnAniEnter = unit.OnAniExit = name => { throw new Error('a dead environment ran ' + name); };
U.AudioCallback = name => { throw new Error('a dead environment ran ' + name); };
U.DamageTextCallback = () => { throw new Error('a dead environment ran damage'); };
U.TimelineBindTo(director, hero, 'Hero');
U.TimelineBindTo(director, hero, 'Damage');
)JS");
    env.reset();  // the reset: the environment is disposed, its callbacks stay set in the host
    Engine::ScriptEnvironment::CollectGarbage();
    // The script's own references went with the environment; the scene still finds the object by
    // name.
    auto stage = Engine::SceneObject::Find("stage");
    ASSERT_TRUE(stage);
    auto director = stage->Get<Engine::PlayableDirector>();
    director->Play();
    // Ten frames make 1.25 s, past the last clip and the signal at 1 s.
    Frames(10, 0.125);
    // Shows that the timeline did run, without which an empty error log would prove nothing.
    EXPECT_EQ(Engine::SceneObject::Find("hero")->Get<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).Name,
              "attack");
    EXPECT_EQ(Logged(Engine::LogType::Error).size(), 0u);
}

}  // namespace
}  // namespace Quorvalin::Testing
