// Avatar materials, building footprints, camera blanking, sprite groups, scene fog volumes, screen
// masks and texture combining.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "LogFixture.h"
#include "host/effects/scene/AvatarExtended.h"
#include "host/effects/scene/BuildingMatrixColor.h"
#include "host/effects/scene/CameraCullingMaskConversion.h"
#include "host/effects/scene/SpriteUVPassAqua.h"
#include "host/effects/screen/ScreenMasking.h"
#include "host/effects/tools/CombineTextureHelper.h"
#include "host/effects/volumes/SceneSettingManager.h"
#include "host/effects/volumes/SceneSettingVolume.h"
#include "host/effects/volumes/SceneSettingVolumeGlobal.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Framework::Testing {

namespace {

using SceneEx::AvatarExtended;
using SceneEx::MaterialInfo;

// The default queue of 2000 is the base the offset expectations count from, so two offsets of 10
// read as 2020.
std::shared_ptr<Engine::Material> Named(const std::string& aName, int aQueue = 2000) {
    auto mat = std::make_shared<Engine::Material>(nullptr);
    mat->Name(aName);
    mat->RenderQueue(aQueue);
    return mat;
}

class ComponentTest : public LogTest {
protected:
    // Objects go before the base fixture is torn down. A test may destroy one of them itself, as
    // the avatar test does with its model, so those already destroyed are skipped here.
    void TearDown() override {
        for (auto& object : objects)
            if (!object->IsDestroyed()) object->DestroyImmediate();
        LogTest::TearDown();
    }
    // The list shares ownership, so a test can drop the returned pointer and the object still
    // lives until TearDown. The pointer is returned by value, so later growth of the list does not
    // affect it.
    std::shared_ptr<Engine::SceneObject> Object(const std::string& aName) {
        objects.push_back(std::make_shared<Engine::SceneObject>(aName));
        return objects.back();
    }
    // Looks for the text anywhere within a line, over all the lines LogLines gives. A message
    // logged earlier in the same test would match too, so each check needs a text that only its
    // own step produces.
    bool Logged(const std::string& aText) {
        for (const auto& line : LogLines())
            if (line.find(aText) != std::string::npos) return true;
        return false;
    }
    std::vector<std::shared_ptr<Engine::SceneObject>> objects;
};

/// A model of two renderers, "Hero Body (Instance)" and "Cloak.mat", and one predefined set.
class AvatarTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        model = Object("hero");
        for (const auto& name : {"Hero Body (Instance)", "Cloak.mat"}) {
            auto info = std::make_shared<MaterialInfo>();
            info->RendererComp = Object(name)->Add<Engine::MeshRenderer>();
            info->RendererComp->SharedMaterial(Named(name));
            infos.push_back(info);
        }
        // The order counts: a set is matched to the records by index, so Ice belongs to the body
        // and IceCloak to the cloak.
        frozen = {"frozen", {Named("Ice"), Named("IceCloak")}};
        // The template's fields are in place before the component's creation step.
        avatar = std::make_shared<AvatarExtended>();
        avatar->MaterialInfoArray = infos;
        avatar->PredefinedMaterial = {frozen};
        model->AddComponentInstance(avatar);
    }
    std::shared_ptr<Engine::SceneObject> model;
    std::vector<std::shared_ptr<MaterialInfo>> infos;
    SceneEx::MaterialDefine frozen;
    std::shared_ptr<AvatarExtended> avatar;
};

// "Hero Body (Instance)" loses the mark and both spaces and becomes "HeroBody"; "Cloak.mat" loses
// its extension. Replacements are later matched against these cleaned names, not the raw ones.
TEST_F(AvatarTest, NativeNamesLoseSpacesInstanceMarksAndExtensions) {
    EXPECT_EQ(*infos[0]->MaterialNativeName, "HeroBody");
    EXPECT_EQ(*infos[1]->MaterialNativeName, "Cloak");
    // The extension is not at the end of this name, as the mark follows it, and it must still be
    // removed.
    EXPECT_EQ(AvatarExtended::CleanName(" a b.mat (Instance)"), "ab");
    // The model owns copies of its predefined set.
    EXPECT_NE(avatar->PredefinedMaterial[0].materialArr[0], frozen.materialArr[0]);
    EXPECT_EQ(avatar->PredefinedMaterial[0].materialArr[0]->Name(), "Ice");
}

