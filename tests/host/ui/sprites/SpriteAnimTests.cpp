// Headings to directions, clip timing and frame sets of the directional sprite animation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "SpriteFixture.h"
#include "host/ui/sprites/SpriteAnim.h"
#include "host/ui/sprites/SpriteBillboard.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::SpriteAsset {
namespace {

// A heading `aDegrees` clockwise from straight down: left is 90, up 180.
Engine::Vector2 Heading(float aDegrees) {
    // Zero degrees gives (0, -1) and 270 gives (1, 0), so screen right has positive x and up has
    // positive y.
    const float r = aDegrees * std::numbers::pi_v<float> / 180;
    return {-std::sin(r), -std::cos(r)};
}

// Records the sections it is given.
class SectionProbe : public SpriteAssetBase {
public:
    void SetSpriteDir(int aSectionIndex) override {
        SpriteAssetBase::SetSpriteDir(aSectionIndex);
        section = aSectionIndex;
    }
    // Reads the index the base class holds, so a heading that the base refuses shows up as the old
    // section.
    int Current() const { return mSectionIndex; }
    int section = -1;
};

// The circle has sixteen sections of 22.5 degrees, and section 16 stands for no heading. A step to
// a neighbour counts only if the heading, moved 11.25 degrees back towards the old section, still
// lies in the new one. This keeps a heading that wavers on a border from flipping the sprite back
// and forth.
TEST(SpriteDirectionTest, ANeighbouringSectionIsTakenOnlyHalfASectionIntoIt) {
    struct Case {
        int from;
        float degrees;  // < 0: a zero heading
        int expected;   // the section afterwards
    };
    const Case cases[] = {
        {0, 20, 0},    // the same section: nothing
        {0, 30, 0},    // section 1, but 30 - 11.25 is still section 0
        {0, 34, 1},    // 22.75 lies in section 1
        {0, 350, 0},   // section 15, but 350 + 11.25 wraps to section 0
        {0, 340, 15},  // 351.25 lies in section 15
        {3, 120, 5},   // two sections away: at once
        {0, -1, 16},   // a zero heading
        {16, 30, 16},  // from 16, only 1 and 15 are neighbours: 30 is not far enough into 1
    };
    for (const auto& c : cases) {
        SectionProbe probe;
        probe.SetSpriteDir(c.from);
        // A negative angle in the table stands for the zero vector, which Heading cannot produce
        // since its results have length one.
        probe.Direction(c.degrees < 0 ? Engine::Vector2() : Heading(c.degrees));
        EXPECT_EQ(probe.Current(), c.expected) << "from " << c.from << " at " << c.degrees;
    }
    // Heading(30) has x = -0.5, so reading 0 afterwards shows that a refused heading leaves the
    // stored one untouched too.
    SectionProbe probe;
    probe.Direction(Heading(30));
    EXPECT_EQ(probe.Direction().x, 0) << "a refused heading is not kept";
}

// The eight-way cases fit (section + 1) / 2 modulo 8: 14 gives 7, while 15 and 16 both wrap to 0.
// The four-way cases fit (section + 2) / 4 modulo 4, and the oblique ones section / 4 modulo 4.
// Section 16, the zero heading, thus falls on set 0, the same as facing down.
TEST(SpriteDirectionTest, SectionsMapToFrameSetsByDirectionType) {
    struct Case {
        ESpriteDirType type;
        int section;
        int set;
    };
    const Case cases[] = {
        {ESpriteDirType::EIGHT_DIR, 15, 0},        {ESpriteDirType::EIGHT_DIR, 0, 0},
        {ESpriteDirType::EIGHT_DIR, 16, 0},        {ESpriteDirType::EIGHT_DIR, 1, 1},
        {ESpriteDirType::EIGHT_DIR, 14, 7},        {ESpriteDirType::FOUR_DIR, 14, 0},
        {ESpriteDirType::FOUR_DIR, 1, 0},          {ESpriteDirType::FOUR_DIR, 2, 1},
        {ESpriteDirType::FOUR_DIR_OBLIQUE, 3, 0},  {ESpriteDirType::FOUR_DIR_OBLIQUE, 4, 1},
        {ESpriteDirType::FOUR_DIR_OBLIQUE, 16, 0}, {ESpriteDirType::NONE, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpriteAssetBase::ConvertSectionIndex2SpriteIndex(c.type, c.section), c.set)
            << static_cast<int>(c.type) << " section " << c.section;
}

using SpriteAnimTest = SpriteTest;

TEST_F(SpriteAnimTest, AOnceClipStepsOnItsScheduleEndsOnItsLastSpriteAndCallsBackOnce) {
    auto anim = Anim({Clip("attack", 0.25f, false, 1, Sprites(4))});
    // The interval is divided by the speed: 0.25 / 2 = 0.125. These values are exact in binary, so
    // each frame below lands right on a due time.
    anim->SetAnimSpeed(2);  // a frame every 0.125 s
    int ends = 0;
    anim->Play("attack", SpriteAnim::Callback([&] { ++ends; }));
    std::vector<std::string> shown;
    // Runs on after the last sprite is reached, so a clip that wrapped round, or a callback that
    // fired again, would show in the results.
    for (int i = 0; i < 5; ++i) {
        Frames(1, 0.125);
        shown.push_back(Shown(*anim));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "3", "3"}));
    EXPECT_FALSE(anim->CurrentAnimation->Playing);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteAnimTest, ALongFrameStepsEveryDueFrameAndKeepsThePhase) {
    auto anim = Anim({Clip("walk", 0.0625f, true, 1, Sprites(3))});
    anim->Play("walk", SpriteAnim::Callback());
    // Taken before the long frame, because the next due time must advance from the old due time
    // and not from the moment the frame happened to run.
    const float start = anim->GetNextFrameUpdateTime();
    Frames(1, 0.25);  // four frames due: 0 -> 4 mod 3
    EXPECT_EQ(Shown(*anim), "1");
    // Four steps of 0.0625 s move the due time by exactly 0.25 s.
    EXPECT_FLOAT_EQ(anim->GetNextFrameUpdateTime(), start + 0.25f);
}

