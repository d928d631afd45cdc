/*
 * Builds a small packed game in a temporary folder for each test and runs the asset manager over
 * it, so UI tests load through a real package. SetUp writes the sources under content, packs them
 * into pkg, sets the manager's roots and only then initialises it. A test starts loads, steps
 * frames until a condition holds, and reads reference counts, live skeletons and logged messages
 * to see what was kept or given back. TearDown clears the skeleton assets while the manager still
 * exists, resets the manager, and deletes the folder last.
 */
#pragma once
// A packed game under the asset manager, with the UI stage on the headless surface.
#include <unistd.h>
#include <optional>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Packer.h"
#include "SkeletonFixture.h"
#include "TempFolder.h"
#include "ToolkitFixture.h"
#include "host/assets/core/AssetMgr.h"
#include "host/assets/core/Native.h"
#include "host/assets/facade/AssetMgr.h"
#include "host/assets/runtime/RuntimeAssetInfo.h"
#include "host/assets/runtime/RuntimeResourceStore.h"
#include "host/ui/skeletal/SkeletonAssets.h"
#include "host/ui/skeletal/SpineGraph.h"
#include "platform/engine/core/LogType.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/system/Preferences.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Framework {

/// A packed game with the test skeleton as "Art/Hero/hero.skel", templates that carry it
/// ("Hero.template"), carry nothing ("Empty.template") or a broken skeleton
/// ("Broken.template"), a template of a directional sprite ("Troop.template"), and the asset
/// manager over it.
class UiGameTest : public Toolkit::ToolkitTest {
protected:
    void SetUp() override {
        Toolkit::ToolkitTest::SetUp();
        mTemp.emplace("qv-spine-");
        mRoot = mTemp->Path();
        auto atlas = ::Skeleton::TestTextures().at("atlas");
        const auto png = atlas->EncodeToPNG();
        Put("bundles/art/Art/Hero/atlas.png", std::string(png.begin(), png.end()));
        Put("bundles/art/Art/Hero/hero.skel", ::Skeleton::TestSkeletonJson());
        // Well-formed JSON with an empty bone list, so it packs like the others and fails only
        // when the skeleton is read.
        Put("bundles/art/Art/Broken/broken.skel", R"({"skeleton": 1, "bones": []})");
        Put("bundles/ui/Hero.template", Template("Art/Hero/hero.skel"));
        Put("bundles/ui/Broken.template", Template("Art/Broken/broken.skel"));
        Put("bundles/ui/Empty.template", R"({"root": {"name": "Empty"}})");
        Put("bundles/ui/Troop.template",
            R"({"root": {"name": "Troop", "components": [{"type": "Quorvalin.Framework.SpriteAsset.SpriteAnim"}]}})");
        Put("bundles/scripts/Game/Game.js", "1");
        // A failed assertion returns from SetUp at once and leaves mFacade null, which is why
        // TearDown tests it.
        ASSERT_TRUE(Pack::Pack({(mRoot / "content").string(), (mRoot / "pkg").string(), "1.0.0", "", false, ""}).ok);
        AssetManager::Native::Init((mRoot / "pkg").string());
        // Stored preferences can outlive one test's folder, so an old version entry is dropped
        // before the manager is created.
        Engine::Preferences::DeleteKey(AssetMgr::VERSION_AFTER_HOTFIX_KEY);
        AssetMgr::CreateInstance("AssetMgr");
        mFacade = AssetMgr::Instance();
        // The roots must be in place before Init. Both end in a slash, unlike the path given to
        // Native::Init.
        mFacade->ResShippedRoot = (mRoot / "pkg").string() + "/";
        mFacade->ResShippedRootRelStream = "";
        mFacade->ResHotfixRoot = (mRoot / "data" / "res").string() + "/";
        mFacade->Init();
    }
    void TearDown() override {
        Gui::SkeletonAssets::Clear();
        if (mFacade) mFacade->ResetSync();
        Toolkit::ToolkitTest::TearDown();
        mTemp.reset();
    }
    // The key is pasted in unescaped, so it must hold no quotes or backslashes. The skeleton sits
    // on the child "body", not on the root.
    static std::string Template(const std::string& aSkeleton) {
        return R"({"root": {"name": "Hero", "children": [{"name": "body", "components": [
            {"type": "Skeleton.SkeletonAnimation", "fields": {"mDataName": ")" +
               aSkeleton + R"("}}]}]}})";
    }
    void Put(const std::string& aRel, const std::string& aText) {
        std::filesystem::path path = mRoot / "content" / aRel;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << aText;
    }
    // Tests the condition before stepping, so one that already holds costs no frame. The limit is
    // ten seconds of real time, and the last test counts work finished by the final frame.
    template <class F>
    bool FramesUntil(F aDone) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (aDone()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return aDone();
    }
    int SkeletonsAlive() const {
        int count = 0;
        for (auto* renderer : Engine::Renderer::AllLive())
            count += dynamic_cast<::Skeleton::SkeletonAnimation*>(renderer) != nullptr;
        return count;
    }
    // Zero means either an unknown key or an asset with no references; the two can't be told apart
    // here.
    int Count(const std::string& aKey) {
        std::shared_ptr<AssetManager::RuntimeAssetInfo> info;
        return mFacade->RuntimeResStore()->TryGetRuntimeAsset(aKey, info) ? info->RefCount() : 0;
    }
    // Counts messages, not occurrences: a message holding the text twice adds one.
    int LoggedContaining(Engine::LogType aType, const std::string& aText) const {
        int n = 0;
        for (const auto& m : Logged(aType)) n += m.text.find(aText) != std::string::npos;
        return n;
    }
    std::shared_ptr<Gui::SpineGraph> Graph() {
        auto graph = std::make_shared<Gui::SpineGraph>();
        Toolkit::Stage::Instance().Root()->AddChild(graph);
        return graph;
    }

    std::filesystem::path mRoot;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mRoot
    std::shared_ptr<AssetMgr> mFacade;
};

}  // namespace Quorvalin::Framework