// The match runs one way: the replacement's name must begin with the record's native name.
// "HeroBody_Frozen" begins with "HeroBody" and not with "Cloak", so only the first record changes.
TEST_F(AvatarTest, AReplacementGoesToTheRecordItsNameBeginsWith) {
    auto body = infos[0]->RendererComp;
    avatar->ReplaceMaterial(Named("HeroBody_Frozen"));
    ASSERT_TRUE(infos[0]->MaterialReplaceInstance);
    EXPECT_EQ(body->SharedMaterial(), infos[0]->MaterialReplaceInstance);
    EXPECT_EQ(body->SharedMaterial()->Name(), "HeroBody_Frozen");
    EXPECT_FALSE(infos[1]->MaterialReplaceInstance);

    // "Hero" is only the beginning of "HeroBody", so it begins with neither record's name. The
    // call logs an error.
    avatar->ReplaceMaterial(Named("Hero"));
    EXPECT_TRUE(Logged("not found corresponding material for Hero, replace failed"));

    // Offsets add up here: 2000 + 10 + 10 = 2020. The native material moves along with the
    // replacement although the renderer is not showing it, so a later switch back keeps the same
    // queue.
    avatar->OffsetRenderQueue(10);
    avatar->OffsetRenderQueue(10);
    EXPECT_EQ(infos[0]->MaterialNative->RenderQueue(), 2020);
    EXPECT_EQ(infos[0]->MaterialReplaceInstance->RenderQueue(), 2020);
    avatar->RevertRenderQueue();
    EXPECT_EQ(infos[0]->MaterialNative->RenderQueue(), 2000);

    // Null is the way to undo a replacement: the native material returns to the renderer and the
    // record lets go of its instance.
    avatar->ReplaceMaterial(nullptr);
    EXPECT_EQ(body->SharedMaterial(), infos[0]->MaterialNative);
    EXPECT_FALSE(infos[0]->MaterialReplaceInstance);
}

TEST_F(AvatarTest, PredefinedSetsAndSharedValuesReachEveryRenderer) {
    avatar->ReplacePredefinedMaterial(std::string("frozen"));
    // The renderer gets the very material held in the avatar's own set, without a further copy, so
    // the comparison is by pointer.
    EXPECT_EQ(infos[1]->RendererComp->SharedMaterial(), avatar->PredefinedMaterial[0].materialArr[1]);
    // The height ends up in the fourth component of a plane whose normal is (0, 1, 0). The values
    // are written while the frozen set is on, so they are read back from the materials now on the
    // renderers.
    avatar->SetShadowHeight(0.25f);
    avatar->SetMaterialProperty("_Glow", 2);
    avatar->SetMaterialProperty("_Tint", 1, 0, 0, 1);
    for (const auto& info : infos) {
        auto mat = info->RendererComp->SharedMaterial();
        EXPECT_EQ(mat->GetVector("_ShadowPlane"), Engine::Vector4(0, 1, 0, 0.25f));
        EXPECT_FLOAT_EQ(mat->GetFloat("_Glow"), 2);
        EXPECT_EQ(mat->GetColor("_Tint"), Engine::Color(1, 0, 0, 1));
    }
    avatar->ReplacePredefinedMaterial(std::string("burning"));
    EXPECT_TRUE(Logged("material burning not found"));
    // Leaves one material for two renderers. The short set has to be reported, not read past its
    // end.
    avatar->PredefinedMaterial[0].materialArr.pop_back();
    avatar->ReplacePredefinedMaterial(std::string("frozen"));
    EXPECT_TRUE(Logged("missing material for frozen in avatar predefined material list"));
    // An empty optional restores the native materials, as null does for a single replacement.
    avatar->ReplacePredefinedMaterial(std::nullopt);
    EXPECT_EQ(infos[1]->RendererComp->SharedMaterial(), infos[1]->MaterialNative);

    // The callback runs once a frame, so two frames give two steps. Destroying the model must end
    // the transition: the two frames after it may not add to the count, which also matters because
    // the callback refers to a local variable.
    int steps = 0;
    avatar->Transition([&](float) { ++steps; });
    Frames(2);
    model->DestroyImmediate();
    Frames(2);
    EXPECT_EQ(steps, 2);
}

