/*
 * Checks what scripts get when they read config databases through SQLiteForTs. The fixture first
 * writes a small table with the storage adapter manager, closes it, and then compares the bytes a
 * script reads with the records' own encoding. Results cross from script to test as text: binary
 * payloads are turned into hex on both sides and compared as strings. The later tests vary the
 * source: text payloads, tables made by the sqlite3 program, damaged files and packaged files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ConfigTestSupport.h"
#include "ScriptTestSupport.h"
#include "audio.pb.h"
#include "host/config/records/HeroEffect.h"
#include "host/config/runtime/SQLiteForTs.h"
#include "host/config/tools/StorageAdapterManager.h"
#include "host/records/RecordCodec.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::Testing {
namespace {

namespace fs = std::filesystem;

// The variable exists for its initializer, which registers the environment during static
// initialization, before the tests run. GoogleTest takes ownership of the object and calls its
// TearDown after the last test, so nothing here may delete it.
[[maybe_unused]] testing::Environment* const kShutdown =
    testing::AddGlobalTestEnvironment(new Engine::Testing::ScriptEngineShutdown);

// Writes two lower-case digits per byte, high half first, to match the script's hex function
// character for character. The loop reads unsigned char because a byte such as 0xff in a signed
// char would give a negative index into digits.
std::string Hex(const std::string& aBytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : aBytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

/// A protobuf table of three sounds written by the storage adapter manager, and a script environment
/// that reads it through Quorvalin.Framework.SQLiteForTs.
class ReaderFromScripts : public ConfigTest {
protected:
    // The base SetUp must run first: it creates mDir, on which Path and therefore the database
    // file depend.
    void SetUp() override {
        ConfigTest::SetUp();
        mEnv = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<Engine::Testing::NoModules>()});
        // These globals stay in the environment for the test's later Eval calls. all() joins the
        // entries in the order the map yields them, as "3:hex 7:hex", so comparing its text also
        // checks the row order.
        Eval(
            "global.R = require('host').Quorvalin.Framework.SQLiteForTs;"
            "global.hex = b => [...new Uint8Array(b)].map(x => x.toString(16).padStart(2, '0')).join('');"
            "global.all = (p, t, apk) => { const m = R.getDbAllData(p, t, apk);"
            "  return [...m].map(([k, v]) => k + ':' + hex(v)).join(' '); };");
        Tools::ConfFileInfo info{"EffectAudio", Path("Audio.db"), {}, {}, {}, 0, "PbAdapter"};
        Tools::StorageAdapterManager manager;
        manager.Initialize({{info.ConfName, info}});
        ASSERT_EQ(manager.CreateConfFile<pb::EffectAudio>(), 0);
        // The ids go in out of order, 12, 3, 7, while the expected text below is built as 3, 7,
        // 12. A reader that returned rows in order of insertion would fail the comparison.
        for (int id : {12, 3, 7}) {
            pb::EffectAudio sound;
            sound.set_id(id);
            sound.set_effectname("fx" + std::to_string(id));
            ASSERT_EQ(manager.InsertConf(sound, false), 0);
        }
        for (int id : {3, 7, 12}) {
            pb::EffectAudio sound;
            sound.set_id(id);
            sound.set_effectname("fx" + std::to_string(id));
            // The struct row with id 0, which creating the table adds, is left out of the expected
            // text because getDbAllData does not return it.
            mExpected +=
                (mExpected.empty() ? "" : " ") + std::to_string(id) + ":" + Hex(Records::RecordCodec::Encode(sound));
        }
        manager.CloseAllConfFile();
    }
    // The script environment is destroyed and garbage collected before the base TearDown closes
    // the databases and ends the log.
    void TearDown() override {
        mEnv.reset();
        Engine::ScriptEnvironment::CollectGarbage();
        ConfigTest::TearDown();
    }
    std::string Eval(const std::string& aCode) { return mEnv->EvalToString(aCode, "test.js"); }
    // Adds quotes but escapes nothing, so text holding a single quote or a backslash would break
    // or change the script literal. The paths and table names passed here must hold neither;
    // double quotes are fine.
    static std::string Quote(const std::string& aText) { return "'" + aText + "'"; }

    std::unique_ptr<Engine::ScriptEnvironment> mEnv;
    std::string mExpected;
};

TEST_F(ReaderFromScripts, EveryDataRowInIdOrderAndOneRowById) {
    const std::string db = Quote(Path("Audio.db"));
    EXPECT_EQ(Eval("all(" + db + ", 'EffectAudio', false)"), mExpected);
    pb::EffectAudio seven;
    seven.set_id(7);
    seven.set_effectname("fx7");
    EXPECT_EQ(Eval("hex(R.getDbRowDataById(" + db + ", 'EffectAudio', 7, false))"),
              Hex(Records::RecordCodec::Encode(seven)));
    // Asking for id 0 directly does return the struct row, although getDbAllData leaves it out.
    EXPECT_TRUE(Eval("String.fromCharCode(...new Uint8Array(R.getDbRowDataById(" + db + ", 'EffectAudio', 0, false)))")
                    .starts_with("version:"));
    // An id without a row gives a buffer of length 0. The next check tells this case from a failed
    // read, which gives the same empty buffer but also logs a line.
    EXPECT_EQ(Eval("R.getDbRowDataById(" + db + ", 'EffectAudio', 99, false).byteLength"), "0");
    EXPECT_FALSE(Logged("not find line")) << "no row is no failure";
    // The answer is empty even though the table read above has a row with id 3.
    EXPECT_EQ(Eval("R.getDataBySelectedValue('EffectAudio', 'id', '3').size"), "0");
}

// A text payload table decoded where the scripts decode it: the struct row splits into its name,
// type and default lists, and a data row's payload into one field per name, quotes undone.
TEST_F(ReaderFromScripts, ATextPayloadSplitsWithTheDialectsOwnSplitters) {
    // HeroID is listed as an index column, which gives it a column of its own in the table and
    // takes it out of the payload.
    Tools::ConfFileInfo info{"HeroEffect", Path("Effect.db"), {}, {"HeroID"}, {}, 0, "CsvAdapter"};
    Tools::StorageAdapterManager manager;
    manager.Initialize({{info.ConfName, info}});
    ASSERT_EQ(manager.CreateConfFile<Game::Config::HeroEffect>(), 0);
    Game::Config::HeroEffect effect;
    effect.Id = 4;
    effect.HeroID = 40;
    effect.FadeOut = "fx/fade, \"slow\"";
    effect.version = "v2";
    ASSERT_EQ(manager.InsertConf(effect, false), 0);
    manager.CloseAllConfFile();

    // row turns each byte into one character, which is enough for the ASCII text used here.
    // SplitString has an out parameter, which the script passes as an object whose value field
    // receives the list; fields hides that from the checks.
    Eval(
        "global.C = require('host').Quorvalin.Framework.Config.ConfigUtils;"
        "global.row = id => String.fromCharCode(...new Uint8Array(R.getDbRowDataById(" +
        Quote(Path("Effect.db")) +
        ", 'HeroEffect', id, false)));"
        "global.fields = text => { const out = { value: [] }; C.SplitString(text, out); return out.value; };");
    // The struct row has three parts separated by "/~": names, types and defaults. Names and
    // defaults both count 17, so a field's position means the same in each list.
    EXPECT_EQ(Eval("{ const [names, types, defaults] = C.SplitString(row(0), '/~');"
                   "[names.split(',').length, types.split(',')[0], types.split(',')[2], fields(defaults).length]"
                   ".join() }"),
              "17,int,string,17");
    // Names and values are paired by position. FadeOut holds a comma and quotes and still comes
    // back as one field, which keeps version in its place after it. IsNeed was never set and reads
    // as 0, and HeroID is missing because it is not part of the payload.
    EXPECT_EQ(Eval("{ const names = C.SplitString(row(0), '/~')[0].split(','); const values = fields(row(4));"
                   "const record = {}; names.forEach((n, i) => record[n] = values[i]);"
                   "[values.length, record.IsNeed, record.FadeOut, record.version, 'HeroID' in record].join('|') }"),
              "17|0|fx/fade, \"slow\"|v2|false");
    EXPECT_EQ(Eval("JSON.stringify(C.SplitAsCsv('a,\"b,c\"\\r\\nd'))"), "[[\"a\",\"b,c\"],[\"d\"]]");
    // This separator cuts between the inner arrays and leaves the outer brackets on the pieces:
    // "[[1,2" and "3,4]]".
    EXPECT_EQ(Eval("C.SplitString('[[1,2],[3,4]]', C.STRING_TO_ARRAY_ARRAY_SEPARATOR).join('|')"), "[[1,2|3,4]]");
}

// Rows written by other means: the struct row is left out wherever it sorts, not the first row.
TEST_F(ReaderFromScripts, OnlyTheStructRowIsLeftOut) {
    // T has its struct row in the middle, between -2 and 5; U has none; E has nothing else.
    // Dropping the first row would lose -2 from T and 4 from U. The cells are plain text and come
    // out as their bytes, so 'neg' reads as 6e6567.
    const std::string db = Path("Other.db");
    ASSERT_EQ(Sqlite3(db,
                      "create table T (id INTEGER PRIMARY KEY, quorvalin);"
                      "insert into T values (-2, 'neg'), (0, 'struct'), (5, 'five');"
                      "create table U (id INTEGER PRIMARY KEY, quorvalin); insert into U values (4, 'four');"
                      "create table E (id INTEGER PRIMARY KEY, quorvalin); insert into E values (0, 's')"),
              "");
    EXPECT_EQ(Eval("all(" + Quote(db) + ", 'T', false)"), "-2:6e6567 5:66697665");
    EXPECT_EQ(Eval("all(" + Quote(db) + ", 'U', false)"), "4:666f7572");
    EXPECT_EQ(Eval("R.getDbAllData(" + Quote(db) + ", 'E', false).size"), "0");
}

// Hostile table names execute nothing; a missing, cut or corrupt database gives the warning and an
// empty result, and reading makes no file.
TEST_F(ReaderFromScripts, BadNamesAndBadFilesGiveTheWarningAndNothing) {
    const std::string good = Path("Audio.db");
    const std::string hostile[] = {"EffectAudio; DROP TABLE EffectAudio", "EffectAudio\" WHERE 1; --",
                                   "sqlite_master UNION SELECT 1, sql FROM sqlite_master"};
    for (const auto& name : hostile) {
        EXPECT_EQ(Eval("R.getDbAllData(" + Quote(good) + ", " + Quote(name) + ", false).size"), "0") << name;
        EXPECT_EQ(Eval("R.getDbRowDataById(" + Quote(good) + ", " + Quote(name) + ", 3, false).byteLength"), "0");
    }
    // Both calls log the database path: reading a whole table says "not find table", reading by id
    // says "not find line" with the id.
    EXPECT_TRUE(Logged("not find table:" + good));
    EXPECT_TRUE(Logged("not find line 3 in table " + good));
    EXPECT_EQ(Eval("all(" + Quote(good) + ", 'EffectAudio', false)"), mExpected) << "the table is still whole";

    // The file is now measured and copied through the file system, so the connections opened by
    // the reads above are closed first.
    Framework::Native::SQLiteCloseAllDBPtr();
    const auto size = fs::file_size(good);
    fs::copy_file(good, Path("Cut.db"));
    // The first half keeps the start of the database file but loses the pages after it. Corrupt.db
    // differs in that it does not even begin with a SQLite header.
    fs::resize_file(Path("Cut.db"), size / 2);
    std::ofstream(Path("Corrupt.db"), std::ios::binary) << std::string(4096, 'x');
    for (const char* file : {"Cut.db", "Corrupt.db", "Missing.db"}) {
        const std::string path = Path(file);
        EXPECT_EQ(Eval("R.getDbAllData(" + Quote(path) + ", 'EffectAudio', false).size"), "0") << file;
        EXPECT_EQ(Eval("R.getDbRowDataById(" + Quote(path) + ", 'EffectAudio', 12, false).byteLength"), "0") << file;
        EXPECT_TRUE(Logged("not find table:" + path)) << file;
    }
    EXPECT_FALSE(fs::exists(Path("Missing.db")));
}

// The same table inside a package folder, a zipped package and an asset pack.
TEST_F(ReaderFromScripts, PackagedTablesReadFromEveryKindOfPackage) {
    // The three layouts differ in what precedes sqlite/Audio.db: nothing in the plain folder,
    // assets/ in the zipped package, and respack/assets/ in the pack. The scripts ask for the same
    // relative path each time.
    const fs::path image = Path("Audio.db");
    fs::create_directories(mDir / "folder/sqlite");
    fs::copy_file(image, mDir / "folder/sqlite/Audio.db");
    fs::create_directories(mDir / "zipped/assets/sqlite");
    fs::copy_file(image, mDir / "zipped/assets/sqlite/Audio.db");
    fs::create_directories(mDir / "pack/respack/assets/sqlite");
    fs::copy_file(image, mDir / "pack/respack/assets/sqlite/Audio.db");
    // This needs the zip program. The entries are stored relative to the current folder, hence the
    // cd before each call, and the && chain makes a failure of either step a nonzero result.
    ASSERT_EQ(std::system(("cd '" + (mDir / "zipped").string() +
                           "' && zip -qr ../package.zip assets && cd ../pack && "
                           "zip -qr ../pack.zip respack")
                              .c_str()),
              0);
    const std::string folder = (mDir / "folder").string(), zipped = (mDir / "package.zip").string();
    // Both roots serve the same relative path, so each pass ends by closing the databases; a
    // connection kept open from the folder could otherwise answer for the zipped package.
    for (const std::string& root : {folder, zipped}) {
        CleanFileSystem();
        SetAAssetMgr(const_cast<char*>(root.c_str()));
        EXPECT_EQ(Eval("all('sqlite/Audio.db', 'EffectAudio', true)"), mExpected) << root;
        EXPECT_EQ(Eval("R.getDbAllData('sqlite/Audio.db', 'EffectAudio', false).size"), "0") << "not on disk";
        Framework::Native::SQLiteCloseAllDBPtr();
    }
    CleanFileSystem();
    // The two calls supply the two parts of the prefix, respack here and assets/ below, which
    // together lead to respack/assets/sqlite/Audio.db inside the pack.
    ASSERT_EQ(SetObbPath((mDir / "pack.zip").c_str(), "respack"), 0);
    SQLiteSetUseObb("assets/");
    EXPECT_EQ(Eval("all('sqlite/Audio.db', 'EffectAudio', true)"), mExpected);
    // The package source was set through free functions and not through the fixture, so TearDown
    // does not undo it and the test does so itself.
    CleanFileSystem();
}

}  // namespace
}  // namespace Quorvalin::Testing
