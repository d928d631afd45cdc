/*
 * Exercises the SQLite helper that builds statements from table and column names and binds the
 * values. The fixture makes two tables in one database, one with an AUTOINCREMENT key and a unique
 * column, one plain. Writes go through the helper and are mostly checked with the sqlite3 program,
 * so that an error shared by the helper's writing and reading cannot hide. A return of 0 means the
 * statement ran, even if it matched no row.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ConfigTestSupport.h"
#include "host/config/runtime/SQLiteHelper.h"
#include "host/config/tools/SQLiteHelper.h"

namespace Quorvalin::Tools {
namespace {

using P = ESQLiteFiledProperty;

// Cells read through the helper hold bytes; a cell of another kind yields a marker text, so the
// comparison fails with a readable message instead of an exception.
std::string Text(const SQLiteValue& aValue) {
    const auto* bytes = std::get_if<std::vector<uint8_t>>(&aValue);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<not bytes>";
}

class SQLiteHelperTest : public ::Quorvalin::Testing::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        mDb = Path("Helper.db");
        // The properties in another order than the statement's: PRIMARY KEY, AUTOINCREMENT, UNIQUE.
        ASSERT_EQ(SQLiteHelper::CreateTable(mDb, {"Auto",
                                                  {{"Id", "int", {P::AUTOINCREMENT, P::PRIMARY_KEY}},
                                                   {"Code", "string", {P::UNIQUE}},
                                                   {"quorvalin", "", {}}}}),
                  0);
        ASSERT_EQ(SQLiteHelper::CreateTable(mDb, {"Plain", {{"id", "int", {P::PRIMARY_KEY}}, {"quorvalin", "", {}}}}),
                  0);
    }
    // The query names the code column, so it suits Auto and not Plain. typeof and hex together
    // tell a blob from a text with the same bytes, and a NULL payload shows as null with an empty
    // hex.
    std::string Rows(const std::string& aTable) {
        return Sqlite3(mDb, "select id, code, typeof(quorvalin), hex(quorvalin) from " + aTable + " order by id");
    }
    std::string mDb;
};

TEST_F(SQLiteHelperTest, RowsAreWrittenWithBoundValues) {
    // Column names are written in lower case, Id as id and Code as code, while the table name
    // keeps its case. The key's properties come out in the order SQL demands although the fixture
    // gives them reversed.
    EXPECT_EQ(Sqlite3(mDb, "select sql from sqlite_master where name='Auto'"),
              "CREATE TABLE Auto (id INTEGER PRIMARY KEY AUTOINCREMENT,code UNIQUE,quorvalin)\n");
    EXPECT_NE(SQLiteHelper::CreateTable(mDb, {"Auto", {{"id", "int", {P::PRIMARY_KEY}}}}), 0) << "it exists";

    // The zero byte at the front and the 0xff at the end would be lost or altered if the payload
    // were handled as a C string or as text.
    const std::vector<uint8_t> blob = {0, 1, 2, 0xff};
    // The id -1 is not stored: the row read back below has id 1, the first number of the
    // AUTOINCREMENT counter. The quote and the semicolon in Code arrive unchanged.
    ASSERT_EQ(SQLiteHelper::Insert(
                  mDb, {"Auto",
                        {{"Code", std::string("a'); DROP TABLE Auto; --")}, {"id", int64_t{-1}}, {"quorvalin", blob}}}),
              0);
    // An INTEGER PRIMARY KEY turns the text "7" into the number 7. The payload column has no type,
    // so this payload stays text where the first row's is a blob.
    ASSERT_EQ(
        SQLiteHelper::Insert(
            mDb, {"Auto", {{"Code", std::string("b")}, {"id", std::string("7")}, {"quorvalin", std::string("text")}}}),
        0);
    EXPECT_EQ(Rows("Auto"), "1|a'); DROP TABLE Auto; --|blob|000102FF\n7|b|text|74657874\n");

    // Update addresses the row by its id cell and never changes the id; without one it does nothing.
    EXPECT_EQ(SQLiteHelper::Update(mDb, {"Auto", {{"ID", int64_t{7}}, {"Code", std::string("c")}}}), 0);
    EXPECT_EQ(SQLiteHelper::Update(mDb, {"Auto", {{"Code", std::string("d")}}}), 1);
    // Replace takes the whole row, the cells it does not name becoming NULL.
    EXPECT_EQ(SQLiteHelper::Replace(mDb, {"Auto", {{"id", int64_t{1}}, {"Code", std::string("e")}}}), 0);
    EXPECT_EQ(Rows("Auto"), "1|e|null|\n7|c|text|74657874\n");
    // Row 7 has held "c" since the update above, so a second "c" in the unique column is refused.
    EXPECT_NE(SQLiteHelper::Insert(mDb, {"Auto", {{"id", int64_t{8}}, {"Code", std::string("c")}}}), 0) << "UNIQUE";
    // The whole text is compared as one value. It equals no code, so no row goes, and that still
    // counts as success.
    EXPECT_EQ(SQLiteHelper::Delete(mDb, "Auto", "Code", "c' OR '1'='1"), 0);
    EXPECT_EQ(SQLiteHelper::Delete(mDb, "Auto", 1), 0);
    EXPECT_EQ(Rows("Auto"), "7|c|text|74657874\n");
}

// A plain name that is also a keyword is quoted where the table is defined, and used like any other.
TEST_F(SQLiteHelperTest, KeywordNamesMakeWorkingTables) {
    ASSERT_EQ(
        SQLiteHelper::CreateTable(
            mDb, {"Group", {{"Order", "int", {P::UNIQUE}}, {"id", "int", {P::PRIMARY_KEY}}, {"quorvalin", "", {}}}}),
        0);
    EXPECT_EQ(Sqlite3(mDb, "select sql from sqlite_master where name='Group'"),
              "CREATE TABLE \"Group\" (\"order\" UNIQUE,id INTEGER PRIMARY KEY,quorvalin)\n");
    ASSERT_EQ(SQLiteHelper::Insert(mDb, {"Group", {{"Order", std::string("first")}, {"id", int64_t{3}}}}), 0);
    EXPECT_EQ(SQLiteHelper::Update(mDb, {"Group", {{"id", int64_t{3}}, {"Order", std::string("second")}}}), 0);
    std::vector<SQLiteRowData> rows;
    ASSERT_EQ(SQLiteHelper::Select(mDb, "SELECT id FROM \"Group\" WHERE \"order\"=?", {std::string("second")}, rows),
              0);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(SQLiteHelper::Delete(mDb, "Group", "Order", "second"), 0);
    EXPECT_EQ(SQLiteHelper::CleanTable(mDb, "Group"), 0);
    // The query uses square brackets because Sqlite3 puts the SQL between double quotes on the
    // command line, where a double quote in the SQL would end the argument.
    EXPECT_EQ(Sqlite3(mDb, "select count(*) from [Group]"), "0\n");
}

TEST_F(SQLiteHelperTest, ANameThatIsNoPlainIdentifierExecutesNothing) {
    // Each name is tried in the table position and in the column position. The expected result is
    // exactly 1, a refusal; the check on sqlite_master after the loop shows that Plain survived
    // and that Fresh was never created.
    const std::string names[] = {"Auto; DROP TABLE Plain", "Auto\"", "1Auto", "", "Au to", "Auto--"};
    for (const auto& name : names) {
        EXPECT_EQ(SQLiteHelper::CreateTable(mDb, {name, {{"id", "int", {P::PRIMARY_KEY}}}}), 1) << name;
        EXPECT_EQ(SQLiteHelper::CreateTable(mDb, {"Fresh", {{name, "int", {}}}}), 1) << name;
        EXPECT_EQ(SQLiteHelper::Insert(mDb, {name, {{"id", int64_t{3}}}}), 1) << name;
        EXPECT_EQ(SQLiteHelper::Insert(mDb, {"Plain", {{"id", int64_t{3}}, {name, std::string("x")}}}), 1) << name;
        EXPECT_EQ(SQLiteHelper::Delete(mDb, "Plain", name, "x"), 1) << name;
        EXPECT_EQ(SQLiteHelper::CleanTable(mDb, name), 1) << name;
        SQLiteRowData row;
        EXPECT_EQ(SQLiteHelper::SelectById(mDb, name, 3, row), 1) << name;
        // The row carries the requested table name even when the read is refused.
        EXPECT_EQ(row.TableName, name);
    }
    // sqlite_sequence is SQLite's own table, which appears because Auto has an AUTOINCREMENT key.
    EXPECT_EQ(Sqlite3(mDb, "select name from sqlite_master where type='table' order by name"),
              "Auto\nPlain\nsqlite_sequence\n");
    EXPECT_TRUE(Logged("SQLiteSelectById failed : path " + mDb + ", table name 1Auto, id 3"));
}

TEST_F(SQLiteHelperTest, ReadCellsAreBytesAndAMissingRowIsNoFailure) {
    ASSERT_EQ(SQLiteHelper::Insert(mDb, {"Plain", {{"id", int64_t{4}}, {"quorvalin", std::string()}}}), 0);
    std::vector<SQLiteRowData> rows;
    ASSERT_EQ(SQLiteHelper::Select(mDb, "SELECT id, quorvalin FROM Plain WHERE id > ?", {int64_t{3}}, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ColumnDataArray[0].ColumnName, "id");
    // The id was stored as an integer but is read as the bytes of its decimal text.
    EXPECT_EQ(Text(rows[0].ColumnDataArray[0].ColumnValue), "4");
    EXPECT_EQ(Text(rows[0].ColumnDataArray[1].ColumnValue), "") << "an empty TEXT is an empty array";

    SQLiteRowData row;
    // This is the runtime helper in Framework, not the one in Tools used elsewhere in these tests.
    // A missing row returns 0 and shows only in the empty cell array, so callers must check that
    // array and not just the code.
    EXPECT_EQ(Framework::SQLiteHelper::SelectById(mDb, "Plain", 5, false, row), 0);
    EXPECT_EQ(row.TableName, "Plain");
    EXPECT_TRUE(row.ColumnDataArray.empty());
    EXPECT_FALSE(Logged("SQLiteSelectById failed"));

    // Cleaning resets the counter where there is one, and says 2 where the database never had one.
    EXPECT_EQ(SQLiteHelper::CleanTable(mDb, "Plain"), 0);
    // None of this database's tables has an AUTOINCREMENT key, so sqlite_sequence does not exist
    // and cleaning returns 2, although the rows are deleted. Cleaning Plain in mDb gave 0 because
    // Auto had brought the counter table into that database.
    const std::string other = Path("NoCounter.db");
    ASSERT_EQ(SQLiteHelper::CreateTable(other, {"Plain", {{"id", "int", {P::PRIMARY_KEY}}}}), 0);
    ASSERT_EQ(SQLiteHelper::Insert(other, {"Plain", {{"id", int64_t{2}}}}), 0);
    EXPECT_EQ(SQLiteHelper::CleanTable(other, "Plain"), 2);
    EXPECT_EQ(Sqlite3(other, "select count(*) from Plain"), "0\n");
}

}  // namespace
}  // namespace Quorvalin::Tools
