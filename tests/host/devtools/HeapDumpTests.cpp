#include <gtest/gtest.h>
#include <sys/resource.h>
#include <optional>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "host/devtools/fixture/HeapShapes.h"
#include "host/devtools/heapdump/HeapDump.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Tools {
namespace {

using HeapFixture::HeapRoots;
using HeapFixture::Node;
using HeapFixture::OneInt;
using HeapFixture::Texts;

class HeapDumpTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mTemp.emplace("heap-dump-");
        dir = mTemp->Path();
    }
    void TearDown() override {
        HeapRoots::sOne.reset();
        HeapRoots::sAgain.reset();
        HeapRoots::sTexts.reset();
        if (HeapRoots::sChain) HeapRoots::sChain->next.reset();
        HeapRoots::sChain.reset();
        mTemp.reset();
        EngineTest::TearDown();
    }
    /// The report's lines, after writing it.
    std::vector<std::string> Dump() {
        HeapDump::Create(dir.string(), true);
        std::ifstream file(HeapDump::LastReportPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        std::filesystem::remove(HeapDump::LastReportPath());
        return lines;
    }
    static std::vector<std::string> Between(const std::vector<std::string>& aLines, const std::string& aFrom,
                                            const std::string& aTo) {
        std::vector<std::string> out;
        bool in = false;
        for (const auto& line : aLines) {
            if (line == aTo) in = false;
            if (in) out.push_back(line);
            if (line == aFrom) in = true;
        }
        return out;
    }
    /// The lines of the walk, before the summary.
    static std::vector<std::string> Walked(const std::vector<std::string>& aLines) {
        std::vector<std::string> out;
        for (const auto& line : aLines) {
            if (line.rfind("assembly:", 0) == 0) break;
            out.push_back(line);
        }
        return out;
    }
    static int Count(const std::vector<std::string>& aLines, const std::string& aPart) {
        int n = 0;
        for (const auto& line : aLines) n += line.find(aPart) != std::string::npos;
        return n;
    }
    static std::string Find(const std::vector<std::string>& aLines, const std::string& aPart) {
        for (const auto& line : aLines)
            if (line.find(aPart) != std::string::npos) return line;
        return "";
    }

    std::filesystem::path dir;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds dir
};

// The fixture's folder is the library, and so the assembly, of its types.
const std::string kRoot = "[tests/host/devtools/fixture][HeapFixture.HeapRoots]";

TEST_F(HeapDumpTest, SizesFollowTheLayoutRulesAndSharedObjectsCountOnce) {
    HeapRoots::sOne = std::make_shared<OneInt>();
    HeapRoots::sAgain = HeapRoots::sOne;
    HeapRoots::sTexts = std::make_shared<Texts>();
    const auto lines = Walked(Dump());
    const std::string one = Find(lines, kRoot + ".sOne[OneInt] [] ");
    EXPECT_TRUE(one.size() > 0 && one.substr(one.size() - 3) == " 24") << one;
    EXPECT_EQ(Count(lines, kRoot + ".sAgain 24 same"), 1);
    const std::string texts = Find(lines, kRoot + ".sTexts[Texts] [] ");
    EXPECT_TRUE(texts.size() > 4 && texts.substr(texts.size() - 4) == " 176") << texts;
    EXPECT_EQ(Count(lines, ".ten["), 0);  // the integers count in their parent
    // The root: 24 + 176, and nothing for the second path to the same object.
    const std::string root = Find(lines, kRoot + " [static] ");
    EXPECT_TRUE(root.size() > 4 && root.substr(root.size() - 4) == " 200") << root;
    EXPECT_EQ(Count(lines, "[host/devtools][Quorvalin.Tools.HeapDump] ignore"), 1);
}

