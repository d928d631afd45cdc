// Tracks, their timing, mixing and notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "base/Error.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Slot.h"
#include "platform/skeleton/TrackEntry.h"

namespace Skeleton {
namespace {

// Each test gets its own skeleton and state, and the four kinds of notice write into one log. The
// single log lets a test check the order between kinds, such as an event before a completion, and
// not just which notices came.
class AnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = TestSkeleton();
        skeleton = std::make_shared<Skeleton>(data);
        state = std::make_shared<AnimationState>(data);
        auto name = [](const std::shared_ptr<TrackEntry>& e) { return e->Animation()->Name(); };
        // The handlers are added before a test sets a track, since the start notice is sent from
        // within SetAnimationByName and would otherwise be missed.
        state->OnStart.Add([this, name](std::shared_ptr<TrackEntry> e) { log.push_back("start " + name(e)); });
        state->OnEnd.Add([this, name](std::shared_ptr<TrackEntry> e) { log.push_back("end " + name(e)); });
        state->OnComplete.Add([this, name](std::shared_ptr<TrackEntry> e) { log.push_back("complete " + name(e)); });
        state->OnEvent.Add([this, name](std::shared_ptr<TrackEntry> e, SkeletonEvent ev) {
            log.push_back("event " + ev.name + " " + std::to_string(ev.intValue) + " " + name(e));
        });
    }

    // Update moves the track times, Apply writes the pose for those times into the bones, and the
    // world transform is derived from the bones last. Applying before updating would show the pose
    // of the step before.
    void Step(float aDelta) {
        state->Update(aDelta);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }

    // This is the local x: the arm's setup x of 1 plus the translate key. The keys of "swing" run
    // from -1 to 1 over one second, so its x is twice the time in seconds.
    float ArmX() const { return skeleton->FindBone("arm")->x; }

    std::shared_ptr<SkeletonData> data;
    std::shared_ptr<Skeleton> skeleton;
    std::shared_ptr<AnimationState> state;
    std::vector<std::string> log;
};

TEST_F(AnimationStateTest, KeysInterpolateAndALoopingTrackCompletesEachLoopWithItsEvents) {
    state->SetAnimationByName(0, "swing", true);
    EXPECT_EQ(log, std::vector<std::string>{"start swing"});
    Step(0.25f);
    EXPECT_NEAR(ArmX(), 0.5f, 1e-5);
    Step(0.5f);  // past the event at 0.5
    EXPECT_NEAR(ArmX(), 1.5f, 1e-5);
    Step(0.5f);  // past the end: wraps to 0.25
    EXPECT_NEAR(ArmX(), 0.5f, 1e-5);
    Step(1.0f);  // a whole loop more: the event again and another completion
    // The track times were 0.25, 0.75, 1.25 and 2.25, so the event is passed at 0.5 and 1.5 and
    // the end at 1 and 2.
    EXPECT_EQ(log, (std::vector<std::string>{"start swing", "event step 7 swing", "complete swing",
                                             "event step 7 swing", "complete swing"}));
}

TEST_F(AnimationStateTest, AOnceTrackCompletesOnceHoldsItsLastPoseAndEndsWhenReplaced) {
    auto entry = state->SetAnimationByName(0, "swing", false);
    Step(2);
    // The second step goes further past the end, yet the log below gains neither an event nor a
    // completion from it.
    Step(2);
    EXPECT_NEAR(ArmX(), 2, 1e-5);
    EXPECT_TRUE(entry->IsComplete());
    state->SetAnimationByName(0, "lift", false);
    state->ClearTrack(0);
    // Replacing a track ends the old animation before the new one starts. "lift" is cleared before
    // any step, so it ends without completing.
    EXPECT_EQ(log, (std::vector<std::string>{"start swing", "event step 7 swing", "complete swing", "end swing",
                                             "start lift", "end lift"}));
    EXPECT_FALSE(state->GetCurrent(0));
}

