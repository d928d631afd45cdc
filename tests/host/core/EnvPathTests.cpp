/*
 * Checks how asset paths are built and rewritten as plain strings: joining parts, adding prefixes
 * and suffixes, and mapping between the ArtWork and Bundled trees. The expectations compare text,
 * and no test here creates a file or folder. Joined drives the static builder, while the other
 * tests use EnvPathString values and the EnvPath and EnvPathEditor helpers that return them.
 */
#include <gtest/gtest.h>

#include "host/core/EnvPath.h"
#include "host/core/EnvPathEditor.h"
#include "host/core/EnvPathString.h"

namespace Quorvalin::Framework::Enviornment {
namespace {

// Runs one join from BeginCombine to EndCombine. The builder is reached through static calls, so
// its parts carry over from call to call until EndCombine.
std::string Joined(std::initializer_list<std::string> aParts) {
    EnvPathString::BeginCombine();
    for (const auto& part : aParts) EnvPathString::Append(part);
    return EnvPathString::EndCombine();
}

TEST(EnvPathString, JoinsWithExactlyOneSlash) {
    struct Case {
        // The list does not own its strings. Their array lives as long as the case array
        // initialised below, so do not keep a copy of a Case beyond it.
        std::initializer_list<std::string> parts;
        std::string joined;
    };
    // A part that starts with a dot is attached without a slash, and empty or blank parts are
    // skipped. An empty first part therefore leaves "/root" as it is.
    const Case cases[] = {
        {{"Assets", "Art/ArtWork", "x"}, "Assets/Art/ArtWork/x"},
        {{"conf", "/misc/Manifest_DB.csv"}, "conf/misc/Manifest_DB.csv"},
        {{"a/", "/b"}, "a/b"},
        {{"a/", "b"}, "a/b"},
        {{"a", ".json"}, "a.json"},
        {{"a", " ", "", "b"}, "a/b"},
        {{"", "/root"}, "/root"},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(c.parts), c.joined);
    EXPECT_EQ(Joined({}), "") << "EndCombine empties the builder";
}

TEST(EnvPathString, SuffixPrefixAndReplace) {
    // Suffixed, Prefix and FromAssets return new values: each expectation starts from "ui/a.png"
    // again.
    EnvPathString path("ui/a.png");
    EXPECT_EQ(path.Suffixed().ToString(), "ui/a.png");
    EXPECT_EQ(path.Suffixed("b", ".meta").ToString(), "ui/a.png/b.meta");
    EXPECT_EQ(path.Prefix("Assets", "Art").ToString(), "Assets/Art/ui/a.png");
    EXPECT_EQ(path.FromAssets().ToString(), "Assets/ui/a.png");
    EXPECT_EQ(EnvPathString().Prefix().ToString(), "");
    EXPECT_EQ(EnvPathString().Length(), 0);
    EnvPathString twice("a/x/a");
    EXPECT_EQ(twice.Replace("a", "bb").ToString(), "bb/x/bb");
    EXPECT_EQ(twice.ToString(), "bb/x/bb") << "Replace changes the value itself";
}

TEST(EnvPath, ArtTreesAndRelativePaths) {
    EXPECT_EQ(EnvPath::ArtWorkPath("a", "b").ToString(), "Assets/Art/ArtWork/a/b");
    EXPECT_EQ(EnvPath::BundledPath("ui").ToString(), "Assets/Art/Bundled/ui");
    EXPECT_EQ(EnvPath::AvatarPath(), "Assets/Art/ArtWork/Avatar");
    // The name is used for both the folder and the file in it.
    EXPECT_EQ(EnvPath::AvatarPath("hero"), "Assets/Art/ArtWork/Avatar/hero/hero" + EnvPath::TemplateExtension);
    // Backslashes do not hide the tree name here, unlike in the last expectation of this test.
    EXPECT_EQ(EnvPath::ArtWorkToBundled("Assets\\Art\\ArtWork\\x.png").ToString(), "Assets/Art/Bundled/x.png");
    EXPECT_EQ(EnvPath::BundledToArtWork("Assets/Art/Bundled/x.png").ToString(), "Assets/Art/ArtWork/x.png");
    EXPECT_EQ(EnvPath::GetArtWorkOrBundledRelativePath("Assets/Art/Bundled/ui/a.png").ToString(), "ui/a.png");
    EXPECT_EQ(EnvPath::GetArtWorkOrBundledRelativePath("Assets/Art/ArtWork/ui/a.png").ToString(), "ui/a.png");
    // The tree names are looked for before the separators are fixed.
    EXPECT_EQ(EnvPath::GetArtWorkOrBundledRelativePath("Assets\\Art\\Bundled\\ui\\a.png").ToString(),
              "Assets/Art/Bundled/ui/a.png");
}

TEST(EnvPathEditor, ResourcePathsAndTheProjectFolder) {
    EXPECT_EQ(EnvPathEditor::GetResourceFullPath("ui/a.png", false).ToString(), "Assets/Art/Bundled/ui/a.png");
    EXPECT_EQ(EnvPathEditor::GetResourceFullPath("ui/a.png", true).ToString(), "Assets/Art/ArtWork/ui/a.png");
    EXPECT_EQ(EnvPathEditor::GetResourceFullPath("Assets/x", true).ToString(), "Assets/x");
    EXPECT_EQ(EnvPathEditor::GetResourceFullPath("", true).ToString(), "");
    EnvPathEditor::ConfDir = EnvPathString("conf");
    EnvPathEditor::Scenes = EnvPathString("Scenes");
    // Expected values build on whatever ProjectData returns, so the test pins down just the part
    // below it.
    std::string project = EnvPathEditor::ProjectData();
    EXPECT_EQ(EnvPathEditor::ManifestDBPath().ToString(), project + "/conf/misc/Manifest_DB.csv");
    EXPECT_EQ(EnvPathEditor::DBFromExcelPath().ToString(), project + "/conf/sqlite/dbFromExcel");
    EXPECT_EQ(EnvPathEditor::ScenePath("map", "w1").ToString(),
              "Assets/Art/ArtWork/Scenes/map/w1/w1" + EnvPathEditor::SceneExtension);
    // These static fields outlast the test and would otherwise change the paths later tests get.
    EnvPathEditor::ConfDir = {};
    EnvPathEditor::Scenes = {};
}

}  // namespace
}  // namespace Quorvalin::Framework::Enviornment
