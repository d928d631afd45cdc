/*
 * Plays timelines parsed from JSON in fixed time steps and compares what clips, signals and
 * animated transforms did with what the playhead passed. Journal clips write to one static list,
 * which the tests clear before a phase whose entries they check. Bindings are made per track
 * before playing starts, since a timeline names no scene objects itself. The steps are 0.125 and
 * 0.25, which add up exactly in binary, so times on a clip's edge can be compared without
 * tolerance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "fixture/JournalClip.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/timeline/AnimationPlayableAsset.h"
#include "platform/engine/timeline/AnimationTrack.h"
#include "platform/engine/timeline/PlayableDirector.h"
#include "platform/engine/timeline/SignalReceiver.h"
#include "platform/engine/timeline/SignalTrack.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using TimelineFixture::JournalClip;

// Returns the clips' own list by reference, so clearing it here empties what the clips append to.
std::vector<std::string>& Journal() { return JournalClip::Journal(); }

// Each test gets an empty journal and a director that starts only when told to. The base set-up
// runs first, because the object and its component need a running engine.
class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        object = std::make_shared<SceneObject>("stage");
        director = object->Add<PlayableDirector>();
        // Without this a frame could start the director by itself and add entries that no Play
        // call in the test accounts for.
        director->PlayOnAwake = false;
    }

    // Passes no animations, so it suits only timelines that name none. The last argument is the
    // source name that warnings quote.
    std::shared_ptr<TimelineAsset> Parse(const std::string& aJson) { return TimelineAsset::FromJson(aJson, {}, "t"); }

    std::shared_ptr<SceneObject> object;
    std::shared_ptr<PlayableDirector> director;
};

// Two journal tracks: T with a [0, 0.5) and b [0.5, 1), U with c [0.25, 0.375).
const char* const kTwoTracks = R"({"tracks": [
  {"type": "TimelineFixture.JournalTrack", "name": "T", "clips": [
    {"start": 0, "duration": 0.5, "asset": {"type": "TimelineFixture.JournalClip", "fields": {"label": "a"}}},
    {"start": 0.5, "duration": 0.5, "asset": {"type": "TimelineFixture.JournalClip", "fields": {"label": "b"}}}]},
  {"type": "TimelineFixture.JournalTrack", "name": "U", "clips": [
    {"start": 0.25, "duration": 0.125, "asset": {"type": "TimelineFixture.JournalClip", "fields": {"label": "c"}}}]}
]})";

// Play builds the whole graph at once, track by track, with the mixer and its clip count ahead of
// that track's clips. It also evaluates time 0, so a plays within the call, while b and c are made
// but stay idle.
TEST_F(DirectorTest, EachMixerIsMadeBeforeItsClipsAndClipsHearPlayPauseAndDestroy) {
    int played = 0, paused = 0, stopped = 0;
    director->Played.Add([&] { ++played; });
    director->Paused.Add([&] { ++paused; });
    director->Stopped.Add([&] { ++stopped; });
    director->PlayableAsset(Parse(kTwoTracks));
    // The JSON gives no duration, so it is the end of the last clip: b starts at 0.5 and lasts
    // 0.5.
    ASSERT_EQ(director->Duration(), 1);
    director->Play();
    EXPECT_THAT(Journal(), ElementsAre("mixer:T/2", "make:a", "make:b", "mixer:U/1", "make:c", "a:Play", "a:Frame"));
    Journal().clear();

    Frames(2, 0.125);  // 0.25: c starts
    Frames(1, 0.125);  // 0.375: c ends
    Frames(1, 0.125);  // 0.5: a gives way to b
    // A clip's end is exclusive: c is already out at 0.375, and at 0.5 a pauses before b plays.
    // The clip a is active through 0.375 without another a:Frame in the list, so later frames of a
    // clip leave no entry.
    EXPECT_THAT(Journal(), ElementsAre("c:Play", "c:Frame", "c:Pause", "a:Pause", "b:Play", "b:Frame"));
    Journal().clear();

    director->Pause();
    Frames(2, 0.125);  // paused: time stands
    EXPECT_DOUBLE_EQ(director->Time(), 0.5);
    director->Play();
    director->Stop();
    // Pause and Play reach only b, the clip under the playhead. Stop pauses it and then destroys
    // all three clips in the order they were made, including those that were not playing.
    EXPECT_THAT(Journal(), ElementsAre("b:Pause", "b:Play", "b:Pause", "a:Destroy", "b:Destroy", "c:Destroy"));
    EXPECT_EQ(director->Time(), 0);
    EXPECT_EQ(director->State(), PlayState::Paused);
    // Resuming counts as a second Played. Stop raises Stopped alone, so Paused stays at 1 although
    // the state afterwards reads Paused.
    EXPECT_EQ(played, 2);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(stopped, 1);

    // Destroying a playing director takes its graph down.
    director->Play();
    // Cleared after Play, so the entries for rebuilding the graph drop out. Stop had put the time
    // back to 0, which is why a is the clip that pauses on destruction.
    Journal().clear();
    object->DestroyImmediate();
    EXPECT_THAT(Journal(), ElementsAre("a:Pause", "a:Destroy", "b:Destroy", "c:Destroy"));
}

// The timeline lasts 1 second, up to its last marker, and is run for 1.5. Hold stays at 1 and
// keeps playing, None stops and returns to 0, and Loop wraps to 0.5, passing "start" and "mid" a
// second time.
TEST_F(DirectorTest, SignalsAreRaisedOnceAsThePlayheadPassesThemUnderEachWrapMode) {
    struct Case {
        DirectorWrapMode mode;
        std::vector<std::string> signals;
        PlayState state;
        double time;
    };
    const Case cases[] = {
        {DirectorWrapMode::Hold, {"start", "mid", "end"}, PlayState::Playing, 1},
        {DirectorWrapMode::None, {"start", "mid", "end"}, PlayState::Paused, 0},
        {DirectorWrapMode::Loop, {"start", "mid", "end", "start", "mid"}, PlayState::Playing, 0.5},
    };
    for (const auto& c : cases) {
        auto stage = std::make_shared<SceneObject>("stage");
        auto player = stage->Add<PlayableDirector>();
        player->PlayOnAwake = false;
        auto target = std::make_shared<SceneObject>("target");
        std::vector<std::string> heard;
        target->Add<SignalReceiver>()->Received.Add([&](std::string s) { heard.push_back(s); });
        // A second receiver on the same object, switched off. Its prefix would show up in the list
        // if signals reached disabled components.
        auto silent = target->Add<SignalReceiver>();
        silent->Enabled(false);
        silent->Received.Add([&](std::string s) { heard.push_back("disabled:" + s); });

        // The markers are out of time order on purpose: signals must come in the order the
        // playhead meets them, not as written. The second track has no binding, so its "lost" has
        // nobody to hear it.
        auto timeline = Parse(R"({"tracks": [{"type": "Engine.SignalTrack", "name": "S",
            "markers": [{"time": 0.5, "signal": "mid"}, {"time": 0, "signal": "start"}, {"time": 1, "signal": "end"}]},
            {"type": "Engine.SignalTrack", "name": "Unbound", "markers": [{"time": 0.25, "signal": "lost"}]}]})");
        ASSERT_TRUE(timeline);
        // Bindings are keyed by the track object, so they must use the tracks of this very
        // timeline. Parsing the same text again would give other tracks without a binding.
        player->SetGenericBinding(*timeline->Tracks[0], target.get());
        player->Play(timeline, c.mode);
        player->Evaluate();  // evaluating alone raises nothing
        Frames(12, 0.125);   // 1.5 s
        EXPECT_EQ(heard, c.signals) << int(c.mode);
        EXPECT_EQ(player->State(), c.state) << int(c.mode);
        EXPECT_DOUBLE_EQ(player->Time(), c.time) << int(c.mode);
        // Hold and Loop are still playing here, so the player has to go before the next case runs
        // its frames. The receivers hold a reference to this pass's list and must not outlive it.
        stage->DestroyImmediate();
        target->DestroyImmediate();
    }
}

// The animation moves x from 0 to 4 in 2 seconds, 2 units a second. The first track starts at 0
// and the second at 1, so at 1.5 s the first object is at 3 and the second, half a second in, at
// 1.
TEST_F(DirectorTest, AnimationTracksPoseTheBoundObjectOrTheBoundAnimatorsObject) {
    auto slide = AnimationClip::FromJson(R"({"name": "slide", "curves": [
        {"property": "LocalPosition.x", "keys": [[0, 0], [2, 4]]}]})");
    auto timeline = TimelineAsset::FromJson(R"({"tracks": [
        {"type": "Engine.AnimationTrack", "name": "ByObject", "clips": [{"start": 0, "animation": "slide"}]},
        {"type": "Engine.AnimationTrack", "name": "ByAnimator", "clips": [{"start": 1, "animation": "slide"}]}]})",
                                            {slide}, "t");
    ASSERT_TRUE(timeline);
    EXPECT_DOUBLE_EQ(timeline->Duration(), 3);  // clips last as long as their animation by default
    auto first = std::make_shared<SceneObject>("first"), second = std::make_shared<SceneObject>("second");
    auto animator = second->Add<Animator>();
    director->SetGenericBinding(*timeline->Tracks[0], first.get());
    // A binding can be a component as well as an object. The animator itself is what the getter
    // returns, but the transform that moves is that of the object carrying it.
    director->SetGenericBinding(*timeline->Tracks[1], animator.get());
    EXPECT_EQ(director->GetGenericBinding(timeline->Tracks[1].get()), animator);
    director->Play(timeline);
    Frames(4, 0.25);  // 1 s
    EXPECT_NEAR(first->GetTransform().LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(second->GetTransform().LocalPosition().x, 0, 1e-4);
    Frames(2, 0.25);
    EXPECT_NEAR(first->GetTransform().LocalPosition().x, 3, 1e-4);
    EXPECT_NEAR(second->GetTransform().LocalPosition().x, 1, 1e-4);
    // A bound object that was destroyed is posed no more.
    first->DestroyImmediate();
    Frames(2, 0.25);
    // The test's pointer still holds the destroyed object, so its transform can be read. It stays
    // at 3, its pose at 1.5 s, where further posing would have brought it to 4.
    EXPECT_NEAR(first->GetTransform().LocalPosition().x, 3, 1e-4);
    EXPECT_NEAR(second->GetTransform().LocalPosition().x, 2, 1e-4);
}

TEST_F(DirectorTest, TimelinesLoadFromJsonWithTracksClipsAndMarkersOrAreRefusedWhole) {
    auto slide = AnimationClip::FromJson(R"({"name": "slide", "length": 2})");
    auto timeline = TimelineAsset::FromJson(R"({"name": "battle", "duration": 5, "tracks": [
        {"type": "Engine.AnimationTrack", "name": "Hero", "clips": [{"start": 1, "animation": "slide", "name": "go"}]},
        {"type": "TimelineFixture.JournalTrack", "name": "J", "muted": true,
         "clips": [{"start": 0.5, "duration": 0.25, "asset": {"type": "TimelineFixture.JournalClip"}}, {"start": 2}]},
        {"type": "Engine.SignalTrack", "name": "End", "markers": [{"time": 4, "signal": "done"}]}]})",
                                            {slide}, "battle.timeline");
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->Name(), "battle");
    // The stated duration wins over the content, which ends with the marker at 4.
    EXPECT_EQ(timeline->Duration(), 5);
    const auto outputs = timeline->Outputs();
    // The muted track still has an output. Muting does not remove it from the list.
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[0].StreamName, "Hero");
    auto* hero = dynamic_cast<AnimationPlayableAsset*>(timeline->Tracks[0]->Clips[0]->Asset.get());
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->Clip(), slide);
    EXPECT_EQ(timeline->Tracks[0]->Clips[0]->DisplayName, "go");
    // Start 1 plus the animation's length of 2, as the clip states no duration.
    EXPECT_EQ(timeline->Tracks[0]->Clips[0]->End(), 3);
    EXPECT_TRUE(timeline->Tracks[1]->Muted);
    ASSERT_EQ(timeline->Tracks[1]->Clips.size(), 2u);
    EXPECT_EQ(timeline->Tracks[1]->Clips[1]->Asset, nullptr);  // a clip without an asset plays nothing
    // Casting to a reference throws if the track has another type, so a wrong type fails the test
    // instead of reading through null.
    ASSERT_EQ(dynamic_cast<SignalTrack&>(*timeline->Tracks[2]).Markers.size(), 1u);
    EXPECT_EQ(Logged(LogType::Warning).size(), 0u);

    // Each text has one fault: broken JSON, no tracks, an unknown type, a type that is no track, a
    // missing animation, an unknown asset type, an unknown field, markers on a track that takes
    // none, and a marker without a signal. One bad entry refuses the whole timeline.
    const char* const refused[] = {
        "not json",
        R"({"name": "no tracks"})",
        R"({"tracks": [{"type": "Engine.Nothing"}]})",
        R"({"tracks": [{"type": "Engine.SceneObject"}]})",
        R"({"tracks": [{"type": "Engine.AnimationTrack", "clips": [{"animation": "missing"}]}]})",
        R"({"tracks": [{"type": "TimelineFixture.JournalTrack", "clips": [{"asset": {"type": "Engine.Nope"}}]}]})",
        R"({"tracks": [{"type": "TimelineFixture.JournalTrack",
            "clips": [{"asset": {"type": "TimelineFixture.JournalClip", "fields": {"colour": 1}}}]}]})",
        R"({"tracks": [{"type": "TimelineFixture.JournalTrack", "markers": [{"time": 1, "signal": "x"}]}]})",
        R"({"tracks": [{"type": "Engine.SignalTrack", "markers": [{"time": 1}]}]})",
    };
    for (const char* text : refused) {
        // Warnings pile up over the loop, so each text must add to the count it started with. The
        // newest one has to name the source, which tells the user which file to mend.
        const size_t before = Logged(LogType::Warning).size();
        EXPECT_EQ(TimelineAsset::FromJson(text, {slide}, "bad.timeline"), nullptr) << text;
        const auto warnings = Logged(LogType::Warning);
        ASSERT_GT(warnings.size(), before) << text;
        EXPECT_THAT(warnings.back().text, testing::HasSubstr("bad.timeline")) << text;
    }
}

}  // namespace
}  // namespace Engine
