/*
 * Checks INI reading at two levels: INIHelper turning text into sections and entries, and
 * IniConfig writing such entries onto the members of an IniRoot. The parser tests write files into
 * a temporary folder and look at the sections directly. The binding tests go through the
 * IniBinding fixture, whose Bind registers the static class, writes the text to a file and loads
 * it onto mRoot; what could not be bound is then read from the captured log. The root is new for
 * each test, but IniStatics holds static state and has to be cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <locale>

#include "CoreTestSupport.h"
#include "fixture/IniTarget.h"
#include "host/core/settings/INIHelper.h"
#include "host/core/settings/IniConfig.h"

namespace Quorvalin::Framework::Config {
namespace {

using Tests::IniRoot;
using Tests::IniSection;
using Tests::IniStatics;
using Tests::LogCapture;
using Tests::Quality;
using Tests::TempDir;

// GetValue returns 0 when the entry exists. An entry with an empty value gives "" here and a
// missing one gives "<missing>", so the tests can tell the two apart.
std::string Value(const INIHelper& aFile, const std::string& aSection, const std::string& aName) {
    std::string value = "unset";
    return aFile.GetValue(aSection, aName, value) == 0 ? value : "<missing>";
}

TEST(INIHelper, ReadsSectionsEntriesAndTheirComments) {
    TempDir dir;
    // The text mixes CRLF and LF line ends, so a carriage return left on a value would show, for
    // instance as "1\r" for `top`.
    INIHelper file(dir.Write("a.ini",
                             "top = 1\r\n"
                             "; a\r\n"
                             "   ; b  \r\n"
                             "[ Main ]\r\n"
                             "k = v\n"
                             "n = x ; note\n"
                             "cut = a;b\n"
                             "empty=\n"
                             "two = a = b\n"
                             "plain line\n"
                             "[bad_name]\n"
                             "after = bad\n"
                             "x=[Next.Step]\n"
                             "y = 2\n"),
                   false);
    const auto& sections = file.Sections();
    // Entries before the first header go to "Default", and the unreadable "[bad_name]" adds no
    // section, which leaves three.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].SectionName, "Default");
    EXPECT_EQ(sections[1].SectionName, "Main");
    EXPECT_EQ(sections[2].SectionName, "Next.Step") << "a header anywhere in the line, even with '='";
    EXPECT_EQ(Value(file, "Default", "top"), "1");
    // A ';' ends the value even with no space before it: "a;b" gives the value "a".
    EXPECT_EQ(Value(file, "Main", "cut"), "a");
    EXPECT_EQ(Value(file, "Main", "empty"), "");
    EXPECT_EQ(Value(file, "Main", "two"), "<missing>") << "two '=' make no entry";
    EXPECT_EQ(Value(file, "Main", "after"), "bad")
        << "a header it cannot read leaves its entries in the section before";
    EXPECT_EQ(Value(file, "Next.Step", "y"), "2");
    ASSERT_GE(sections[1].ConfInfoList.size(), 2u);
    EXPECT_EQ(sections[1].ConfInfoList[0].Annotation, "") << "a header clears pending comments";
    EXPECT_EQ(sections[1].ConfInfoList[1].Annotation, " note");

    // Comment lines are trimmed and joined with their semicolons, while a comment behind a value,
    // as in " note" above, loses the semicolon and keeps its leading space.
    INIHelper comments(dir.Write("b.ini", ";a\n  ;b  \nk=v\n"), false);
    EXPECT_EQ(comments.Sections().at(0).ConfInfoList.at(0).Annotation, ";a;b");

    // Starting from "unset" shows that a failed lookup overwrites the output with "", so a
    // caller's default does not survive it.
    std::string value = "unset";
    EXPECT_EQ(file.GetValue("Nowhere", "k", value), 1);
    EXPECT_EQ(value, "");
    // One call covers three situations: changing an entry, adding an entry to a section, and
    // adding the section as well.
    file.UpdateValue("Main", "k", "w", "ignored");
    file.UpdateValue("Main", "fresh", "1", ";c");
    file.UpdateValue("New", "z", "3", "");
    EXPECT_EQ(Value(file, "Main", "k"), "w");
    EXPECT_EQ(Value(file, "Main", "fresh"), "1");
    EXPECT_EQ(Value(file, "New", "z"), "3");
}

TEST(INIHelper, AMissingOrEmptyFileIsReportedAndHasNoSections) {
    TempDir dir;
    LogCapture log;
    EXPECT_TRUE(INIHelper(dir / "missing.ini", false).Sections().empty());
    EXPECT_TRUE(INIHelper(dir.Write("empty.ini", ""), false).Sections().empty());
    EXPECT_EQ(log.Count("INIHelper: Load File : " + (dir / "missing.ini") + " Failed!"), 1);
    // The shared prefix is counted over both loads, so the second hit is the empty file's report.
    EXPECT_EQ(log.Count("INIHelper: Load File : "), 2);
}

class IniBinding : public testing::Test {
protected:
    // The static members outlive a test, so values bound by an earlier one would otherwise still
    // be there.
    void SetUp() override { IniStatics::Level = 0, IniStatics::Url.clear(); }

    /// Binds `aText` onto mRoot.
    void Bind(const std::string& aText) {
        // The name given here is the one that a "[static Statics]" header refers to; it has to be
        // registered before the load.
        IniConfig::Instance().AddType("Statics", *Engine::TypeOf<IniStatics>());
        IniConfig::Instance().LoadIniConfig(*mRoot, mDir.Write("s.ini", aText), false);
    }
    IniSection& Main() { return *mRoot->Main(); }

    TempDir mDir;
    LogCapture mLog;
    std::shared_ptr<IniRoot> mRoot = std::make_shared<IniRoot>();
};

TEST_F(IniBinding, ValuesConvertByTheMembersType) {
    Bind(
        "top = 4\n"
        "[Main]\n"
        "count = -12\n"
        "big = 9000000000\n"
        "ratio = 2.5e1\n"
        "on = 7\n"
        "label = a b\n"
        "quality = High\n"
        "offset = 1, 2.5, -3\n"
        "turn = 0,90,0\n"
        "tags = a, b,,c\n"
        "root = Assets/Art\n"
        "Level = 3\n"
        "Limit = 8\n"
        "mHidden = 6\n");
    IniSection& s = Main();
    EXPECT_EQ(mRoot->top, 4);
    EXPECT_EQ(s.count, -12);
    // 9000000000 does not fit in 32 bits, so the check fails if the value passes through an int on
    // its way.
    EXPECT_EQ(s.big, 9000000000);
    EXPECT_FLOAT_EQ(s.ratio, 25);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.label, "a b");
    EXPECT_EQ(s.quality, Quality::High);
    EXPECT_EQ(s.offset.x, 1);
    EXPECT_EQ(s.offset.y, 2.5f);
    EXPECT_EQ(s.offset.z, -3);
    Engine::Vector3 turned = s.turn * Engine::Vector3(0, 0, 1);  // a quarter turn about y takes +z to +x
    EXPECT_NEAR(turned.x, 1, 1e-5);
    EXPECT_NEAR(turned.z, 0, 1e-5);
    // The list is split at each comma and nothing else: the space in " b" stays, and ",," gives an
    // empty element.
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", " b", "", "c"}));
    EXPECT_EQ(s.root.ToString(), "Assets/Art");
    EXPECT_EQ(s.Level(), 3);
    EXPECT_EQ(s.Limit(), 8) << "a read-only property is written through its backing field";
    EXPECT_EQ(s.Hidden(), 6) << "private fields bind";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(mLog.Lines().empty()) << mLog.Lines().front();
}

TEST_F(IniBinding, AValueThatDoesNotParseIsReportedAndTheRestBinds) {
    struct Case {
        const char* entry;
        const char* member;
    };
    // Each entry fails in its own way; 3000000000, for example, is a clean number but above
    // 2147483647, the largest 32-bit int.
    const Case bad[] = {
        {"count = 12a", "count"}, {"count = 3000000000", "count"}, {"on = true", "on"},
        {"ratio = 1,5", "ratio"}, {"quality = high", "quality"},   {"offset = 1,x,2", "offset"},
        {"turn = a,b,c", "turn"}, {"Level = ", "Level"},
    };
    // A good label entry follows each bad one, so the final label, "after Level", shows that
    // reading went on past the last failure.
    std::string text = "[Main]\n";
    for (const Case& c : bad) text += std::string(c.entry) + "\nlabel = after " + c.member + "\n";
    // A value other than 1 or 1.5 is needed here: "1,5" read as far as the comma would give 1.
    Main().ratio = 7;
    Bind(text + "count = 5\n");
    for (const Case& c : bad) EXPECT_EQ(mLog.Count(std::string("Parse INI Err : ") + c.entry), 1) << c.entry;
    EXPECT_EQ(Main().count, 5);
    EXPECT_FLOAT_EQ(Main().ratio, 7) << "the member keeps its value";
    EXPECT_FALSE(Main().on);
    EXPECT_EQ(Main().label, "after Level");
    // The entry "1,x,2" has a readable first part, yet x is not 1: a vector with a bad part is not
    // written piece by piece.
    EXPECT_EQ(Main().offset.x, 9);
}

TEST_F(IniBinding, TheDecimalPointIsAlwaysADotWhateverTheLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the facet, so the `new` needs no delete. With this locale in
    // force, code that follows it would stop reading "0.25" at the dot.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    Bind("[Main]\nratio = 0.25\noffset = 0.5,1.5,2.5\n");
    // Put back before the checks, because the global locale would otherwise carry over into later
    // tests.
    std::locale::global(previous);
    EXPECT_FLOAT_EQ(Main().ratio, 0.25f);
    EXPECT_FLOAT_EQ(Main().offset.y, 1.5f);
}

TEST_F(IniBinding, ARepeatedSectionIsReportedAndItsEntriesStillBind) {
    // The second [Main] sets count and Level but not label, so the checks can tell adding to the
    // section from starting it afresh.
    Bind("[Main]\ncount = 1\nlabel = first\n[Statics]\n[Main]\ncount = 2\nLevel = 4\n[static Statics]\nLevel = 9\n");
    EXPECT_EQ(mLog.Count("Parse INI Err : repeated section : Main!"), 1);
    EXPECT_EQ(Main().count, 2) << "the later value wins";
    EXPECT_EQ(Main().label, "first");
    EXPECT_EQ(Main().Level(), 4);
    EXPECT_EQ(IniStatics::Level, 9) << "sections after the repeat bind";
}

TEST_F(IniBinding, SectionPathsStaticClassesAndUnknownNames) {
    // A dot in a header steps from member to member, and the word "static" switches from the root
    // object to a registered class.
    Bind(
        "[Branch.Leaf]\n"
        "count = 21\n"
        "[static Statics]\n"
        "Level = 3\n"
        "Url = http://x/y\n"
        "[static Nobody]\n"
        "Level = 4\n"
        "[Main.Nothing]\n"
        "count = 5\n"
        "[Main]\n"
        "nothing = 1\n"
        "Twice = 2\n"
        "count = 6\n");
    ASSERT_TRUE(mRoot->Branch() && mRoot->Branch()->Leaf()) << "null steps are made and stored";
    EXPECT_EQ(mRoot->Branch()->Leaf()->count, 21);
    EXPECT_EQ(IniStatics::Level, 3);
    EXPECT_EQ(IniStatics::Url, "http://x/y");
    EXPECT_EQ(mLog.Count("Parse INI Err : static class not found : Nobody!"), 1);
    // An unknown step in a section path and an unknown entry name are reported in different words,
    // hence the two patterns.
    EXPECT_EQ(mLog.Count("Parse INI Err : property not found : Nothing!"), 1);
    EXPECT_EQ(mLog.Count("Undefined config name: nothing"), 1);
    EXPECT_EQ(mLog.Count("Twice"), 1) << "a property without a setter or backing field is reported";
    EXPECT_EQ(Main().count, 6) << "the skipped section's entry did not land here";
}

}  // namespace
}  // namespace Quorvalin::Framework::Config
