/*
 * Feeds small asset lists as text to the parser and checks the lookups, the written form, merging
 * and the reasons for refusal. Init takes the text and checks the version line, Load parses the
 * rest, and queries work only after that; a merge needs UpdateRuntimeData before its paths can be
 * found. Failures are reported through the log as well as the result, so a CapturedLog has to
 * exist before the call it watches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "AssetLog.h"
#include "host/assets/list/AssetList.h"

namespace Quorvalin::AssetManager::ResourceProvider {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. The list comes back
// even when loading failed, and aExpectLoad says which result is right.
std::shared_ptr<AssetList> Loaded(const std::string& aText, bool aExpectLoad = true) {
    auto list = std::make_shared<AssetList>();
    EXPECT_TRUE(list->Init(aText));
    EXPECT_EQ(list->Load(), aExpectLoad) << aText;
    return list;
}

std::vector<std::string> Deps(AssetList& aList, const std::string& aBundle) {
    std::vector<std::string> deps;
    aList.GetDependentBundlesOfBundle(aBundle, deps);
    return deps;
}

TEST(AssetListTest, BundleEntriesDependenciesAndPaths) {
    CapturedLog log;
    // Dependencies are positions in the list, counted from 0. For b.2.bundle "0,,2 ,1" gives a
    // (0), skips the empty item, gives c (2) despite the space, and drops 1, which is b itself,
    // with a warning. The first line under a bundle with several paths is their root, so y.png
    // becomes ui/main/y.png and the blank line between is skipped.
    auto list = Loaded(
        "1.2.3\r\n"
        ";Bundle\n"
        "+a.1.bundle 10 1,\n"  // trailing comma
        "ui/main\n"
        "x.png\n"
        "\n"
        "y.png\n"
        "+b.2.bundle 4096_1800 0,,2 ,1\n"  // empty item, self index 1 dropped
        "ui/solo.png\n"
        "+c.3.bundle 0_77\n"
        "+d.4.bundle 5\n"  // no path lines, directly before a section
        ";sqlite\n"
        "cfg.9f.db 300\r\n"
        "#notes\n"
        "  keep  \n"
        "\n");
    ASSERT_TRUE(list);
    auto& bundles = list->BundleFileMapRef();
    ASSERT_EQ(bundles.size(), 4u);
    EXPECT_EQ(bundles.at("a.1.bundle").size, 10);
    // The hash is the part of the name between the dots.
    EXPECT_EQ(bundles.at("a.1.bundle").hash, "1");
    // "4096_1800" is size and csize. When the first number is 0, as in "0_77" below, the second
    // becomes the size and csize stays 0.
    EXPECT_EQ(bundles.at("b.2.bundle").size, 4096);
    EXPECT_EQ(bundles.at("b.2.bundle").csize, 1800);
    EXPECT_EQ(bundles.at("c.3.bundle").size, 77);
    EXPECT_EQ(bundles.at("c.3.bundle").csize, 0);
    EXPECT_THAT(Deps(*list, "a.1.bundle"), ElementsAre("b.2.bundle"));
    EXPECT_THAT(Deps(*list, "b.2.bundle"), ElementsAre("a.1.bundle", "c.3.bundle"));
    EXPECT_TRUE(log.Has("warn b.2.bundle dependent self"));

    std::string bundle;
    EXPECT_TRUE(list->GetBundleOfAsset("ui/main/y.png", bundle));
    EXPECT_EQ(bundle, "a.1.bundle");
    EXPECT_TRUE(list->GetBundleOfAsset("ui/solo.png", bundle));
    EXPECT_EQ(bundle, "b.2.bundle");
    // A single path line is a full path and not a root, so the root stays empty.
    EXPECT_TRUE(bundles.at("b.2.bundle").AssetPathRoot.empty());
    EXPECT_THAT(bundles.at("d.4.bundle").AssetSubPathArr, IsEmpty());

    std::string file;
    // Files are looked up by the name without its hash: cfg.9f.db answers to cfg.db and not to its
    // own full name. A miss also empties the output string, which still held the earlier result.
    EXPECT_TRUE(list->GetResFileByName("sqlite", "cfg.db", file));
    EXPECT_EQ(file, "cfg.9f.db");
    EXPECT_FALSE(list->GetResFileByName("sqlite", "cfg.9f.db", file));
    EXPECT_EQ(file, "");
    // Spaces around an entry are cut, but a blank line in an extra section stays as an empty
    // entry.
    EXPECT_THAT(list->ExtraInfo().at("notes"), ElementsAre("keep", ""));
}

TEST(AssetListTest, EveryPathFindsItsBundleWhateverTheOrderOfBundlesRootsAndPaths) {
    // Bundle names in another order than their roots, a root that begins another, paths out of
    // order, and bundles of full paths between them.
    auto list = Loaded(
        "1.0.0\n;Bundle\n"
        "+a.1.bundle 1\nart/set10\nz.prefab\nb.prefab\n"
        "+b.2.bundle 1\nart/set1\nunit/m.prefab\na.prefab\n"
        "+c.3.bundle 1\nart/set1/unit/n.prefab\n"
        "+d.4.bundle 1\n\nart/set2/q.prefab\nart/set0/q.prefab\n");
    // art/set1 is a textual prefix of art/set10, and art/set1/unit/n.prefab lies under b's root
    // yet belongs to c, so a lookup that stopped at the first fitting root would answer wrongly.
    // The blank line under d.4.bundle stands for an empty root.
    const std::pair<const char*, const char*> paths[] = {
        {"art/set10/z.prefab", "a.1.bundle"},     {"art/set10/b.prefab", "a.1.bundle"},
        {"art/set1/unit/m.prefab", "b.2.bundle"}, {"art/set1/a.prefab", "b.2.bundle"},
        {"art/set1/unit/n.prefab", "c.3.bundle"}, {"art/set2/q.prefab", "d.4.bundle"},
        {"art/set0/q.prefab", "d.4.bundle"},
    };
    for (const auto& [path, bundle] : paths) {
        std::string found;
        EXPECT_TRUE(list->GetBundleOfAsset(path, found)) << path;
        EXPECT_EQ(found, bundle) << path;
    }
    std::string found;
    // A root by itself is no asset, and in the next line a path under set1 must not be found under
    // set10.
    EXPECT_FALSE(list->GetBundleOfAsset("art/set1", found));
    EXPECT_FALSE(list->IsAssetExist("art/set10/unit/m.prefab"));

    // One path listed by two bundles through different roots: the later bundle by name holds it,
    // whichever root sorts first.
    for (const char* text : {"1.0.0\n;Bundle\n+b.2.bundle 1\nx\ny/z.prefab\n+a.1.bundle 1\nx/y\nz.prefab\n",
                             "1.0.0\n;Bundle\n+a.1.bundle 1\nx\ny/z.prefab\n+b.2.bundle 1\nx/y\nz.prefab\n"}) {
        // x with y/z.prefab and x/y with z.prefab join to the same path. The two texts swap which
        // bundle has the shorter root, and b.2.bundle wins both times.
        auto twice = Loaded(text);
        EXPECT_TRUE(twice->GetBundleOfAsset("x/y/z.prefab", found));
        EXPECT_EQ(found, "b.2.bundle") << text;
    }
}

TEST(AssetListTest, AnExtraSectionRightAfterABundleIsMorePathsOfIt) {
    // After a bundle's paths a line starting with # is one more path, so the lists here that want
    // an extra section put a ; section before it.
    auto list = Loaded("1.0.0\n;Bundle\n+a.1.b 1\nroot\nx\n#extra\ny\n");
    EXPECT_TRUE(list->IsAssetExist("root/#extra"));
    EXPECT_TRUE(list->IsAssetExist("root/y"));
    EXPECT_TRUE(list->ExtraInfo().empty());
}

TEST(AssetListTest, SerializeSortsAndReadsBackToTheSameMaps) {
    auto list = Loaded(
        "2.0.1\n;Bundle\n"
        "+zeta.ff.bundle 9 1\nz.js\n"
        "+alpha.aa.bundle 8\n\nA/a.js\nA/b.js\n"
        ";misc\nb.2.txt 3\na.1.txt 5000000000_4\n"
        "#list\nb\na\n");
    std::string text = list->Serialize();
    // Sorting moves alpha from position 1 to 0, so zeta's dependency is rewritten from 1 to 0 and
    // still means alpha. Two full paths need the blank root line, while zeta's single path does
    // without it.
    EXPECT_EQ(text,
              "2.0.1\n;Bundle\n"
              "+alpha.aa.bundle 8\n\nA/a.js\nA/b.js\n"
              "+zeta.ff.bundle 9 0\nz.js\n"
              ";misc\na.1.txt 5000000000_4\nb.2.txt 3\n"
              "#list\na\nb\n");
    auto again = Loaded(text);
    // Text that is already sorted has to come back unchanged.
    EXPECT_EQ(again->Serialize(), text);
    EXPECT_THAT(Deps(*again, "zeta.ff.bundle"), ElementsAre("alpha.aa.bundle"));
    EXPECT_TRUE(again->IsAssetExist("A/b.js"));
    // Sizes do not wrap at 32 bits.
    EXPECT_EQ(again->ResFileMapRef().at("misc").at("a.1.txt").size, 5000000000);
}

TEST(AssetListTest, NamesThatLeadOutsideTheirRootAreRefused) {
    // The rule covers bundle names, section names and file names alike: parent steps, a leading
    // slash, a backslash and a bare "..". Init accepts these texts, since their version is valid;
    // it is Load that refuses them.
    for (std::string text : {"1.0.0\n;Bundle\n+../x.1.bundle 1\n", "1.0.0\n;Bundle\n+/etc/x.1.bundle 1\n",
                             "1.0.0\n;Bundle\n;..\na.1.b 1\n", "1.0.0\n;Bundle\n;misc\n../../a.1.b 1\n",
                             "1.0.0\n;Bundle\n;misc\nsub\\a.1.b 1\n", "1.0.0\n;Bundle\n+.. 1\n"}) {
        CapturedLog log;
        auto list = Loaded(text, false);
        EXPECT_TRUE(log.Has("fatal parse asset list failed. version:1.0.0")) << text;
    }
}

TEST(AssetListTest, BrokenListsFailWithTheirReason) {
    struct Case {
        std::string text;
        std::string line;
    } cases[] = {
        {"1.0.0\nno section", "fatal expect ;"},
        {"1.0.0\n;Bundle", "fatal expect Bundle"},
        {"1.0.0\n;Bundle\n+nospace\n", "fatal expect space"},
        {"1.0.0\n;Bundle\n+a.1.b 1\nroot", "fatal expect LF"},
        {"1.0.0\n;Bundle\n+a.1.b 1 7\n", "fatal invalid deps for bundle:a.1.b dep:7"},
        {"1.0.0\n;Bundle\n;misc", "fatal expect LF"},
        {"1.0.0\n;Bundle\n+a.1.b 1 x\n", "fatal unexpect char:x at 23"},
    };
    for (auto& c : cases) {
        CapturedLog log;
        auto list = std::make_shared<AssetList>();
        ASSERT_TRUE(list->Init(c.text));
        bool loaded = list->Load();
        EXPECT_TRUE(log.Has(c.line)) << c.text;
        // The stray character is the one case that is logged as fatal while Load still returns
        // true; the other rows make it fail.
        EXPECT_EQ(loaded, c.line.find("unexpect") != std::string::npos) << c.text;
    }
    CapturedLog log;
    AssetList bad;
    // A version of two parts is turned down by Init, before any parsing, and so is an empty text.
    EXPECT_FALSE(bad.Init("1.0\n;Bundle\n"));
    EXPECT_TRUE(log.Has("warn invalid version:1.0"));
    EXPECT_FALSE(bad.Init(""));
}

TEST(AssetListTest, QueriesBeforeLoadAndAMergeThatCollides) {
    CapturedLog log;
    AssetList only;
    ASSERT_TRUE(only.Init("1.0.0\n;Bundle\n"));
    std::string out;
    EXPECT_FALSE(only.IsAssetExist("a"));
    EXPECT_FALSE(only.GetResFileByName("misc", "a", out));
    EXPECT_TRUE(log.Has("fatal assetlist not load"));

    auto mine = Loaded("1.0.0\n;Bundle\n+a.1.b 1\nx\n;misc\nm.1.txt 1\n#e\np\n");
    auto other = Loaded("1.0.1\n;Bundle\n+b.2.b 1\ny\n;misc\nm.1.txt 2\n");
    std::string before = mine->Serialize();
    EXPECT_FALSE(mine->MergeAssetList(*other));
    EXPECT_TRUE(log.Has("fatal already has resFile:m.1.txt"));
    // The bundles did not clash, only m.1.txt did, and still nothing of the other list may have
    // been taken over: b.2.b must not appear.
    EXPECT_EQ(mine->Serialize(), before);

    auto third = Loaded("1.0.2\n;Bundle\n+c.3.b 1\nz\n;misc\nn.2.txt 1\n#e\np\nq\n");
    // Merging changes the maps but not the index used for path lookups, which UpdateRuntimeData
    // builds anew. The entry p, present in both lists, is kept once.
    EXPECT_TRUE(mine->MergeAssetList(*third));
    EXPECT_FALSE(mine->IsAssetExist("z"));  // not before the rebuild
    EXPECT_TRUE(mine->UpdateRuntimeData());
    EXPECT_TRUE(mine->IsAssetExist("z"));
    EXPECT_THAT(mine->ExtraInfo().at("e"), ElementsAre("p", "q"));
}

TEST(AssetListTest, HashInFileNames) {
    EXPECT_EQ(AssetListParser::ParseHashInFileName("ui_main.3f2a9c.bundle"), "3f2a9c");
    EXPECT_EQ(AssetListParser::RemoveHashInFileName("AppSetting.3f2a9c.ini"), "AppSetting.ini");
    // Without a hash part both functions return an empty string; RemoveHashInFileName does not
    // hand back the name it was given.
    EXPECT_EQ(AssetListParser::ParseHashInFileName("plain.txt"), "");
    EXPECT_EQ(AssetListParser::RemoveHashInFileName("plain.txt"), "");
}

}  // namespace
}  // namespace Quorvalin::AssetManager::ResourceProvider
