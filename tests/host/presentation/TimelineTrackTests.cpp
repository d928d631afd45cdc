/*
 * Builds timelines in code and checks how tracks find their targets and what their clips do as the
 * director is stepped. A test adds tracks to the fixture's empty timeline, binds objects by track
 * name, then plays in frames of 0.125 s, so frame counts map directly to clip times. The director
 * keeps each binding under the track's pointer and the clips get their targets when playback is
 * built, so a new binding takes effect after Stop and Play. The script callbacks are static
 * members, cleared by the base fixture around each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "host/presentation/timeline/Audio.h"
#include "host/presentation/timeline/AudioTrack.h"
#include "host/presentation/timeline/DamageText.h"
#include "host/presentation/timeline/DamageTextTrack.h"
#include "host/presentation/timeline/DirectAnim.h"
#include "host/presentation/timeline/DirectAnimTrack.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/timeline/AnimationPlayableAsset.h"
#include "platform/engine/timeline/AnimationTrack.h"

namespace Quorvalin::Testing {
namespace {

using Engine::SceneObject;
using Framework::TimelineUtils;
using namespace Game::TimelineExtension;
using testing::ElementsAre;

// Adds nothing but a type of its own, to show that TimelineBindAnimation wants an AnimationTrack
// exactly and passes over a subclass.
class DerivedAnimationTrack : public Engine::AnimationTrack {};

// Appends, so the order of calls is the output order that name lookup follows. The returned
// pointer is the key for GetGenericBinding.
template <class T>
std::shared_ptr<T> Track(Engine::TimelineAsset& aTimeline, const std::string& aName) {
    auto track = std::make_shared<T>();
    track->Name(aName);
    aTimeline.Tracks.push_back(track);
    return track;
}

// Makes a clip without curves. Names may repeat between clips, so the tests tell them apart by
// pointer.
std::shared_ptr<Engine::AnimationClip> Clip(const std::string& aName, float aLength) {
    auto clip = std::make_shared<Engine::AnimationClip>(aName);
    clip->Length(aLength);
    return clip;
}

class TimelineTrackTest : public PresentationTest {
protected:
    // The timeline is attached while still empty; each test fills it before Play, which
    // PlayOnAwake = false leaves to the test.
    void SetUp() override {
        PresentationTest::SetUp();
        stage = std::make_shared<SceneObject>("stage");
        director = stage->Add<Engine::PlayableDirector>();
        director->PlayOnAwake = false;
        timeline = std::make_shared<Engine::TimelineAsset>();
        director->PlayableAsset(timeline);
    }
    std::shared_ptr<SceneObject> stage;
    std::shared_ptr<Engine::PlayableDirector> director;
    std::shared_ptr<Engine::TimelineAsset> timeline;
};

TEST_F(TimelineTrackTest, HelpersBindByTrackNameInOutputOrderAndWarnWhenNoTrackFits) {
    auto hit1 = Track<DamageTextTrack>(*timeline, "hit");
    auto hit2 = Track<DamageTextTrack>(*timeline, "hit");
    timeline->Tracks.push_back(nullptr);  // an output without a track
    auto dualText = Track<DamageTextTrack>(*timeline, "dual");
    auto derived = Track<DerivedAnimationTrack>(*timeline, "derived");
    auto dualAnim = Track<Engine::AnimationTrack>(*timeline, "dual");
    // Six outputs give five names: the null track is skipped and repeated names are kept.
    EXPECT_THAT(TimelineUtils::TimelineTrackNameArr(*director), ElementsAre("hit", "hit", "dual", "derived", "dual"));

    auto target = std::make_shared<SceneObject>("target");
    auto unit = std::make_shared<SceneObject>("unit");
    auto animator = unit->Add<Engine::Animator>();
    // Two tracks are called hit; the bind stops at the first, so hit2 stays unbound.
    TimelineUtils::TimelineBindTo(*director, *target, "hit");
    EXPECT_EQ(director->GetGenericBinding(hit1.get()), target);
    EXPECT_EQ(director->GetGenericBinding(hit2.get()), nullptr);
    TimelineUtils::TimelineBindTo(*director, *animator, "derived");  // the animator component itself
    EXPECT_EQ(director->GetGenericBinding(derived.get()), animator);
    // The animation form passes over a name that belongs to another type, derived ones included.
    TimelineUtils::TimelineBindAnimation(*director, *animator, "dual");
    EXPECT_EQ(director->GetGenericBinding(dualText.get()), nullptr);
    // The binding is the animator's scene object, whereas TimelineBindTo above stored the
    // component it was given.
    EXPECT_EQ(director->GetGenericBinding(dualAnim.get()), unit);
    EXPECT_EQ(Warnings("was not found"), 0u);

    TimelineUtils::TimelineBindTo(*director, *target, "Hit");  // names are exact
    TimelineUtils::TimelineBindAnimation(*director, *animator, "derived");
    TimelineUtils::TimelineBindAnimation(*director, *animator, "hit");
    // Three binds failed: Hit for its capital, derived for its subclass, and hit because those
    // tracks carry damage text.
    EXPECT_EQ(Warnings("bind object"), 3u);
    EXPECT_EQ(Warnings("to timeline track failed, track derived was not found"), 1u);

    // A director without a timeline has no tracks to list or bind.
    director->PlayableAsset(nullptr);
    EXPECT_TRUE(TimelineUtils::TimelineTrackNameArr(*director).empty());
    TimelineUtils::TimelineBindTo(*director, *target, "hit");
    // The count runs over the whole test: one from the animation bind to hit above and one from
    // here. The warning for Hit is not counted, as the search is case-sensitive.
    EXPECT_EQ(Warnings("track hit was not found"), 2u);
}

TEST_F(TimelineTrackTest, AnimationBindingPointsTheTracksClipsAtTheControllersClipsOfTheSameName) {
    auto first = Clip("attack", 1), second = Clip("attack", 2), other = Clip("other", 1);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("a1", first);
    controller->AddState("a2", second);
    controller->AddState("o", other);
    auto unit = std::make_shared<SceneObject>("unit");
    auto animator = unit->Add<Engine::Animator>();
    animator->Controller(controller);

    auto track = Track<Engine::AnimationTrack>(*timeline, "hero");
    // Has the name of two controller clips but is neither of them, so a swap is visible by
    // pointer.
    auto placeholder = Clip("attack", 5), missing = Clip("missing", 1);
    track->CreateAnimationClip(placeholder, 0);
    track->CreateAnimationClip(missing, 1);
    track->CreateClip(std::make_shared<Engine::AnimationPlayableAsset>(), 2, 1);  // no clip: skipped
    track->CreateClip(std::make_shared<Audio>(), 3, 1);                           // not an animation: skipped
    TimelineUtils::TimelineBindAnimation(*director, *animator, "hero");
    // The cast holds for indexes 0 to 2 only; clip 3 carries an Audio asset.
    auto clipOf = [&](size_t i) {
        return static_cast<Engine::AnimationPlayableAsset&>(*track->Clips[i]->Asset).Clip();
    };
    EXPECT_EQ(clipOf(0), first);  // the first of two of that name
    // The controller has no clip of this name, so the track keeps its own.
    EXPECT_EQ(clipOf(1), missing);
    EXPECT_EQ(clipOf(2), nullptr);
}

TEST_F(TimelineTrackTest, DirectAnimPlaysTheStateOnEveryActiveAnimatorUnderItsTargetAndPauseRestoresTheirSpeed) {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("idle", Clip("idle", 1));
    controller->AddState("cast", Clip("cast", 4));
    auto squad = std::make_shared<SceneObject>("squad");
    std::vector<std::shared_ptr<Engine::Animator>> animators;
    for (const char* name : {"a", "b", "c", "resting"}) {
        auto unit = std::make_shared<SceneObject>(name);
        // The animators sit on children; squad, the object that gets bound, has none itself.
        unit->GetTransform().SetParent(&squad->GetTransform());
        animators.push_back(unit->Add<Engine::Animator>());
        animators.back()->Controller(controller);
    }
    animators[3]->Owner()->SetActive(false);
    auto track = Track<DirectAnimTrack>(*timeline, "squad");
    auto cast = std::make_shared<DirectAnim>();
    cast->name = "cast";
    cast->speed = 2;
    // A fraction of the state's length, not seconds: 0.5 s of the 4 s clip would be a normalized
    // time of 0.125, too little for the check below.
    cast->startOffset = 0.5f;
    track->CreateClip(cast, 0.25, 0.25);
    // A second track left unbound: its clip has no target and plays nothing.
    Track<DirectAnimTrack>(*timeline, "unbound")->CreateClip(cast, 0, 1);
    TimelineUtils::TimelineBindTo(*director, *squad, "squad");
    director->Play();
    Frames(1, 0.125);
    // The unbound track's clip has been running since 0, so idle here also shows that it reached
    // no animator.
    for (const auto& a : animators) EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).Name, "idle");
    Frames(1, 0.125);  // 0.25: the clip starts
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animators[i]->GetCurrentAnimatorStateInfo(0).Name, "cast") << i;
        EXPECT_EQ(animators[i]->Speed(), 2) << i;
        EXPECT_GE(animators[i]->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5f) << i;
    }
    // The inactive unit was passed over and keeps its default speed.
    EXPECT_EQ(animators[3]->Speed(), 1);
    director->Pause();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(animators[i]->Speed(), 1) << i;
    director->Play();
    // Resuming inside the clip applies its speed again; pausing took no time, so two more frames
    // reach 0.5 s.
    EXPECT_EQ(animators[0]->Speed(), 2);
    Frames(2, 0.125);  // 0.5: the clip ends; the state plays on at speed 1
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(animators[i]->Speed(), 1) << i;
        EXPECT_EQ(animators[i]->GetCurrentAnimatorStateInfo(0).Name, "cast") << i;
    }
}

TEST_F(TimelineTrackTest, AudioAndDamageTextClipsCallTheScriptsOnlyWithANameATargetAndACallback) {
    std::vector<std::string> heard;
    auto audio = Track<AudioTrack>(*timeline, "sound");
    // One clip has a name, one an empty name and one no name at all; only the last is silent.
    for (const auto& [name, start] :
         {std::pair<std::optional<std::string>, double>{"Play_Hit", 0}, {std::string(), 0.25}, {std::nullopt, 0.5}}) {
        auto clip = std::make_shared<Audio>();
        clip->name = name;
        audio->CreateClip(clip, start, 0.125);
    }
    auto target = std::make_shared<SceneObject>("enemy");
    auto unit = std::make_shared<SceneObject>("unit");
    auto hit = std::make_shared<DamageText>();
    hit->position = {1, 2, 3};
    hit->textType = 2;
    hit->percent = 0.75f;
    Track<DamageTextTrack>(*timeline, "hit")->CreateClip(hit, 0.25, 0.125);
    auto onAnimator = std::make_shared<DamageText>();
    Track<DamageTextTrack>(*timeline, "animator")->CreateClip(onAnimator, 0.25, 0.125);
    auto lost = std::make_shared<DamageText>();
    Track<DamageTextTrack>(*timeline, "unbound")->CreateClip(lost, 0.25, 0.125);
    TimelineUtils::TimelineBindTo(*director, *target, "hit");
    // The binding is stored, but a damage text clip takes only a scene object as its target, so
    // this one ends up with none.
    TimelineUtils::TimelineBindTo(*director, *unit->Add<Engine::Animator>(), "animator");  // not a scene object

    // Both lambdas hold heard by reference while the callbacks are static, so they must not be
    // called once this test's locals are gone.
    TimelineUtils::AudioCallback = [&](std::string aName) { heard.push_back("audio:" + aName); };
    TimelineUtils::DamageTextCallback = [&](std::shared_ptr<SceneObject> aGo, Engine::Vector3 aPos, int aType,
                                            float aValue) {
        // The position is folded into one number, 1 + 2 + 3 = 6, and 0.750000 is cut to 0.75.
        heard.push_back("damage:" + aGo->Name() + ":" + std::to_string(int(aPos.x + aPos.y + aPos.z)) + ":" +
                        std::to_string(aType) + ":" + std::to_string(aValue).substr(0, 4));
    };
    director->Play();
    Frames(6, 0.125);
    // The empty name and the damage both fall at 0.25 s; the sound track was added first and
    // reports first.
    EXPECT_THAT(heard, ElementsAre("audio:Play_Hit", "audio:", "damage:enemy:6:2:0.75"));
    EXPECT_EQ(hit->target(), target);
    EXPECT_EQ(onAnimator->target(), nullptr);
    EXPECT_EQ(lost->target(), nullptr);

    // Without callbacks, or with a target destroyed since the build, the clips do nothing.
    heard.clear();
    TimelineUtils::AudioCallback = nullptr;
    director->Stop();
    director->Play();
    // DamageTextCallback is still set, so the silence comes from the destroyed target alone. The
    // local pointer keeps the object in memory, so being destroyed is what counts, not being
    // freed.
    target->DestroyImmediate();
    Frames(6, 0.125);
    auto second = std::make_shared<SceneObject>("second");
    TimelineUtils::TimelineBindTo(*director, *second, "hit");
    // Now the reverse: a live target and no callback.
    TimelineUtils::DamageTextCallback = nullptr;
    director->Stop();
    director->Play();
    Frames(6, 0.125);
    // The second Play resolved the binding afresh, so the clip no longer points at the destroyed
    // object.
    EXPECT_EQ(hit->target(), second);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Quorvalin::Testing
