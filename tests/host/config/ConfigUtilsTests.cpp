/*
 * Checks the text side of the config tables in three steps: splitting text into fields and rows,
 * converting one cell by its config type name, and filling records from a CSV file. The plain
 * tests call ConfigUtils on literals and need no file. The fixture tests work in a folder with a
 * log of their own, because there a bad value or a short row shows up as a log line while the
 * caller still gets a result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ConfigTestSupport.h"
#include "host/config/codec/ConfigUtils.h"
#include "host/config/codec/CsvHelper.h"
#include "host/config/records/InterActItem.h"

namespace Quorvalin::Framework::Config {
namespace {

using Engine::Variant;
using Strings = std::vector<std::string>;

Variant Ints(std::initializer_list<int64_t> aValues) {
    Variant::List list;
    for (int64_t v : aValues) list.emplace_back(v);
    return list;
}

TEST(ConfigUtils, TheFieldSplitterGroupsByQuotesAndUndoublesThem) {
    struct Case {
        std::string text;
        Strings fields;
    };
    // A doubled quote inside quotes stands for one, so "d""e" gives d"e. A comma at the end opens
    // one more empty field, and empty text is one empty field, not none. Outside quotes a line end
    // separates fields like a comma, and the closing carriage return of z is dropped.
    const Case cases[] = {
        {"a,\"b,c\",\"d\"\"e\"", {"a", "b,c", "d\"e"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"\"x\ny\",z\r", {"x\ny", "z"}},
        {"a\nb", {"a", "b"}},
    };
    for (const auto& c : cases) {
        Strings fields;
        EXPECT_EQ(ConfigUtils::SplitString(c.text, fields), 0);
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

TEST(ConfigUtils, TheRowSplitterKeepsALastLineAndQuotedLineEnds) {
    // Unlike the field splitter, the row splitter gives no row for empty text, and a closing line
    // end adds no empty row. The last line counts without a line end.
    EXPECT_EQ(ConfigUtils::SplitAsCsv("a,b\r\nc,\"d\ne\""), (std::vector<Strings>{{"a", "b"}, {"c", "d\ne"}}));
    EXPECT_EQ(ConfigUtils::SplitAsCsv("x\n"), (std::vector<Strings>{{"x"}}));
    EXPECT_TRUE(ConfigUtils::SplitAsCsv("").empty());
}

TEST(ConfigUtils, CellTextsConvertByTheirConfigTypeName) {
    using T = ConfValueType;
    // Short rows of a two-dimensional array are filled with 0 to the longest row, so
    // [[1,2],[3,4,5]] becomes {1,2,0} and {3,4,5}.
    Variant::List wide = {Ints({1, 2, 0}), Ints({3, 4, 5})};
    struct Case {
        const char* type;
        std::string text;
        T property;
        Variant expected;
    };
    // An empty cell converts to a null Variant, for scalars and arrays alike, while an empty
    // element inside "1,,3" becomes 0. Float elements pass through single precision, so 0.1 must
    // be compared as double(0.1f), which differs from the double 0.1.
    const Case cases[] = {
        {"int[]", "[1,2,3]", T::IntArray, Ints({1, 2, 3})},
        {"int64[]", "1,,3", T::IntArray, Ints({1, 0, 3})},
        {"string[]", "", T::StringArray, Variant()},
        {"int[][]", "[[1,2],[3,4,5]]", T::IntArray2, Variant(wide)},
        {"int", " -42 ", T::Int, int64_t{-42}},
        {"float", "2.5", T::Float, 2.5},
        {"string", "a,b", T::String, "a,b"},
        {"assetpath", "ui/x.png", T::String, "ui/x.png"},
        {"float[]", "[0.1,2]", T::FloatArray, Variant(Variant::List{double(0.1f), 2.0})},
        {"int", "", T::Int, Variant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfigUtils::ProcessProperty(c.type, c.text, c.property), c.expected) << c.type << " " << c.text;
}

TEST(ConfigUtils, ArraysBecomeTheTextThatReadsBack) {
    Variant square = Variant::List{Ints({1, 2}), Ints({3, 4})};
    // An empty list and a null Variant have different texts, "[]" and "", so the text still tells
    // an empty array from no value.
    EXPECT_EQ(ConfigUtils::ProcessArrayTToString(square, ",", ",", "[{0}]"), "[[1,2],[3,4]]");
    EXPECT_EQ(ConfigUtils::ProcessArrayTToString(Variant::List{}, ",", ",", "[{0}]"), "[]");
    EXPECT_EQ(ConfigUtils::ProcessArrayTToString(Variant(), ",", ",", "[{0}]"), "");
    EXPECT_EQ(ConfigUtils::ProcessArrayToString(Ints({1, 2, 3}), ","), "1,2,3");
    EXPECT_EQ(ConfigUtils::ProcessProperty("int[][]", "[[1,2],[3,4]]", ConfValueType::IntArray2), square);
    // A float's text is the shortest that reads back to the same float.
    EXPECT_EQ(ConfigUtils::ValueToString(double(0.1f)), "0.1");
    Strings names = {"id"};
    EXPECT_FALSE(ConfigUtils::Contains(&names, "Id"));
    EXPECT_FALSE(ConfigUtils::Contains(nullptr, "id"));
}

class CsvFileTest : public ::Quorvalin::Testing::ConfigTest {};

TEST_F(CsvFileTest, AFloatThatDoesNotConvertIsNoneAndLoggedAtFatal) {
    EXPECT_TRUE(ConfigUtils::ProcessProperty("float", "abc", ConfValueType::Float).IsNull());
    EXPECT_TRUE(Logged("[FATAL]"));
    EXPECT_TRUE(Logged("Convert change type err! Value abc, Property type float."));
}

// What SaveAs writes, Deserialize reads back from the same disk file, and rows fill records, empty
// cells from the default row, through the type registry.
TEST_F(CsvFileTest, ASavedFileReadsBackIntoRecords) {
    const std::string file = Path("InterActItem.csv");
    CsvHelper writer(file);
    writer.AddRowData({"Id", "DynamicItemRes", "IconOffset", "InterActItemEffectMove", "LockSizeAndDistance", "Nope"});
    writer.AddRowData({"int", "string", "int[]", "float[]", "int[][]", "int"});
    writer.AddRowData({"0", "default.prefab", "[9,9]", "", "", ""});
    writer.AddRowData({"7", "say \"hi\", then\r\nleave", "", "[0.5,-1]", "[[1,2],[3,4]]", "5"});
    ASSERT_TRUE(writer.Save(false));
    writer.AddRowData<Game::Config::InterActItem>(nullptr);  // adds nothing
    EXPECT_EQ(writer.CSVData.size(), 4u);

    CsvHelper reader(file);
    reader.Open();
    ASSERT_EQ(reader.RowCount(), 4);
    EXPECT_EQ(reader.CSVData, writer.CSVData);
    // Row 3 supplies the data and row 2 the defaults. IconOffset is empty in row 3 and so takes
    // [9,9] from row 2, while DynamicItemRes keeps its own text over default.prefab.
    auto item = reader.GetRowData<Game::Config::InterActItem>(3, 2);
    EXPECT_EQ(item.Id, 7);
    EXPECT_EQ(item.DynamicItemRes, "say \"hi\", then\r\nleave");
    EXPECT_EQ(item.IconOffset, (std::vector<int64_t>{9, 9}));
    EXPECT_EQ(item.InterActItemEffectMove, (std::vector<float>{0.5f, -1}));
    EXPECT_EQ(item.LockSizeAndDistance, (std::vector<std::vector<int64_t>>{{1, 2}, {3, 4}}));

    // Row 9 lies past the four rows: the caller gets a record with Id 0 and the log names the row.
    // The -1 stands where a default row's number would go.
    auto missing = reader.GetRowData<Game::Config::InterActItem>(9, -1);
    EXPECT_EQ(missing.Id, 0);
    EXPECT_TRUE(Logged(file + " : Can't find Data in Row 9"));
}

TEST_F(CsvFileTest, ARowOfTheWrongLengthIsLoggedNotFatal) {
    const std::string file = Path("Short.csv");
    // Fields are matched to names by position. In the row 4,a,5,6,7 IconScale takes the third
    // field, 5, and the two surplus fields are dropped; the row holding just 3 fills Id and leaves
    // IdentifyIcon empty.
    std::ofstream(file, std::ios::binary) << "Id,IdentifyIcon,IconScale\r\nint,string,int\r\n3\r\n4,a,5,6,7\r\n";
    CsvHelper reader(file);
    reader.Deserialize();
    auto shorter = reader.GetRowData<Game::Config::InterActItem>(2, -1);
    EXPECT_EQ(shorter.Id, 3);
    EXPECT_TRUE(shorter.IdentifyIcon.empty());
    auto longer = reader.GetRowData<Game::Config::InterActItem>(3, -1);
    EXPECT_EQ(longer.IconScale, 5);
    EXPECT_TRUE(Logged("Row 2 has 1 fields for 3 names"));
    EXPECT_TRUE(Logged("Row 3 has 5 fields for 3 names"));

    CsvHelper none(Path("missing.csv"));
    none.Open();
    EXPECT_EQ(none.RowCount(), 0);
    EXPECT_TRUE(Logged("Load File " + Path("missing.csv") + " Error !"));
    EXPECT_FALSE(std::filesystem::exists(Path("missing.csv")));
}

}  // namespace
}  // namespace Quorvalin::Framework::Config