// The list fills the footprint row by row with x running backwards, so entry i lands at x = width
// - 1 - i % width, y = i / width. In the 3 by 3 case entry 1 lands at (1, 0) and entry 6 at x = 3
// - 1 - 0 = 2, y = 2.
TEST_F(ComponentTest, FootprintCellsColourTheirTexelsAndOddListsStayInBounds) {
    auto building = Object("building")->Add<BuildingMatrixColor>();
    building->m_Material = std::make_shared<Engine::Material>(nullptr);
    building->SetBuildingBaseColor(3, 3, "0,1,0,0,0,0,1,0,0");
    // The material hands out its texture by a base type, and reading pixels needs the 2D one. A
    // failed cast gives null, which the assertion catches before the loop.
    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(building->m_Material->GetTexture("_MainTex"));
    ASSERT_TRUE(texture);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const bool red = (x == 1 && y == 0) || (x == 2 && y == 2);
            EXPECT_EQ(texture->GetPixel(x, y), red ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 1, 0, 1))
                << x << "," << y;
        }
    EXPECT_EQ(texture->Filter(), Engine::FilterMode::Point);
    // Entries are split at commas and kept untrimmed. Only the exact text "0" counts as free, so
    // both "00" and " 0" turn their texel red.
    building->SetBuildingBaseColor(2, 1, "00, 0");
    EXPECT_EQ(building->m_ColorData, (std::vector<std::string>{"00", " 0"}));
    texture = std::dynamic_pointer_cast<Engine::Texture2D>(building->m_Material->GetTexture("_MainTex"));
    EXPECT_EQ(texture->GetPixel(0, 0), Engine::Color(1, 0, 0, 1));

    // Not square, and a list shorter than the footprint: the missing cells overlap.
    building->SetBuildingBaseColor(4, 2, "0,0,0");
    texture = std::dynamic_pointer_cast<Engine::Texture2D>(building->m_Material->GetTexture("_MainTex"));
    ASSERT_EQ(texture->Width(), 4);
    // Entry 0 lands at x = 4 - 1 - 0 = 3 and is free. The list ends after entry 2, so entry 3 at
    // (0, 0) and entry 4 at (3, 1) are missing and come out red.
    EXPECT_EQ(texture->GetPixel(3, 0), Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(texture->GetPixel(0, 0), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(texture->GetPixel(3, 1), Engine::Color(1, 0, 0, 1));
    // A footprint without width has no texels to draw, so the call leaves the previous texture in
    // place.
    building->SetBuildingBaseColor(0, 5, "");
    EXPECT_EQ(building->m_Material->GetTexture("_MainTex"), texture);
}

TEST_F(ComponentTest, CameraBlankingSavesTheMaskOfTheFirstLookup) {
    auto object = Object("cam");
    auto camera = object->Add<Engine::Camera>();
    camera->CullingMask(0b1011);
    auto blank = object->Add<CameraCullingMaskConversion>();
    // Recovering before anything was blanked must leave the mask alone, not write an unset value.
    blank->RecoverCameraCullingMask();
    EXPECT_EQ(camera->CullingMask(), 0b1011);
    blank->SetCameraCullingMaskNothing();
    EXPECT_EQ(camera->CullingMask(), 0);
    // The second blanking finds a mask of 0. If it saved that, the recovery below would give 0
    // instead of 0b1011.
    blank->SetCameraCullingMaskNothing();
    blank->RecoverCameraCullingMask();
    EXPECT_EQ(camera->CullingMask(), 0b1011);
}

// Each sprite is 2 units wide around its centre, so those at x = 0 and x = 4 cover -1 to 1 and 3
// to 5. Together they span -1 to 5, 6 wide and 2 high, and the material gets the halves, 3 and 1.
TEST_F(ComponentTest, SpriteGroupsGiveHalfTheirBoundingSize) {
    auto group = Object("aqua");
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1);
    auto mat = std::make_shared<Engine::Material>(nullptr);
    for (float x : {0.0f, 4.0f}) {
        auto child = Object("sprite");
        child->GetTransform().SetParent(&group->GetTransform(), false);
        child->GetTransform().LocalPosition({x, 0, 0});
        auto renderer = child->Add<Engine::SpriteRenderer>();
        renderer->Sprite(sprite);
        renderer->SharedMaterial(mat);
    }
    // The component is added once the children are in place, and its results are read only after a
    // frame has run.
    auto aqua = group->Add<Art::SpriteUVPassAqua>();
    Frames(1);
    EXPECT_FLOAT_EQ(aqua->maxRect.xMin(), -1);
    EXPECT_FLOAT_EQ(aqua->maxRect.xMax(), 5);
    EXPECT_EQ(mat->GetVector("_maxRect"), Engine::Vector4(3, 1, 1, 0));
}