// The step time is the interval over the speed. When either is zero or negative, catching up on
// due frames would never get past the current time, so such a clip must stay on frame 0.
TEST_F(SpriteAnimTest, AnIntervalOrSpeedOfZeroOrLessHoldsTheFrameInsteadOfHanging) {
    struct Case {
        float interval;
        float speed;
    };
    for (const Case c : {Case{0, 1}, Case{-0.1f, 1}, Case{0.1f, 0}, Case{0.1f, -2}}) {
        auto anim = Anim({Clip("walk", c.interval, true, 1, Sprites(3))});
        anim->SetAnimSpeed(c.speed);
        anim->Play("walk", SpriteAnim::Callback());
        Frames(3);
        EXPECT_EQ(anim->GetCurrentAnimFrame(), 0) << c.interval << " " << c.speed;
    }
    // The fixture keeps the objects of earlier cases alive while later cases run their frames, and
    // still each of the four clips logs a single line.
    EXPECT_EQ(mLogCapture.Count("Anim[walk] cannot step"), 4) << "once per clip";
}

TEST_F(SpriteAnimTest, ADirectionChangeSwitchesFrameSetsAndBadIndicesAreLogged) {
    auto clip = Clip("walk", 0.25f, true, 8, Sprites(2));
    // Marks sets 5, 6 and 7 as mirrored, so set 6, chosen below, must turn the renderer's flip on.
    for (int i = 0; i < 8; ++i) clip->AllRuntimeFrames()[i]->Mirror = i >= 5;
    auto anim = Anim({clip});
    anim->Play("walk", SpriteAnim::Callback());
    anim->Direction(Heading(270));  // right: section 12, set 6, mirrored
    EXPECT_EQ(anim->SpriteIndex(), 6);
    EXPECT_EQ(anim->GetCurAnimFrameIndex(), 6);
    Frames(1, 0.25);
    EXPECT_TRUE(anim->SpriteRender()->FlipX());
    // -1 and 8 lie just outside the valid range of 0 to 7. Both are refused with a log line, and
    // the set chosen before stays current.
    clip->SetFramesIndex(-1);
    clip->SetFramesIndex(8);
    EXPECT_EQ(clip->CurrentFrames, 6);
    EXPECT_EQ(mLogCapture.Count("Anim[walk] SetCurrentFrames [-1] override range."), 1);
    EXPECT_EQ(mLogCapture.Count("Anim[walk] SetCurrentFrames [8] override range."), 1);
}

