/*
 * Packs small content trees in a temporary folder and reads the results back through the asset
 * list and bundle classes that the program itself uses. Put writes content files, Run packs them
 * into a named output folder, and List, Tree and Deciphered open what came out. Game supplies
 * content whose files name each other, so that its bundles depend on one another. On this basis
 * the tests check dependencies, repeatable output, enciphering, compression, hotfixes and error
 * messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>
#include <optional>

#include <filesystem>
#include <fstream>
#include <random>

#include "Packer.h"
#include "TempFolder.h"
#include "host/assets/list/AssetList.h"
#include "host/assets/provider/BundleFileStream.h"
#include "platform/engine/bundle/AssetBundle.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::Pack {
namespace {

namespace fs = std::filesystem;
using AssetManager::ResourceProvider::AssetList;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The content folder and the output folders lie side by side under mRoot, so a run does not pick
// up the output of an earlier one as content.
class PackTest : public testing::Test {
protected:
    void SetUp() override {
        mTemp.emplace("qv-pack-");
        mRoot = mTemp->Path();
    }
    void TearDown() override { mTemp.reset(); }

    // Missing folders are made on the way. Writing to a path that exists replaces its text, which
    // is how the hotfix test changes a script.
    void Put(const std::string& aRel, const std::string& aText) {
        fs::path path = mRoot / "content" / aRel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << aText;
    }
    // An empty base is passed on as empty, because joining it to mRoot would name the root folder
    // as the base. The false leaves scripts without a cipher of their own.
    PackResult Run(const std::string& aOut, const std::string& aBase = "", const std::string& aVersion = "1.0.0") {
        return Pack({(mRoot / "content").string(), (mRoot / aOut).string(), aVersion,
                     aBase.empty() ? "" : (mRoot / aBase).string(), false, ""});
    }
    std::shared_ptr<AssetList> List(const std::string& aOut) {
        std::ifstream in(mRoot / aOut / "AssetList.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        auto list = std::make_shared<AssetList>();
        // This has to be EXPECT, since a fatal ASSERT can only be used in a function that returns
        // void. If the list does not load, its text is printed and the object is returned all the
        // same.
        EXPECT_TRUE(list->Init(text) && list->Load()) << text;
        return list;
    }
    // The map is ordered by relative path, so two outputs compare by names and bytes, whatever
    // order the folder is walked in.
    std::map<std::string, std::string> Tree(const std::string& aOut) {
        std::map<std::string, std::string> tree;
        for (auto& entry : fs::recursive_directory_iterator(mRoot / aOut))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                tree[fs::relative(entry.path(), mRoot / aOut).generic_string()] =
                    std::string((std::istreambuf_iterator<char>(in)), {});
            }
        return tree;
    }
    // Returns null if the file cannot be opened, so callers check the bundle before they load from
    // it.
    static std::shared_ptr<Engine::AssetBundle> Deciphered(const std::string& aPath) {
        auto stream = std::make_shared<AssetManager::BundleFileStream>();
        if (!stream->OpenFile(aPath, true, false, false)) return nullptr;
        return Engine::AssetBundle::LoadFromStream(stream, aPath);
    }
    // The scene names panel.template, which names the atlas icons.atlas, while hud.template and
    // the scripts name nothing. This makes four bundles, scripts, art, ui and scenes, and one
    // resource file outside them.
    void Game() {
        Put("bundles/scripts/Game/Game.js", "export default {}");
        Put("bundles/scripts/Game/Util.js", "util");
        Put("bundles/art/icons.atlas/sword.png", "S");
        Put("bundles/ui/panel.template",
            R"({"root":{"components":[{"type":"X","fields":{"icon":"icons.atlas[sword]"}}]}})");
        Put("bundles/ui/hud.template", R"({"root":{"name":"hud"}})");
        Put("bundles/scenes/Main.scene", R"({"objects":[{"name":"u","note":"panel.template"}]})");
        Put("res/app_config/AppSetting.ini", "[StartConf]\n");
    }
    fs::path mRoot;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mRoot
};

TEST_F(PackTest, APackageListsBundlesWithTheirDependenciesAndTheSameContentPacksToTheSameBytes) {
    Game();
    ASSERT_TRUE(Run("one").ok);
    auto first = Tree("one");
    // Other file times, same content.
    for (auto& entry : fs::recursive_directory_iterator(mRoot / "content"))
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(30));
    // Packs to another folder with file times 30 hours back, so neither the output's name nor the
    // times may find their way into the bytes.
    ASSERT_TRUE(Run("two").ok);
    EXPECT_EQ(Tree("two"), first);

    auto list = List("one");
    EXPECT_EQ(list->Version(), "1.0.0");
    std::string scripts, ui, art, scenes, file;
    ASSERT_TRUE(list->GetBundleOfAsset("Game/Game.js", scripts));
    ASSERT_TRUE(list->GetBundleOfAsset("panel.template", ui));
    ASSERT_TRUE(list->GetBundleOfAsset("icons.atlas", art));
    ASSERT_TRUE(list->GetBundleOfAsset("Main.scene", scenes));
    std::vector<std::string> deps;
    // The same vector is used for all three calls. That it is empty for the scripts at the end
    // shows that a call replaces what was in it.
    list->GetDependentBundlesOfBundle(ui, deps);
    EXPECT_THAT(deps, ElementsAre(art));
    // The scene names a template of ui, which names art: both are listed.
    list->GetDependentBundlesOfBundle(scenes, deps);
    EXPECT_THAT(deps, UnorderedElementsAre(art, ui));
    list->GetDependentBundlesOfBundle(scripts, deps);
    EXPECT_TRUE(deps.empty());
    // The call gives the name the file is stored under, and that name, not the one asked for,
    // leads to it in the output.
    ASSERT_TRUE(list->GetResFileByName("app_config", "AppSetting.ini", file));
    EXPECT_EQ(first.at("app_config/" + file), "[StartConf]\n");
    // The listed size is that of the bundle as it lies on disk, after enciphering.
    EXPECT_EQ(list->BundleFileMapRef().at(scripts).size, static_cast<int64_t>(first.at("Bundle/" + scripts).size()));

    // The bundle is enciphered whole: not a zip as written, a zip through the deciphering file system.
    const std::string bundlePath = (mRoot / "one" / "Bundle" / scripts).string();
    EXPECT_FALSE(Engine::AssetBundle::LoadFromFile(bundlePath));
    auto bundle = Deciphered(bundlePath);
    ASSERT_TRUE(bundle);
    auto game = std::dynamic_pointer_cast<Engine::TextAsset>(bundle->LoadAsset("Game.js"));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Text(), "export default {}");
}

TEST_F(PackTest, EncipheredScriptsDecipherToTheirTextAndOtherAssetsStayPlain) {
    Game();
    // This is what Run does, except that the true switches on the cipher for scripts.
    PackOptions options{(mRoot / "content").string(), (mRoot / "out").string(), "1.0.0", "", true, ""};
    ASSERT_TRUE(Pack(options).ok);
    auto list = List("out");
    std::string scripts, ui;
    ASSERT_TRUE(list->GetBundleOfAsset("Game/Game.js", scripts));
    ASSERT_TRUE(list->GetBundleOfAsset("hud.template", ui));
    auto bundle = Deciphered((mRoot / "out" / "Bundle" / scripts).string());
    ASSERT_TRUE(bundle);
    auto game = std::dynamic_pointer_cast<Engine::TextAsset>(bundle->LoadAsset("Game.js"));
    ASSERT_TRUE(game);
    auto bytes = game->Bytes();
    // Deciphered has already removed the cipher of the bundle as a whole, so what is left here is
    // the script's own.
    ASSERT_NE(game->Text(), "export default {}");
    // Decodes in place and returns the length of the plain text. Only that many bytes of the
    // buffer are compared, as the rest is not part of the text.
    int32_t length = Encrypt_DecodingNoCopy(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + length), "export default {}");
    auto hud = std::dynamic_pointer_cast<Engine::TextAsset>(
        Deciphered((mRoot / "out" / "Bundle" / ui).string())->LoadAsset("hud.template"));
    ASSERT_TRUE(hud);
    // A template in the same output can be read without a second step, because only scripts get
    // the inner cipher.
    EXPECT_EQ(hud->Text(), R"({"root":{"name":"hud"}})");
}

// The compression of each entry of an enciphered bundle, by entry name.
std::map<std::string, int> Methods(const fs::path& aBundle) {
    const int32_t file = OpenLocalFile(aBundle.c_str(), 0, 1, 0, 0);
    // The file is read whole through the native file calls, which give back deciphered bytes, so
    // that libzip gets an ordinary archive.
    std::string bytes(static_cast<size_t>(FileSizeLocalFile(file)), '\0');
    ReadLocalFile(file, reinterpret_cast<uint8_t*>(bytes.data()), 0, static_cast<int32_t>(bytes.size()));
    CloseLocalFile(file);
    std::map<std::string, int> methods;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 after the size tells libzip not to free the buffer. The bytes stay with the string,
    // which therefore has to live until the archive is closed.
    zip_t* zip =
        zip_open_from_source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error), ZIP_RDONLY, &error);
    // Bytes that are no archive give an empty map, which the caller's comparison then reports.
    if (!zip) return methods;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0) methods[st.name] = st.comp_method;
    }
    // Closes the archive without writing anything back, which is enough after reading.
    zip_discard(zip);
    return methods;
}

TEST_F(PackTest, EntriesThatDeflatingDoesNotShrinkAreStoredAndBothKindsLoad) {
    std::string noise(256 << 10, '\0');
    // The fixed seed gives the same noise on each run, so the result does not depend on chance.
    std::mt19937 random(5);
    for (auto& c : noise) c = static_cast<char>(random());
    const std::string text(64 << 10, 'a');
    Put("bundles/art/noise.bytes", noise);
    Put("bundles/art/text.txt", text);
    // A deflate stream of a single byte is longer than that byte, so even this tiny file has to be
    // stored.
    Put("bundles/art/one.txt", "1");
    ASSERT_TRUE(Run("out").ok);
    std::string art;
    ASSERT_TRUE(List("out")->GetBundleOfAsset("noise.bytes", art));
    const fs::path path = mRoot / "out" / "Bundle" / art;
    EXPECT_EQ(Methods(path),
              (std::map<std::string, int>{
                  {"noise.bytes", ZIP_CM_STORE}, {"one.txt", ZIP_CM_STORE}, {"text.txt", ZIP_CM_DEFLATE}}));
    // 65536 / 100 leaves 655 bytes above the noise for the deflated text, the one-byte file and
    // the archive's own records. The noise must therefore hardly grow and the text must shrink to
    // almost nothing.
    EXPECT_LT(fs::file_size(path), noise.size() + text.size() / 100);
    auto bundle = Deciphered(path.string());
    ASSERT_TRUE(bundle);
    for (auto& [name, bytes] : {std::pair{"noise.bytes", noise}, {"text.txt", text}, {"one.txt", std::string("1")}}) {
        auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(bundle->LoadAsset(name));
        ASSERT_TRUE(asset) << name;
        EXPECT_EQ(asset->Text(), bytes) << name;
    }
}

TEST_F(PackTest, AHotfixHoldsTheWholeListAndOnlyTheFilesThatDiffer) {
    Game();
    ASSERT_TRUE(Run("base").ok);
    // Replaces one script, so that of the four bundles only the scripts bundle differs from the
    // base.
    Put("bundles/scripts/Game/Game.js", "export default { v: 2 }");
    auto result = Run("fix", "base", "1.0.1");
    ASSERT_TRUE(result.ok);
    auto list = List("fix");
    std::string scripts;
    ASSERT_TRUE(list->GetBundleOfAsset("Game/Game.js", scripts));
    EXPECT_THAT(result.written, ElementsAre("Bundle/" + scripts, "AssetList.txt"));
    // The list names all four bundles although only one was written; the other three are found in
    // the base.
    EXPECT_EQ(list->BundleFileMapRef().size(), 4u);
    // The changed bundle has a name that the base list does not know, so a bundle's name changes
    // with its content.
    EXPECT_EQ(List("base")->BundleFileMapRef().count(scripts), 0u);
}

TEST_F(PackTest, ErrorsNameTheFile) {
    struct Case {
        std::string file, text, error;
    } cases[] = {
        {"bundles/ui/bad.template", "{ nope", "bundles/ui/bad.template: not valid JSON"},
        {"res/misc/LICENSE", "x", "res/misc/LICENSE: a resource file needs an extension"},
        {"bundles/ui/b/hud.template", "{}",
         "bundles/ui/hud.template: shares its file name with bundles/ui/b/hud.template"},
        {"bundles/other/panel.template", "{}", "bundles/ui/panel.template: the asset key is also in bundles/other"},
    };
    for (auto& c : cases) {
        // Removes the content and output of the case before, together with the root folder itself;
        // Put makes the folders again.
        fs::remove_all(mRoot);
        Game();
        Put(c.file, c.text);
        auto result = Run("out");
        EXPECT_FALSE(result.ok);
        // The expected text may be part of any one of the errors, so a case may report others
        // besides it.
        EXPECT_THAT(result.errors, testing::Contains(HasSubstr(c.error))) << c.file;
        // A failed run leaves no list behind that could pass for a finished package.
        EXPECT_FALSE(fs::exists(mRoot / "out" / "AssetList.txt"));
    }
    // The content of the last case is still in place with its clash, yet the version is the only
    // error. It is checked first, and with two parts where the other runs give three it stops the
    // run.
    EXPECT_THAT(Run("out", "", "1.0").errors, ElementsAre(HasSubstr("--version 1.0")));
}

}  // namespace
}  // namespace Quorvalin::Pack