/// A volume of size 10 at the origin with a band of 5, and a manager placed by each case.
class VolumeTest : public ComponentTest {
protected:
    // All fog values derive from one number, so a blended density tells how much each source
    // contributed: 0.5 gives density 0.5, start 5 and end 50.
    static Public::Setting Fog(float aValue) {
        Public::Setting s;
        s.fog = true;
        s.fogColor = Engine::Color(aValue, aValue, aValue, 1);
        s.fogDensity = aValue;
        s.fogStartDistance = aValue * 10;
        s.fogEndDistance = aValue * 100;
        return s;
    }
    // The fields and the position are set before the component is attached, so its creation step
    // already finds them.
    std::shared_ptr<Public::SceneSettingVolume> Volume(float aValue, const Engine::Vector3& aAt, float aBand,
                                                       float aWeight = 1) {
        auto object = Object("volume");
        object->GetTransform().Position(aAt);
        auto volume = std::make_shared<Public::SceneSettingVolume>();
        volume->setting = Fog(aValue);
        volume->blendingDistance = aBand;
        volume->weight = aWeight;
        volume->size = {10, 10, 10};
        object->AddComponentInstance(volume);
        return volume;
    }
    std::shared_ptr<Public::SceneSettingVolumeGlobal> Global(float aValue) {
        auto global = std::make_shared<Public::SceneSettingVolumeGlobal>();
        global->globalFog = Fog(aValue);
        Object("global")->AddComponentInstance(global);
        return global;
    }
    // The reference stays good only while the object is in the fixture's list, which keeps the
    // manager's owner alive.
    Public::SceneSettingManager& Manager(const Engine::Vector3& aAt, bool aIn3D = false) {
        auto object = Object("manager");
        object->GetTransform().Position(aAt);
        auto manager = object->Add<Public::SceneSettingManager>();
        manager->volumeIn3D = aIn3D;
        return *manager;
    }
    void SetUp() override {
        ComponentTest::SetUp();
        // The render settings are global and outlast a test. No fog used here has the density
        // 0.123, so finding it after a frame means that the manager wrote nothing.
        Engine::RenderSettings::FogDensity(0.123f);
        Engine::RenderSettings::FogMode(Engine::FogMode::ExponentialSquared);
    }
};