TEST_F(SpriteAnimTest, PlayKeepsTheClipThatPlaysAndWarnsOfUnknownClips) {
    auto anim = Anim({Clip("walk", 0.25f, false, 1, Sprites(1)), Clip("idle", 0.25f, true, 1, Sprites(1))});
    int first = 0, second = 0;
    anim->Play("walk", SpriteAnim::Callback([&] { ++first; }));
    // Playing the clip that already plays changes nothing: the first callback stays in place and
    // this one is dropped, as the two counters show.
    anim->Play("walk", SpriteAnim::Callback([&] { ++second; }));
    anim->Play("fly", SpriteAnim::Callback());
    anim->Play("", SpriteAnim::Callback());
    Frames(1, 0.25);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(anim->CurrentAnimation->Name(), "walk");
    EXPECT_EQ(mLogCapture.Count("Object troop Can't find Anim: fly."), 1);
    EXPECT_EQ(anim->GetAllAnimationNames(), (std::vector<std::string>{"walk", "idle"}));
    EXPECT_EQ(Anim({})->GetAllAnimationNames(), std::nullopt) << "none without clips, not an empty list";
    // The length is interval times authored count over speed, here -0.5. The count does not come
    // from the one sprite the fixture loaded, since the fixture fills only the sprite array.
    EXPECT_FLOAT_EQ(anim->GetAnimLength("walk", 0.5f), 0.25f * -1 / 0.5f) << "authored SpriteCount -1";
    EXPECT_EQ(anim->GetAnimLength("fly", 1), 0);
}

// With no sprites there is no last picture to wait for, yet the end callback must still come, or
// whoever waits for the clip would wait forever.
TEST_F(SpriteAnimTest, ASetWithoutASheetIsLoadedAndEndsAOnceClipAtItsFirstStep) {
    auto clip = std::make_shared<SpriteAnimClip>("die", 0.25f, false);
    clip->AllFrames().resize(1);
    auto anim = Anim({clip});
    int ends = 0;
    anim->Play("die", SpriteAnim::Callback([&] { ++ends; }));
    bool preloaded = false;
    anim->PreloadAllAnimAsset(SpriteAnim::Callback([&] { preloaded = true; }));
    // No frame runs between the call and this check, so with nothing left to load the callback
    // comes before PreloadAllAnimAsset returns.
    EXPECT_TRUE(preloaded) << "every set was loaded already";
    Frames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(SpriteAnimTest, TheSpriteSizeIsTwiceTheWidthExtentInBothComponents) {
    auto anim = Anim({Clip("walk", 0.25f, true, 1, Sprites(1))});
    // Before the first Play there is no current sprite to measure, and the size is zero.
    EXPECT_EQ(anim->GetCurAnimSpriteSize().x, 0);
    anim->Play("walk", SpriteAnim::Callback());
    const auto size = anim->GetCurAnimSpriteSize();
    EXPECT_FLOAT_EQ(size.x, 0.08f);  // 8 pixels at 100 per unit
    EXPECT_FLOAT_EQ(size.y, 0.08f);  // from the width too, not the height of 4
}

TEST_F(SpriteAnimTest, ABillboardShowsTheHeadingAsSeenFromTheCamera) {
    auto anim = Anim({Clip("walk", 0.25f, true, 8, Sprites(1))});
    anim->Play("walk", SpriteAnim::Callback());
    auto camera = std::make_shared<Engine::SceneObject>("camera");
    // The camera stands on the positive z axis, and the y of a billboard direction runs along
    // world z. A direction of (0, 1) therefore points at the camera, which on screen is facing
    // down, y = -1.
    camera->GetTransform().Position(Engine::Vector3(0, 0, 10));
    auto billboard = anim->Owner()->Add<SpriteBillboard>();
    billboard->LookAtCamera(camera->Add<Engine::Camera>());
    billboard->SetDirection(Engine::Vector2(-1, 0));
    Frames(1);
    EXPECT_NEAR(anim->Direction().x, -1, 1e-5);
    EXPECT_NEAR(anim->Direction().y, 0, 1e-5);
    // Left is 90 degrees, 90 / 22.5 = section 4, and (4 + 1) / 2 = set 2.
    EXPECT_EQ(anim->SpriteIndex(), 2) << "section 4";
    billboard->SetDirection(Engine::Vector2(0, 1));
    Frames(1);
    EXPECT_NEAR(anim->Direction().y, -1, 1e-5) << "heading at the camera: facing down";
}

}  // namespace
}  // namespace Quorvalin::Framework::SpriteAsset