TEST_F(HeapDumpTest, FollowsPrivateFieldsThroughCyclesAndLongChains) {
    constexpr int kLength = 100000;
    HeapRoots::sChain = std::make_shared<Node>();
    auto hidden = std::make_shared<Node>();
    HeapRoots::sChain->Secret(hidden);
    std::shared_ptr<Node> last = hidden;
    for (int i = 2; i < kLength; ++i) {
        auto node = std::make_shared<Node>();
        last->next = node;
        last = node;
    }
    last->next = HeapRoots::sChain;  // a cycle back to the head
    const auto lines = Walked(Dump());
    EXPECT_EQ(Count(lines, kRoot + ".sChain[Node].mSecret[Node] [] "), 1);
    EXPECT_EQ(Count(lines, "[Node] [] "), kLength);
    // The cycle closes on the head, still being walked: counted once, at the size known so far.
    EXPECT_EQ(Count(lines, ".next 40 same"), 1);
    const std::string head = Find(lines, kRoot + ".sChain[Node] [] ");
    EXPECT_EQ(head.substr(head.rfind(' ') + 1), std::to_string(40 * kLength));
    // Let go link by link: freeing the chain from its head would recurse as deep as it is long.
    last->next.reset();
    for (auto at = std::move(hidden); at;) at = std::exchange(at->next, nullptr);
}

TEST_F(HeapDumpTest, ASecondDumpListsWhatIsNew) {
    HeapRoots::sOne = std::make_shared<OneInt>();
    Dump();
    HeapRoots::sAgain = std::make_shared<OneInt>();
    const auto fresh = Between(Dump(), "-------------------------new:", "-------------------------error:");
    EXPECT_EQ(Count(fresh, kRoot + ".sAgain[OneInt] [] 24"), 1);
    EXPECT_EQ(Count(fresh, ".sOne[OneInt]"), 0);
    EXPECT_EQ(Count(fresh, kRoot + " [static]"), 0);
}

TEST_F(HeapDumpTest, TheReportIsUtf8WhateverTheNamesHold) {
    // A stray byte, an encoded surrogate and a truncated sequence are dropped; the rest stays.
    auto object =
        std::make_shared<Engine::SceneObject>(std::string("abcdefgh\xffijklmnop\xed\xa0\x80qr\xc3\xa9st\xe4\xb8"));
    const auto lines = Walked(Dump());
    EXPECT_GE(Count(lines, "[UObj_abcdefghijklmnopqr\xc3\xa9st_"), 1);
    for (const char* bad : {"\xff", "\xed\xa0", "st\xe4"}) EXPECT_EQ(Count(lines, bad), 0) << bad;
    object->DestroyImmediate();
}

TEST_F(HeapDumpTest, AMissingFolderFailsBeforeWriting) {
    EXPECT_ANY_THROW(HeapDump::Create((dir / "missing").string(), false));
}

// A report cut short, here at a file-size limit as on a full disk, fails and leaves no file; the
// last whole report stays the last, and the next one still lists what is new since it.
TEST_F(HeapDumpTest, AReportThatCannotBeWrittenWholeFailsAndLeavesNoFile) {
    HeapRoots::sOne = std::make_shared<OneInt>();
    Dump();
    HeapDump::Create(dir.string(), false);
    const std::string whole = HeapDump::LastReportPath();
    HeapRoots::sAgain = std::make_shared<OneInt>();
    Engine::Testing::FileSizeLimit full(4096);  // writes past 4 KiB fail, as on a full disk
    bool threw = false;
    try {
        HeapDump::Create(dir.string(), true);
    } catch (const std::exception&) {
        threw = true;
    }
    full.Lift();
    EXPECT_TRUE(threw);
    EXPECT_EQ(HeapDump::LastReportPath(), whole);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.push_back(entry.path().string());
    EXPECT_EQ(files, std::vector<std::string>{whole});
    std::filesystem::remove(whole);
    const auto fresh = Between(Dump(), "-------------------------new:", "-------------------------error:");
    EXPECT_EQ(Count(fresh, kRoot + ".sAgain[OneInt] [] 24"), 1);
}

}  // namespace
}  // namespace Quorvalin::Tools
