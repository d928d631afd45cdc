// Reading skeleton files, and the pose a skeleton derives from its bones and skins.
#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "base/Error.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/Slot.h"

namespace Skeleton {
namespace {

// Checks the parsed data against the fixture's text, including values that come from another part
// of the file than the one that uses them.
TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = TestSkeleton();
    ASSERT_EQ(data->Bones().size(), 2u);
    // A parent is kept as an index into the bone list, so "root" at 0 comes before its child.
    EXPECT_EQ(data->Bones()[1].parent, 0);
    EXPECT_EQ(data->Slots()[1].attachment, "hand");
    ASSERT_TRUE(data->DefaultSkin());
    // Counts over all slots of the skin: one attachment for "body" and one for "hand".
    EXPECT_EQ(data->DefaultSkin()->AttachmentCount(), 2);
    ASSERT_TRUE(data->FindAnimation("swing"));
    // The last key of "swing" is at 1 s; its event at 0.5 s does not shorten or extend it.
    EXPECT_FLOAT_EQ(data->FindAnimation("swing")->Duration(), 1);
    ASSERT_EQ(data->FindAnimation("swing")->Events().size(), 1u);
    // The key in "swing" gives just a name and a time. The 7 comes from the skeleton's own list of
    // events.
    EXPECT_EQ(data->FindAnimation("swing")->Events()[0].intValue, 7);
    // Names are matched with their case.
    EXPECT_FALSE(data->FindAnimation("Swing"));
    EXPECT_FALSE(data->FindAnimation(""));
    // Needs the text alone and no textures, so a caller can learn which textures to supply to
    // Parse.
    EXPECT_EQ(SkeletonData::TextureNames(TestSkeletonJson(), "hero"), std::vector<std::string>{"atlas"});
}

// Each case breaks one rule of the format, and the message has to name both the skeleton and that
// rule.
TEST(SkeletonDataTest, AMalformedFileGivesAnErrorNamingTheSkeletonAndTheFault) {
    struct Case {
        std::string json;
        std::string fault;
    };
    // A valid bone list shared by the later cases, so that parsing gets past the bones and reaches
    // the fault under test.
    const std::string bones = R"("bones": [{"name": "root"}])";
    // The texts are valid up to their one fault. For example, the region starts at column 2 and is
    // 4 wide, so it would end at 6 on a texture 4 wide, and the translate key has a time and an x
    // but no y.
    const std::vector<Case> cases = {
        {"{not json", "not JSON"},
        {R"({"bones": []})", "no \"skeleton\" version"},
        {R"({"skeleton": 2})", "unknown version 2"},
        {R"({"skeleton": 1, "bones": []})", "no bones"},
        {R"({"skeleton": 1, "bones": [{"name": "root"}, {"name": "arm", "parent": "leg"}]})",
         "parent leg is no earlier bone"},
        {R"({"skeleton": 1, "bones": [{"name": "root"}, {"name": "arm"}]})", "bone arm has no parent"},
        {R"({"skeleton": 1, )" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "slot s: no bone leg"},
        {R"({"skeleton": 1, "textures": ["page"], )" + bones + "}", "texture page is missing"},
        {R"({"skeleton": 1, )" + bones + R"(, "slots": [{"name": "s", "bone": "root"}], "skins": [{"name": "default",
            "attachments": [{"slot": "s", "name": "a", "texture": "atlas", "region": [2, 0, 4, 4]}]}]})",
         "region lies outside texture atlas"},
        {R"({"skeleton": 1, )" + bones + R"(, "animations": [{"name": "run", "bones": [{"bone": "root",
            "rotate": [[1, 0], [0, 5]]}]}]})",
         "animation run bone root rotate keys are not in time order"},
        {R"({"skeleton": 1, )" + bones + R"(, "animations": [{"name": "run", "bones": [{"bone": "root",
            "translate": [[0, 1]]}]}]})",
         "translate key needs 3 numbers"},
        {R"({"skeleton": 1, )" + bones + R"(, "animations": [{"name": "run", "events": [{"name": "hit"}]}]})",
         "animation run: no event hit"},
        {R"({"skeleton": 1, "bones": [{"name": 5}]})", "\"name\" is not text"},
    };
    for (const auto& c : cases) {
        try {
            SkeletonData::Parse(c.json, "Hero/hero.skel", TestTextures());
            // Reached only if Parse returns, which means the fault went unnoticed. The loop
            // carries on, so one run reports all failing cases.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Engine::Error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(message.rfind("skeleton Hero/hero.skel: ", 0), 0u) << message;
            // The fault may stand anywhere in the message, which leaves room for more detail
            // around it.
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST(SkeletonTest, ChildBonesFollowTheirParentsRotationAndScale) {
    auto data = TestSkeleton();
    Skeleton skeleton(data);
    auto root = skeleton.FindBone("root");
    auto arm = skeleton.FindBone("arm");
    // These set local values only; the world positions read below change when UpdateWorldTransform
    // runs.
    root->rotation = 90;
    root->scaleX = 2;
    // The skeleton's own offset is added after the root's scale and turn: the arm goes from (1, 0)
    // to (2, 0), then (0, 2), then (3, 2).
    skeleton.x = 3;
    skeleton.UpdateWorldTransform();
    // The arm sits one unit along the root's x axis: scaled to 2 and turned to +y.
    EXPECT_NEAR(arm->worldX, 3, 1e-5);
    EXPECT_NEAR(arm->worldY, 2, 1e-5);
    // Four corners as x, y pairs, the bottom-left one first.
    float corners[8];
    skeleton.FindSlot("hand")->Attachment()->ComputeCorners(*arm, corners);
    // The hand's bottom-left corner (-0.5, -0.5) turns with the bone and doubles along its x.
    EXPECT_NEAR(corners[0], 3.5f, 1e-5);
    // Seen from the root the corner is (0.5, -0.5). Scaling makes it (1, -0.5), the quarter turn
    // (0.5, 1), and the offset of 3 gives (3.5, 1).
    EXPECT_NEAR(corners[1], 1.0f, 1e-5);
}

TEST(SkeletonTest, ASkinSwapsTheAttachmentsItHasAndSetupPoseRestoresSlots) {
    Skeleton skeleton(TestSkeleton());
    auto hand = skeleton.FindSlot("hand");
    auto body = skeleton.FindSlot("body");
    // Kept to compare by identity: a slot the new skin does not cover must hold the very same
    // attachment afterwards.
    auto defaultHand = hand->Attachment();
    auto defaultBody = body->Attachment();
    ASSERT_TRUE(skeleton.SetSkinByName("alt"));
    EXPECT_NE(hand->Attachment(), defaultHand);
    // In "alt" the hand's region starts at column 0, the red half; in the default skin it starts
    // at column 2.
    EXPECT_FLOAT_EQ(hand->Attachment()->Region().x, 0);
    EXPECT_EQ(body->Attachment(), defaultBody) << "the default skin fills what the skin lacks";
    // A skin that is not found leaves the current one in place.
    EXPECT_FALSE(skeleton.SetSkinByName("missing"));
    EXPECT_EQ(skeleton.Skin()->Name(), "alt");

    // An unknown attachment name is reported by the return value and not by an exception.
    EXPECT_FALSE(skeleton.SetAttachment(hand->Index(), "nothing-of-that-name"));
    ASSERT_TRUE(skeleton.SetAttachment(hand->Index(), ""));
    hand->color = Engine::Color(1, 0, 0, 0.5f);
    // The setup name "hand" is looked up through the current skin, so the result is the region at
    // column 0 from "alt" and not the default one at column 2. The colour goes back to full alpha
    // as well.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(hand->Attachment()->Region().x, 0) << "the skin's attachment of the setup name";
    EXPECT_FLOAT_EQ(hand->color.a, 1);
}

}  // namespace
}  // namespace Skeleton
