/*
 * Runs the native database, LZMA and word filter calls on files made in a temporary folder. A
 * select fills a query handle, and ReadAll steps through it, copies the columns and finalizes it.
 * Databases stay open by path between calls, so the tests close them before a file is copied,
 * replaced or looked up under another root. Package reads depend on global file roots, which
 * CleanFileSystem resets.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>

#include "NativeTestSupport.h"
#include "platform/native/NativeApi.h"

using namespace NativeTesting;

namespace {

/// Every row of a result set, read in the order the host's SQL helpers follow.
std::vector<std::map<std::string, std::pair<std::string, int>>> ReadAll(void* aQuery) {
    // Each row maps a column name to its bytes and SQLite type. Numbers arrive as text too, so 2.5
    // reads as "2.5" with the type kept beside it.
    std::vector<std::map<std::string, std::pair<std::string, int>>> rows;
    const int columns = SQLiteGetColumnCount(aQuery);
    while (SQLiteStep(aQuery)) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            std::string name = SQLiteGetColumnName(aQuery, c);
            int32_t length = -1, type = -1;
            void* buffer = SQLiteGetColumnString(aQuery, c, &length, &type);
            // The length decides how much is copied, since a blob may contain zero bytes. The copy
            // must be made before the next call releases the buffer.
            row[name] = {std::string(static_cast<const char*>(buffer), size_t(length)), type};
            SQLiteFinalizeGetColumnString(buffer, type);
        }
    }
    // Ends the query after its last row. The handle must not be used again, so callers that reuse
    // the variable have a new select fill it.
    SQLiteFinalize(aQuery);
    return rows;
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The ids 1 and 7 leave a
// gap, which lets a test ask for an id that has no row.
void MakeHeroes(const std::string& aPath) {
    ASSERT_EQ(SQLiteCreateDB(aPath.c_str()), 0);
    ASSERT_EQ(
        SQLiteExecute(aPath.c_str(), "CREATE TABLE Heros (id INTEGER PRIMARY KEY, name TEXT, power REAL, data BLOB)"),
        0);
    ASSERT_EQ(
        SQLiteExecute(aPath.c_str(), "INSERT INTO Heros VALUES (1, 'Ayla', 2.5, NULL), (7, '\xe6\x9d\x8e', 10, NULL)"),
        0);
    // Zero bytes at the start and in the middle show whether the blob is cut short by string
    // handling on the way in or out.
    const uint8_t blob[] = {0, 1, 0, 255};
    ASSERT_EQ(SQLiteExecuteBinary(aPath.c_str(), "UPDATE Heros SET data = ? WHERE id = 7", 1, blob, 4), 0);
}

}  // namespace

TEST(SqliteTest, DiskDatabaseRowsReadInCallerOrder) {
    TempFolder temp;
    const std::string db = temp / "Heros.db";
    MakeHeroes(db);
    void* query = nullptr;
    ASSERT_EQ(SQLiteSelect(db.c_str(), "SELECT * FROM Heros ORDER BY id", &query, 0), 0);
    ASSERT_NE(query, nullptr);
    auto rows = ReadAll(query);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["name"], std::make_pair(std::string("Ayla"), SQLITE_TEXT));
    EXPECT_EQ(rows[0]["power"], std::make_pair(std::string("2.5"), SQLITE_FLOAT));
    EXPECT_EQ(rows[0]["data"], std::make_pair(std::string(), SQLITE_NULL));
    EXPECT_EQ(rows[1]["id"], std::make_pair(std::string("7"), SQLITE_INTEGER));
    // The explicit length of 4 is needed, as the literal alone would end at its first zero byte
    // and compare as empty.
    EXPECT_EQ(rows[1]["data"], std::make_pair(std::string("\0\1\0\xff", 4), SQLITE_BLOB));

    query = nullptr;
    ASSERT_EQ(SQLiteSelectById(db.c_str(), "Heros", 7, &query, 0), 0);
    rows = ReadAll(query);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["name"].first, "\xe6\x9d\x8e");

    query = nullptr;
    EXPECT_NE(SQLiteSelect(db.c_str(), "SELECT * FROM Nowhere", &query, 0), 0);
    EXPECT_EQ(query, nullptr) << "a failed query leaves the handle zero";
    // Id 1 is taken, so the primary key refuses the row. The count of 2 further down confirms that
    // nothing was added.
    EXPECT_NE(SQLiteExecute(db.c_str(), "INSERT INTO Heros VALUES (1, 'again', 0, NULL)"), 0);

    EXPECT_EQ(SQLiteCloseAllDBPtr(), 0);
    EXPECT_EQ(SQLiteCloseAllDBPtr(), 0) << "a second release finds nothing open";
    query = nullptr;
    ASSERT_EQ(SQLiteSelect(db.c_str(), "SELECT count(*) AS n FROM Heros", &query, 0), 0) << "reopens after release";
    EXPECT_EQ(ReadAll(query)[0]["n"].first, "2");
    // Lets go of the reopened file before the temporary folder is removed.
    SQLiteCloseAllDBPtr();
}

// A kept statement can go wrong through an old binding, a second read at the same time, changed
// data, a changed table or a replaced file. Both ways of reading go through all of these in the
// same order.
TEST(SqliteTest, ReadsStayRightWhileTheirStatementIsKeptBetweenThem) {
    // By id, and by a query with its values bound: both keep their statement between reads.
    using Select = std::function<int32_t(const std::string&, int, void**)>;
    const std::pair<const char*, Select> readers[] = {
        {"by id", [](const std::string& aDb, int aId,
                     void** aQuery) { return SQLiteSelectById(aDb.c_str(), "Heros", aId, aQuery, 0); }},
        {"by a query",
         [](const std::string& aDb, int aId, void** aQuery) {
             QvSqliteValue id{};
             id.type = SQLITE_INTEGER;
             id.integer = aId;
             return SQLiteSelectValues(aDb.c_str(), "SELECT * FROM Heros WHERE id = ?", 1, &id, aQuery, 0);
         }},
    };
    for (const auto& [reader, select] : readers) {
        SCOPED_TRACE(reader);
        TempFolder temp;
        const std::string db = temp / "Heros.db";
        MakeHeroes(db);
        // Reads one row to the end and finalizes it, so the statement is free again when the next
        // call wants it. An id without a row gives "none".
        const auto nameOf = [&](int aId) {
            void* query = nullptr;
            EXPECT_EQ(select(db, aId, &query), 0);
            auto rows = ReadAll(query);
            return rows.empty() ? std::string("none") : rows[0]["name"].first;
        };
        EXPECT_EQ(nameOf(1), "Ayla");
        EXPECT_EQ(nameOf(7), "\xe6\x9d\x8e");
        // No row has id 3. If the value 7 from the read before were still bound, that row's name
        // would come back.
        EXPECT_EQ(nameOf(3), "none") << "the id of the read before is not left bound";

        // Two reads of one table open at once each get a statement of their own.
        void* first = nullptr;
        void* second = nullptr;
        ASSERT_EQ(select(db, 1, &first), 0);
        ASSERT_EQ(select(db, 7, &second), 0);
        // The second read finishes before the first. With a shared statement, binding 7 would have
        // turned the first read into a read of row 7 as well.
        EXPECT_EQ(ReadAll(second)[0]["id"].first, "7");
        EXPECT_EQ(ReadAll(first)[0]["id"].first, "1");

        ASSERT_EQ(SQLiteExecute(db.c_str(), "UPDATE Heros SET name = 'Brix' WHERE id = 1"), 0);
        EXPECT_EQ(nameOf(1), "Brix");
        ASSERT_EQ(SQLiteExecute(db.c_str(),
                                "DROP TABLE Heros; CREATE TABLE Heros (id INTEGER PRIMARY KEY, title TEXT);"
                                "INSERT INTO Heros VALUES (1, 'Warden')"),
                  0);
        void* query = nullptr;
        ASSERT_EQ(select(db, 1, &query), 0);
        auto rows = ReadAll(query);
        ASSERT_EQ(rows.size(), 1u);
        // Both readers select all columns, so a statement prepared before the drop would still
        // describe the old ones, with "name" among them.
        EXPECT_EQ(rows[0].count("name"), 0u) << "a table made anew is read with its new columns";
        EXPECT_EQ(rows[0]["title"].first, "Warden");

        // A read still out when its database closes finishes, and a file put in its place is read anew.
        ASSERT_EQ(select(db, 1, &query), 0);
        SQLiteCloseDBPtr(db.c_str());
        EXPECT_EQ(ReadAll(query)[0]["title"].first, "Warden");
        // The file is removed only after the open read has finished. MakeHeroes then creates the
        // same path again, and the old name shows that neither the former connection nor its data
        // is in use.
        std::filesystem::remove(db);
        MakeHeroes(db);
        EXPECT_EQ(nameOf(1), "Ayla");
        SQLiteCloseAllDBPtr();
    }
}

TEST(SqliteTest, PackagedDatabaseIsReadFromAFolderAZipOrTheAssetPack) {
    TempFolder temp;
    MakeHeroes(temp / "Heros.db");
    // Closes the database before its file is read, so that the bytes copied into the packages are
    // those of a finished file that nothing holds open.
    SQLiteCloseAllDBPtr();
    const std::vector<uint8_t> image = ReadFile(temp / "Heros.db");
    WriteFile(temp / "package/sqlite/Heros.db", image);
    MakeZip(temp / "package.zip", {{"assets/sqlite/Heros.db", image}}, false);
    // The same relative path is found below three prefixes: none in the folder, "assets/" in the
    // zip, and "respack/assets/" in the pack, where the first part comes from SetObbPath and the
    // second from SQLiteSetUseObb.
    MakeZip(temp / "pack.zip", {{"respack/assets/sqlite/Heros.db", image}}, false);
    for (std::string root : {"package", "package.zip", "pack"}) {
        // Drops the root of the pass before, so a database can only be found through the one set
        // next.
        CleanFileSystem();
        if (root == "pack") {
            ASSERT_EQ(SetObbPath((temp / "pack.zip").c_str(), "respack"), 0);
            SQLiteSetUseObb("assets/");
        } else {
            SetAAssetMgr((void*)(temp / root).c_str());
        }
        void* query = nullptr;
        const char* path = "sqlite/Heros.db";
        // The final 1 asks for the package, where the tests on disk files pass 0.
        ASSERT_EQ(SQLiteSelect(path, "SELECT name FROM Heros WHERE id = 1", &query, 1), 0) << root;
        auto rows = ReadAll(query);
        ASSERT_EQ(rows.size(), 1u) << root;
        EXPECT_EQ(rows[0]["name"].first, "Ayla") << root;
        // All three roots use the same relative path, so a database left open would answer for the
        // next root without its package being read.
        EXPECT_EQ(SQLiteCloseDBPtr(path), 0);
    }
    CleanFileSystem();
}

TEST(LzmaTest, ReadsWhatXzWritesInBothFormatsAndRefusesACutFile) {
    TempFolder temp;
    std::vector<uint8_t> text;
    // Repeats ten characters and adds 1 to every 977th byte, starting with the first, where 'q'
    // becomes 'r'. The text packs well, yet a decoder that merely repeats the pattern would be
    // caught.
    for (int i = 0; i < 20000; ++i) text.push_back(uint8_t("quorvalin "[i % 10] + (i % 977 == 0)));
    WriteFile(temp / "plain", text);
    for (const char* format : {"lzma", "xz"}) {
        const std::string packed = temp / (std::string("packed.") + format);
        ASSERT_EQ(Shell("xz --format=" + std::string(format) + " -c " + (temp / "plain") + " > " + packed), 0);
        const std::string out = temp / (std::string("out.") + format);
        EXPECT_EQ(LzmaUncompressFile(packed.c_str(), out.c_str()), 0) << format;
        EXPECT_EQ(ReadFile(out), text) << format;

        std::vector<uint8_t> cut = ReadFile(packed);
        // Half a file begins like a good one, so the fault only shows once the data runs out. It
        // must be reported and not taken for the end.
        cut.resize(cut.size() / 2);
        WriteFile(temp / "cut", cut);
        EXPECT_NE(LzmaUncompressFile((temp / "cut").c_str(), out.c_str()), 0) << format;
    }
    EXPECT_NE(LzmaUncompressFile((temp / "plain").c_str(), (temp / "x").c_str()), 0) << "not compressed";
    // A file that cannot be opened gives a code of 100 or more, a range apart from the 0 of
    // success.
    EXPECT_GE(LzmaUncompressFile((temp / "missing").c_str(), (temp / "x").c_str()), 100);

    // What the library writes, xz reads.
    ASSERT_EQ(LzmaCompressFile((temp / "plain").c_str(), (temp / "ours.lzma").c_str(), 9), 0);
    // Decoding with the xz tool checks the written file against another reader. A round trip
    // through the library alone would miss a mistake made the same way in both directions.
    ASSERT_EQ(Shell("xz --format=lzma -dc " + (temp / "ours.lzma") + " > " + (temp / "back")), 0);
    EXPECT_EQ(ReadFile(temp / "back"), text);
}

TEST(TrieFilterTest, InitCountsWordsFromAFileOnDiskOrInThePackage) {
    TempFolder temp;
    const std::string words = "bad\r\nworse\n\n\xe5\x9d\x8f\xe8\x9b\x8b\nbad\n";
    WriteFile(temp / "words.txt", std::vector<uint8_t>(words.begin(), words.end()));
    // The first "bad" ends in a carriage return and the last does not. Unless it is stripped they
    // count as two words and the result is 4 instead of 3.
    EXPECT_EQ(TrieFilterInit((temp / "words.txt").c_str(), 0, 0, " "), 3) << "blank lines and repeats do not count";
    MakeZip(temp / "package.zip", {{"assets/filter/words.txt", std::vector<uint8_t>(words.begin(), words.end())}},
            false);
    SetAAssetMgr((void*)(temp / "package.zip").c_str());
    // The 1 selects the package, where the path is looked up below "assets/". The count is 3 again
    // and not 6, so it does not add to the one from the call before.
    EXPECT_EQ(TrieFilterInit("filter/words.txt", 1, 0, ""), 3);
    // A missing file gives -1, which keeps it apart from a file without words.
    EXPECT_EQ(TrieFilterInit((temp / "missing.txt").c_str(), 0, 0, ""), -1);
    CleanFileSystem();
}