TEST_F(AnimationStateTest, APausedEntryShowsTheTimeItIsGivenWithoutEvents) {
    auto entry = state->SetAnimationByName(0, "swing", true);
    entry->TimeScale(0);
    entry->TrackTime(0.75f);
    // With a time scale of 0 the step adds nothing: the time stays at 0.75 and x is 2 * 0.75.
    Step(1);
    EXPECT_NEAR(ArmX(), 1.5f, 1e-5);
    entry->TimeScale(1);
    entry->TrackTime(0.9f);  // jumping over the event sends nothing
    // The time reaches 0.95, still short of the end at 1, so no completion is due either.
    Step(0.05f);
    EXPECT_EQ(log, std::vector<std::string>{"start swing"});
}

TEST_F(AnimationStateTest, AMixFadesTheNewAnimationInOverTheOld) {
    state->SetAnimationByName(0, "swing", false);
    Step(0.5f);  // arm at x 1, y 0
    // The mix time has to be known when "lift" is set, because that call decides whether the old
    // entry is kept to mix from.
    state->SetMix("swing", "lift", 1);
    auto lift = state->SetAnimationByName(0, "lift", true);
    ASSERT_TRUE(lift->MixingFrom());
    Step(0.5f);  // half mixed: swing at 1.0 s gives x 2, lift at 0.5 s gives y 1
    auto arm = skeleton->FindBone("arm");
    // x is halfway between 2 and 1, as "lift" leaves the arm at its setup x; y is halfway between
    // 0 and 1.
    EXPECT_NEAR(arm->x, 1.5f, 1e-5);
    EXPECT_NEAR(arm->y, 0.5f, 1e-5);
    Step(0.6f);
    // By now 1.1 s of the 1 s mix have passed, so "swing" is dropped and x is that of "lift"
    // alone.
    EXPECT_FALSE(lift->MixingFrom());
    EXPECT_NEAR(arm->x, 1, 1e-5);
}

TEST_F(AnimationStateTest, AttachmentKeysAndHandlersThatChangeTracksWhileNoticesAreSent) {
    state->SetAnimationByName(0, "hide", false);
    Step(0.3f);
    EXPECT_TRUE(skeleton->FindSlot("hand")->Attachment());
    Step(0.3f);
    // The time is 0.6, past the null key at 0.5 that empties the slot.
    EXPECT_FALSE(skeleton->FindSlot("hand")->Attachment());

    // A completion handler that starts the next animation: its notices follow in the same pass.
    state->OnComplete.Add([this](std::shared_ptr<TrackEntry> e) {
        // The name check keeps the completion of "lift" from setting "lift" again. The logging
        // handler was added earlier, so "complete swing" is logged before this handler causes "end
        // swing".
        if (e->Animation()->Name() == "swing") state->SetAnimationByName(0, "lift", false);
    });
    // Drops what "hide" has sent so far, so the list starts with its replacement.
    log.clear();
    state->SetAnimationByName(0, "swing", false);
    Step(1.5f);
    EXPECT_EQ(state->GetCurrent(0)->Animation()->Name(), "lift");
    EXPECT_EQ(log, (std::vector<std::string>{"end hide", "start swing", "event step 7 swing", "complete swing",
                                             "end swing", "start lift"}));
}

TEST_F(AnimationStateTest, AnUnknownAnimationOrANegativeTrackIsAnError) {
    EXPECT_THROW(state->SetAnimationByName(0, "fly", true), Engine::Error);
    EXPECT_THROW(state->SetAnimationByName(-1, "swing", true), Engine::Error);
    // Asking for or clearing a track that does not exist is harmless, unlike setting one. The
    // refused calls must not have sent a start notice either.
    EXPECT_FALSE(state->GetCurrent(-1));
    EXPECT_FALSE(state->GetCurrent(5));
    state->ClearTrack(7);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Skeleton