TEST_F(VolumeTest, TheManagerBlendsVolumesByDepthAndFillsTheRestFromTheGlobalSetting) {
    struct Case {
        const char* what;
        Engine::Vector3 at;
        float band;
        bool global;
        bool in3D;
        float density;  // what the render settings hold after a frame
    };
    // The box reaches to x = 5. At x = 7 the point is 2 into a band of 5, a factor of 1 - 2/5 =
    // 0.6, and the global setting fills the other 0.4. Without a global setting the blend is
    // divided by the factors' sum, so a lone volume gives its full 0.5. At y = 50 the point is
    // outside only when height counts.
    const Case cases[] = {
        {"in the band, with a global setting", {7, 0, 0}, 5, true, false, 0.6f * 0.5f + 0.4f * 0.25f},
        {"in the band, alone", {7, 0, 0}, 5, false, false, 0.5f},
        {"no band, just outside", {5.5f, 0, 0}, 0, false, false, 0.123f},
        {"no band, inside", {4.5f, 0, 0}, 0, false, false, 0.5f},
        {"far above, by X and Z", {0, 50, 0}, 5, false, false, 0.5f},
        {"far above, in three axes", {0, 50, 0}, 5, true, true, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::RenderSettings::FogDensity(0.123f);
        auto volume = Volume(0.5f, {0, 0, 0}, c.band);
        auto global = c.global ? Global(0.25f) : nullptr;
        Manager(c.at, c.in3D);
        Frames(1);
        EXPECT_NEAR(Engine::RenderSettings::FogDensity(), c.density, 1e-5f);
        EXPECT_EQ(Engine::RenderSettings::FogMode(), Engine::FogMode::ExponentialSquared);
        // Volumes and global settings are found through shared registration, so those of one case
        // must be gone before the next begins.
        for (auto& object : objects) object->DestroyImmediate();
        objects.clear();
    }
    float factor = 0;
    auto volume = Volume(1, {0, 0, 0}, 5);
    EXPECT_TRUE(volume->ContainsXZ({7, 0, 0}, factor));
    EXPECT_FLOAT_EQ(factor, 0.6f);
    // The point 7 lies 2 beyond the half size of 5, and 2 / 5 of the band is 0.4. The factor above
    // is the complement, 0.6.
    EXPECT_FLOAT_EQ(volume->DistancePercent(7, 10), 0.4f);
}

// The origin lies inside both boxes, the second reaching from x = -4 to 6, so both count in full:
// (0.5 + 0.25) / 2 = 0.375.
TEST_F(VolumeTest, OverlappingVolumesAverageAndZeroWeightsWriteNothing) {
    Volume(0.5f, {0, 0, 0}, 1);
    Volume(0.25f, {1, 0, 0}, 1);
    Manager({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(Engine::RenderSettings::FogDensity(), 0.375f, 1e-6f);
    EXPECT_NEAR(Engine::RenderSettings::FogColor().r, 0.375f, 1e-6f);

    // With all weights 0 the sum to divide by is 0 as well. The manager must skip the write, or
    // NaN would reach the fog.
    for (auto& v : Public::SceneSettingManager::Volumes()) v->weight = 0;
    Engine::RenderSettings::FogDensity(0.123f);
    Frames(1);
    EXPECT_FLOAT_EQ(Engine::RenderSettings::FogDensity(), 0.123f);
    EXPECT_FALSE(std::isnan(Engine::RenderSettings::FogColor().r));

    auto first = Global(0.1f);
    auto second = Global(0.2f);
    // The later global setting took the place of the earlier one. Switching it off leaves none,
    // although the first is still active.
    second->Owner()->SetActive(false);
    EXPECT_EQ(Public::SceneSettingManager::GlobalSetting(), nullptr);
    (void)first;
}

TEST_F(ComponentTest, AScreenMaskDrawsItsOwnCopyOnTheSharedQuad) {
    auto object = Object("mask");
    auto filter = object->Add<Engine::MeshFilter>();
    auto renderer = object->Add<Engine::MeshRenderer>();
    auto mask = std::make_shared<ScreenMasking>();
    // The template has to be set before the component is attached, because the mask makes its own
    // material from it during creation.
    mask->mMaterialTemplete = Named("mask", 3000);
    object->AddComponentInstance(mask);
    ASSERT_TRUE(mask->mMaterial);
    EXPECT_NE(mask->mMaterial, mask->mMaterialTemplete);
    EXPECT_EQ(renderer->SharedMaterial(), mask->mMaterial);
    EXPECT_EQ(filter->SharedMesh(), ScreenMasking::MeshModel());
    // Two triangles that share the edge from 1 to 3 make up the quad.
    EXPECT_EQ(ScreenMasking::MeshModel()->Triangles(), (std::vector<int>{0, 1, 3, 3, 1, 2}));
    EXPECT_FLOAT_EQ(ScreenMasking::MeshModel()->Bounds().size().x, 999999);
    // The queue changes on the copy alone. Were it written to the template, any other mask made
    // from it would move too.
    mask->RenderQueue(3100);
    EXPECT_EQ(mask->mMaterialTemplete->RenderQueue(), 3000);
    EXPECT_EQ(mask->RenderQueue(), 3100);
    mask->SetTexture(std::make_shared<Engine::Texture2D>(1, 1));
    EXPECT_TRUE(mask->mMaterial->IsKeywordEnabled("USE_TEXTURE"));
    // The keyword follows the texture both ways, so null has to switch it off and clear the slot.
    mask->SetTexture(nullptr);
    EXPECT_FALSE(mask->mMaterial->IsKeywordEnabled("USE_TEXTURE"));
    EXPECT_EQ(mask->mMaterial->GetTexture("_MainTex"), nullptr);
}

TEST_F(ComponentTest, CombiningCentresTheForegroundAndBlendsEveryChannelByItsAlpha) {
    using Tools::CombineTexture::CombineTextureHelper;
    using Flip = Tools::CombineTexture::CombineTextureDefine::TextureFlipType;
    Engine::Texture2D background(7, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) background.SetPixel(x, y, Engine::Color(0, 0, 1, 1));
    Engine::Texture2D foreground(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) foreground.SetPixel(x, y, Engine::Color(1, 0, 0, x == 0 ? 0.5f : 1));
    // The margin is (7 - 4) / 2 in whole numbers, which is 1, so the foreground covers 1 to 4 on
    // both axes. (4, 4) is its last pixel and (5, 4) is background again.
    auto combined = CombineTextureHelper::CombineTexture(background, foreground);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->GetPixel(0, 0), Engine::Color(0, 0, 1, 1));
    EXPECT_EQ(combined->GetPixel(4, 4), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(combined->GetPixel(5, 4), Engine::Color(0, 0, 1, 1));
    // The half-transparent left column of the foreground lands at x = 1. Red becomes 1 * 0.5 + 0 *
    // 0.5 = 0.5, and alpha is blended by the same rule as the colours.
    const auto half = combined->GetPixel(1, 1);
    EXPECT_NEAR(half.r, 0.5f, 0.01f);
    EXPECT_NEAR(half.a, 0.75f, 0.01f);  // 0.5 * 0.5 + 1 * 0.5
    // A foreground larger than the background is refused with null and a log line.
    EXPECT_EQ(CombineTextureHelper::CombineTexture(foreground, background), nullptr);
    EXPECT_TRUE(Logged("size not match."));

    // Written as PNG and read back flipped.
    CombineTextureHelper::SaveTexture(*combined, (mData / "out").string(), "combined");
    auto flipped = CombineTextureHelper::LoadTextureWithFlipType((mData / "out" / "combined.png").string(),
                                                                 Flip::HorizontalVertical);
    ASSERT_EQ(flipped->Width(), 7);
    // Flipped both ways in a width of 7, pixel (1, 1) moves to 6 - 1 = 5 on each axis. The
    // tolerance leaves room for the rounding of the file's channels.
    EXPECT_NEAR(flipped->GetPixel(5, 5).r, 0.5f, 0.01f);
    // A file that is not there still gives a texture, 1 pixel wide, so callers get no null.
    EXPECT_EQ(CombineTextureHelper::LoadTexture((mData / "missing.png").string())->Width(), 1);
    EXPECT_EQ(CombineTextureHelper::GetFlipTextureName("tree", Flip::Vertical), "tree_2");
}

}  // namespace

}  // namespace Quorvalin::Framework::Testing
