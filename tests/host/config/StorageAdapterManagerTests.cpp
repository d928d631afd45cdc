/*
 * Follows config records through the storage adapter manager into SQLite files and back. A
 * manifest entry gives each table its file, its adapter (CsvAdapter for text payloads, PbAdapter
 * for protobuf), its index columns and its id ranges. Creating a table also writes a struct row
 * with id 0 that describes the payload, so row counts taken with sqlite3 are one higher per file
 * than the records inserted. The tests cover round trips, refused writes, partitioned tables,
 * failed creation and unreadable payloads, and compare the files with what the sqlite3 program
 * sees.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ConfigTestSupport.h"
#include "audio.pb.h"
#include "host/config/codec/ConfigUtils.h"
#include "host/config/records/HeroEffect.h"
#include "host/config/records/Heros.h"
#include "host/config/tools/StorageAdapterManager.h"
#include "host/records/RecordCodec.h"
#include "skill.pb.h"

namespace Quorvalin::Tools {
namespace {

namespace fs = std::filesystem;
using Game::Config::HeroEffect;
using Game::Config::Heros;

// The digits are upper case to match what SQLite's hex() prints.
std::string Hex(const std::string& aBytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : aBytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Removes the line end that sqlite3 prints after its last row. It strips as many as there are, so
// a value that itself ends in a line end would lose that too.
std::string Chomp(std::string aText) {
    while (!aText.empty() && aText.back() == '\n') aText.pop_back();
    return aText;
}

class StorageAdapterManagerTest : public ::Quorvalin::Testing::ConfigTest {
protected:
    /// A manifest entry of one table in `aFile` under the test's folder.
    ConfFileInfo Entry(const std::string& aName, const std::string& aAdapter, const std::string& aFile) {
        ConfFileInfo info;
        info.ConfName = aName;
        info.FilePath = Path(aFile);
        info.StorageAdapterName = aAdapter;
        return info;
    }
    // The manifest is keyed by ConfName, so of two entries with the same name the later one wins.
    // A second call replaces the manifest: after Use({}) the manager no longer knows the tables.
    void Use(std::vector<ConfFileInfo> aEntries) {
        std::map<std::string, ConfFileInfo> manifest;
        for (auto& e : aEntries) manifest[e.ConfName] = e;
        mManager.Initialize(std::move(manifest));
    }
    // The values are chosen to strain the text form: nested arrays, quotes inside an array
    // element, and a text with a comma, quotes and a line end. ModelId follows from the id, so
    // hero 5 has model 35.
    static Heros Hero(int64_t aId) {
        Heros hero;
        hero.id = aId;
        hero.ModelId = 30 + aId;
        hero.AnimateResourcePath = "anim/hero_" + std::to_string(aId);
        hero.SkillID = {1, 2, 3};
        hero.AddtionalSkill = {{1, 2}, {3, 4}};
        hero.ViewBossTimeline = {"tl/a", "tl/\"b\""};
        hero.TeamHeroPaintingVoice = "one, \"two\"\nthree";
        hero.version = "v1";
        return hero;
    }

    StorageAdapterManager mManager;
};

// A text payload table as the sqlite3 program sees it: the struct row with its name, type and
// defaults lists, the data row with its fields in declaration order; and the record reads back whole,
// a text with a comma, quotes and a line end included.
TEST_F(StorageAdapterManagerTest, ATextTableReadsWithSqlite3AndBackIntoTheRecord) {
    Use({Entry("Heros", "CsvAdapter", "Heros.db")});
    ASSERT_EQ(mManager.CreateConfFile<Heros>(), 0);
    ASSERT_TRUE(mManager.IsConfExist<Heros>());
    const Heros hero = Hero(5);
    ASSERT_EQ(mManager.InsertConf(hero, false), 0);

    const std::string db = Path("Heros.db");
    EXPECT_EQ(Chomp(Sqlite3(db, "select sql from sqlite_master where name='Heros'")),
              "CREATE TABLE Heros (id INTEGER PRIMARY KEY,quorvalin)");
    // Row 0 is the struct row. It splits at "/~" into names, types and defaults, and the names
    // begin with ModelId because the id has its own column and is not part of the payload.
    const std::string structRow = Chomp(Sqlite3(db, "select quorvalin from Heros where id=0"));
    std::vector<std::string> parts = Framework::Config::ConfigUtils::SplitString(structRow, "/~");
    ASSERT_EQ(parts.size(), 3u) << structRow;
    EXPECT_TRUE(parts[0].starts_with("ModelId,IsBreak,")) << parts[0];
    EXPECT_TRUE(parts[0].ends_with(",IsAllowChangeScene,version"));
    EXPECT_TRUE(parts[1].starts_with("int,int,")) << parts[1];
    EXPECT_NE(parts[1].find(",int[][],int[][],"), std::string::npos);
    // 63 commas separate 64 empty defaults, the same number as the fields of the data row below.
    EXPECT_EQ(parts[2], std::string(63, ',')) << "one empty default per payload field";

    std::vector<std::string> fields;
    Framework::Config::ConfigUtils::SplitString(Chomp(Sqlite3(db, "select quorvalin from Heros where id=5")), fields);
    ASSERT_EQ(fields.size(), 64u);
    // The indexes are positions in the record's declaration order without the id, so adding or
    // moving a field in Heros shifts them. A flat array is stored as 1,2,3 without brackets, a
    // nested one with them.
    EXPECT_EQ(fields[0], "35");
    EXPECT_EQ(fields[11], "anim/hero_5");
    EXPECT_EQ(fields[20], "1,2,3");
    EXPECT_EQ(fields[22], "[[1,2],[3,4]]");
    EXPECT_EQ(fields[52], "one, \"two\"\nthree");
    EXPECT_EQ(fields[63], "v1");

    auto back = mManager.QueryConfById<Heros>(5);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 5);
    EXPECT_EQ(back->ModelId, 35);
    EXPECT_EQ(back->SkillID, hero.SkillID);
    EXPECT_EQ(back->AddtionalSkill, hero.AddtionalSkill);
    EXPECT_EQ(back->ViewBossTimeline, hero.ViewBossTimeline);
    EXPECT_EQ(back->TeamHeroPaintingVoice, hero.TeamHeroPaintingVoice);
    EXPECT_EQ(back->version, "v1");
    EXPECT_TRUE(back->RPGSkillUnlock.empty());

    // No row of that id: a record of initial values.
    auto none = mManager.QueryConfById<Heros>(77);
    // A text table answers a missing id with a record whose id is 0, so a caller has to look at
    // the id and not just at whether a record came back.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->id, 0);
}

TEST_F(StorageAdapterManagerTest, AValueTheTextFormCannotCarryIsRefusedWithALogLine) {
    Use({Entry("Heros", "CsvAdapter", "Heros.db")});
    ASSERT_EQ(mManager.CreateConfFile<Heros>(), 0);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(Heros&);
        const char* logged;
    };
    // Each value would read back as something else. The element "a,b" would split in two, and the
    // ragged {{1},{2,3}} would return as {{1,0},{2,3}}, since ConfigUtils fills short rows with 0.
    const Case cases[] = {
        {"an element with a comma", [](Heros& h) { h.ViewBossTimeline = {"a,b"}; }, "ViewBossTimeline"},
        {"an element with a bracket", [](Heros& h) { h.ViewBossTimeline = {"[x"}; }, "ViewBossTimeline"},
        {"a ragged array", [](Heros& h) { h.AddtionalSkill = {{1}, {2, 3}}; }, "AddtionalSkill"},
        {"a carriage return in the last field", [](Heros& h) { h.version = "a\rb"; }, "version"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh hero that is otherwise valid, so the refusal and the field
        // named in the log come from the one spoiled value.
        Heros hero = Hero(9);
        c.spoil(hero);
        EXPECT_EQ(mManager.InsertConf(hero, false), 1) << c.name;
        EXPECT_TRUE(Logged(std::string("the value of ") + c.logged)) << c.name;
    }
    // The one row is the struct row: none of the refused heroes left anything behind.
    EXPECT_EQ(Chomp(Sqlite3(Path("Heros.db"), "select count(*) from Heros")), "1");
}

// A protobuf table with an AUTOINCREMENT id and a unique index: SQLite picks the ids, the payload is
// the record's own encoding, and what the unique constraint refuses is refused.
TEST_F(StorageAdapterManagerTest, AProtobufTableReadsWithSqlite3) {
    ConfFileInfo info = Entry("EffectAudio", "PbAdapter", "Audio.db");
    // The column is listed twice on purpose: the first list gives EffectName its own column, the
    // second makes that column UNIQUE.
    info.IndexColumnNameArray = {"EffectName"};
    info.UniqueIndexArray = {"EffectName"};
    info.PrimaryKeyAutoInc = 1;
    Use({info});
    ASSERT_EQ(mManager.CreateConfFile<pb::EffectAudio>(), 0);
    pb::EffectAudio boom;
    boom.set_effectname("boom");
    // The added element is itself empty, yet it must survive the round trip; the size check on the
    // record read back below depends on it.
    boom.add_audioinfoarr();
    // With true and no id set, SQLite picks the id. The struct row already has 0, so this record
    // gets 1. The next record passes false and keeps its own id, 9.
    ASSERT_EQ(mManager.InsertConf(boom, true), 0);
    pb::EffectAudio hiss;
    hiss.set_id(9);
    hiss.set_effectname("hiss");
    ASSERT_EQ(mManager.InsertConf(hiss, false), 0);

    const std::string db = Path("Audio.db");
    EXPECT_EQ(Chomp(Sqlite3(db, "select sql from sqlite_master where name='EffectAudio'")),
              "CREATE TABLE EffectAudio (id INTEGER PRIMARY KEY AUTOINCREMENT,effectname UNIQUE,quorvalin)");
    // In the struct row an index column holds the name of its type, here string, and the payload
    // starts with "version:" followed by further text.
    const std::string structRow = Chomp(Sqlite3(db, "select id, effectname, quorvalin from EffectAudio where id=0"));
    EXPECT_TRUE(structRow.starts_with("0|string|version:")) << structRow;
    EXPECT_GT(structRow.size(), std::string("0|string|version:").size());
    EXPECT_EQ(Chomp(Sqlite3(db,
                            "select id, effectname, typeof(quorvalin), hex(quorvalin) from EffectAudio where "
                            "id>0 order by id")),
              "1|boom|blob|" + Hex(Records::RecordCodec::Encode(boom)) + "\n9|hiss|blob|" +
                  Hex(Records::RecordCodec::Encode(hiss)));

    pb::EffectAudio again;
    again.set_id(10);
    again.set_effectname("boom");
    // The id 10 is free; the refusal comes from the name, which the first record already holds.
    EXPECT_EQ(mManager.InsertConf(again, false), 1);
    again.set_effectname("string");  // the struct row holds the type name in the unique column
    EXPECT_EQ(mManager.InsertConf(again, false), 1);

    // The caller uses the name from the manifest, EffectName, although the column in the file is
    // called effectname.
    auto byIndex = mManager.QueryByIndexColumn<pb::EffectAudio>("EffectName", "hiss");
    ASSERT_EQ(byIndex.size(), 1u);
    EXPECT_EQ(byIndex[0].id(), 9);
    auto byId = mManager.QueryConfById<pb::EffectAudio>(1);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->effectname(), "boom");
    EXPECT_EQ(byId->audioinfoarr_size(), 1);

    // Values go in bound, never as statement text.
    EXPECT_TRUE(mManager.QueryByIndexColumn<pb::EffectAudio>("EffectName", "x' OR '1'='1").empty());
    EXPECT_EQ(mManager.DeleteConf<pb::EffectAudio>("EffectName", "x' OR '1'='1"), 0);
    // Here it is the column name that is no plain identifier. The result is empty, and the count
    // below still finds three rows: the struct row, boom and hiss.
    EXPECT_TRUE(mManager.QueryByIndexColumn<pb::EffectAudio>("EffectName = EffectName --", "hiss").empty());
    EXPECT_EQ(Chomp(Sqlite3(db, "select count(*) from EffectAudio")), "3");

    // Cleaning removes the struct row along with the records and also empties sqlite_sequence, so
    // both counts are 0.
    EXPECT_EQ(mManager.CleanConfFile<pb::EffectAudio>(), 0);
    EXPECT_EQ(Chomp(Sqlite3(db, "select count(*) from EffectAudio; select count(*) from sqlite_sequence")), "0\n0");
}

TEST_F(StorageAdapterManagerTest, RefusedWritesChangeNothing) {
    Use({Entry("Heros", "CsvAdapter", "Heros.db"), Entry("SkillData", "PbAdapter", "Skill.db"),
         Entry("HeroEffect", "XmlAdapter", "Effect.db")});
    ASSERT_EQ(mManager.CreateConfFile<Heros>(), 0);
    ASSERT_EQ(mManager.CreateConfFile<pb::SkillData>(), 0);
    EXPECT_EQ(mManager.CreateConfFile<Heros>(), 1) << "the table exists";
    EXPECT_TRUE(Logged("Heros Create ConfFile Err !"));

    // A default record has id 0, which belongs to the struct row. Storing it would collide with
    // the description of the table.
    EXPECT_EQ(mManager.InsertConf(Heros(), false), 1);
    EXPECT_TRUE(Logged("Table Heros Forbid Insert Data To Id 0"));
    EXPECT_EQ(mManager.InsertConf(pb::SkillData(), false), 1) << "an absent id counts as 0";
    EXPECT_TRUE(Logged("Table SkillData Forbid Insert Data To Id 0"));
    pb::SkillData negative;
    negative.set_id(-5);
    EXPECT_EQ(mManager.InsertConf(negative, false), 0) << "a set id is kept, below 0 too";
    EXPECT_EQ(Chomp(Sqlite3(Path("Skill.db"), "select id from SkillData order by id")), "-5\n0");
    // The id passed as an argument decides: 0 is refused although the record itself has id 3.
    EXPECT_EQ(mManager.UpdateConf(Hero(3), 0, false), 1);
    EXPECT_TRUE(Logged("conf name:Heros invalid id 0"));
    EXPECT_EQ(Chomp(Sqlite3(Path("Heros.db"), "select count(*) from Heros")), "1");

    // A table outside the manifest fails; an unknown adapter name makes every operation a no-op.
    EXPECT_EQ(mManager.InsertConf(HeroEffect(), false), 0);
    EXPECT_EQ(mManager.CreateConfFile<HeroEffect>(), 0);
    EXPECT_FALSE(fs::exists(Path("Effect.db")));
    // With an unknown adapter the query returns an empty list, while for a table outside the
    // manifest it returns no value at all, as the check after Use({}) shows. Callers can tell the
    // two apart.
    EXPECT_EQ(mManager.QueryAllId<HeroEffect>(), std::vector<int>());
    Use({});
    EXPECT_EQ(mManager.InsertConf(Hero(4), false), 1);
    EXPECT_EQ(mManager.QueryAllId<Heros>(), std::nullopt);
    EXPECT_TRUE(Logged("add Heros's confinfo to manifest file first"));
}

TEST_F(StorageAdapterManagerTest, PartitionFilesByIdRange) {
    ConfFileInfo info = Entry("HeroEffect", "CsvAdapter", "HeroEffect.db");
    // Each entry gives a number, a first id and a last id. The order is mixed and two ranges
    // overlap: 260 lies in 101 to 300 and in 250 to 400.
    info.Partition = {{2, 101, 300}, {1, 1, 100}, {3, 250, 400}};
    info.IndexColumnNameArray = {"HeroID"};
    Use({info});
    struct Case {
        int64_t id;
        std::string file;
    };
    // The number becomes the suffix of the file name. The overlapping id 260 goes to file 2, and
    // 999, which is in no range, falls back to the name without a suffix and is logged.
    const Case cases[] = {{5, "HeroEffect_1.db"},
                          {150, "HeroEffect_2.db"},
                          {260, "HeroEffect_2.db"},
                          {350, "HeroEffect_3.db"},
                          {999, "HeroEffect.db"}};
    for (const auto& c : cases) EXPECT_EQ(StorageAdapterManager::GetRealConfFilePath(info, c.id), Path(c.file)) << c.id;
    EXPECT_TRUE(Logged("Can't find valid partition info. ConfName HeroEffect 999"));
    // The files are listed as 1, 2, 3 although the manifest has 2 first. Later results that join
    // several files follow this order.
    EXPECT_EQ(StorageAdapterManager::GetRealConfFilePaths(info),
              (std::vector<std::string>{Path("HeroEffect_1.db"), Path("HeroEffect_2.db"), Path("HeroEffect_3.db")}));
    ConfFileInfo single = info;
    // With a single partition the file name gets no suffix, even though the entry has number 7 and
    // its range holds id 5.
    single.Partition = {{7, 1, 10}};
    EXPECT_EQ(StorageAdapterManager::GetRealConfFilePath(single, 5), Path("HeroEffect.db"));

    ASSERT_EQ(mManager.CreateConfFile<HeroEffect>(), 0);
    for (int64_t id : {150, 5, 350}) {
        HeroEffect effect;
        effect.Id = id;
        effect.HeroID = id * 10;
        effect.Frozen = "ice";
        ASSERT_EQ(mManager.InsertConf(effect, true), 0) << id;
    }
    // The ids are joined file by file, not sorted as a whole. Each file begins with its own struct
    // row, hence the three zeros.
    EXPECT_EQ(mManager.QueryAllId<HeroEffect>(), (std::vector<int>{0, 5, 0, 150, 0, 350}));
    EXPECT_EQ(Chomp(Sqlite3(Path("HeroEffect_2.db"), "select id, heroid from HeroEffect order by id")),
              "0|int\n150|1500");
    // The caller gives no id, so no range can pick a file and the partition files are searched;
    // the match is in the third.
    auto byIndex = mManager.QueryByIndexColumn<HeroEffect>("HeroID", "3500");
    ASSERT_EQ(byIndex.size(), 1u);
    EXPECT_EQ(byIndex[0].Id, 350);
    EXPECT_EQ(byIndex[0].Frozen, "ice");

    // A failure in any partition file is reported, not only one in the last.
    ASSERT_EQ(Sqlite3(Path("HeroEffect_1.db"), "drop table HeroEffect"), "");
    // File 1 has lost its table, so the call reports 1, yet it goes on to file 2 and deletes the
    // row with HeroID 1500 there. A failure code therefore does not mean that nothing changed.
    EXPECT_EQ(mManager.DeleteConf<HeroEffect>("HeroID", "1500"), 1);
    EXPECT_EQ(Chomp(Sqlite3(Path("HeroEffect_2.db"), "select count(*) from HeroEffect")), "1")
        << "the other files are still served";
    EXPECT_EQ(mManager.UpdateConfScript<HeroEffect>(std::nullopt), 1);
    EXPECT_EQ(mManager.CleanConfFile<HeroEffect>(), 1);
    EXPECT_TRUE(Logged("conf name:HeroEffect clean err ! filePath " + Path("HeroEffect_1.db")));
    // Two of the three files may still have their table; one without it is enough for the table to
    // count as missing.
    EXPECT_FALSE(mManager.IsConfExist<HeroEffect>());
}

TEST_F(StorageAdapterManagerTest, ADigestIsTheVersionOfAProtobufTableAndLeavesATextTableDescribed) {
    ConfFileInfo skills = Entry("SkillData", "PbAdapter", "SkillData.db");
    skills.Partition = {{1, 1, 10}, {2, 11, 20}};
    Use({skills, Entry("HeroEffect", "CsvAdapter", "Effect.db")});
    ASSERT_EQ(mManager.CreateConfFile<pb::SkillData>(), 0);
    ASSERT_EQ(mManager.CreateConfFile<HeroEffect>(), 0);
    // Kept for comparison. The struct row of a text table lists the names, types and defaults by
    // which its payloads are read, so a digest written over it would make the rows unreadable.
    const std::string before = Sqlite3(Path("Effect.db"), "select quorvalin from HeroEffect where id=0");

    EXPECT_EQ(mManager.UpdateConfScript<pb::SkillData>("d41d8cd98f00b204"), 0);
    // The digest must reach each partition file, since each has its own struct row.
    for (const char* file : {"SkillData_1.db", "SkillData_2.db"})
        EXPECT_EQ(Chomp(Sqlite3(Path(file), "select quorvalin from SkillData where id=0")), "version:d41d8cd98f00b204");
    EXPECT_EQ(mManager.UpdateConfScript<HeroEffect>("d41d8cd98f00b204"), 0);
    EXPECT_EQ(Sqlite3(Path("Effect.db"), "select quorvalin from HeroEffect where id=0"), before);

    HeroEffect effect;
    effect.Id = 4;
    effect.Soul = "s";
    ASSERT_EQ(mManager.InsertConf(effect, false), 0);
    EXPECT_EQ(mManager.QueryConfById<HeroEffect>(4)->Soul, "s") << "the struct row still reads";
}

// A failed creation keeps what the files held: the file that was there keeps its other table and
// rows and gets no half-made table; the file this call made is gone.
TEST_F(StorageAdapterManagerTest, AFailedCreationLosesNothing) {
    ConfFileInfo info = Entry("HeroEffect", "CsvAdapter", "HeroEffect.db");
    info.Partition = {{1, 1, 10}, {2, 11, 20}, {3, 21, 30}};
    Use({info});
    // The files fail at different stages. File 1 does not exist yet, file 2 exists with an
    // unrelated table, and file 3 already has a HeroEffect table, which makes the creation fail
    // there.
    ASSERT_EQ(Sqlite3(Path("HeroEffect_2.db"), "create table Other (x); insert into Other values (42)"), "");
    ASSERT_EQ(Sqlite3(Path("HeroEffect_3.db"), "create table HeroEffect (id)"), "");
    EXPECT_EQ(mManager.CreateConfFile<HeroEffect>(), 1);
    EXPECT_FALSE(fs::exists(Path("HeroEffect_1.db")));
    // File 2 is back to Other alone with its row 42: the new table was taken out again without
    // deleting the file.
    EXPECT_EQ(Chomp(Sqlite3(Path("HeroEffect_2.db"), "select name from sqlite_master; select x from Other")),
              "Other\n42");
    EXPECT_EQ(Chomp(Sqlite3(Path("HeroEffect_3.db"), "select count(*) from HeroEffect")), "0");
}

// Payloads written by other means: fields too many or too few, bytes that are no record.
TEST_F(StorageAdapterManagerTest, ABadPayloadGivesALogLineAndNoRecord) {
    Use({Entry("HeroEffect", "CsvAdapter", "Effect.db"), Entry("SkillData", "PbAdapter", "Skill.db")});
    ASSERT_EQ(mManager.CreateConfFile<HeroEffect>(), 0);
    ASSERT_EQ(mManager.CreateConfFile<pb::SkillData>(), 0);
    // The manager lets go of the files before the sqlite3 program writes to them from another
    // process.
    mManager.CloseAllConfFile();
    // HeroEffect has 18 payload columns here, one more than when HeroID is an index column. Row 2
    // supplies 3 fields, and row 3 has 40 commas and so 41 fields.
    ASSERT_EQ(
        Sqlite3(Path("Effect.db"), "insert into HeroEffect values (2, '1,2,a'), (3, '" + std::string(40, ',') + "x')"),
        "");
    ASSERT_EQ(Sqlite3(Path("Skill.db"), "insert into SkillData values (2, x'0a05ff'), (3, x'')"), "");

    auto few = mManager.QueryConfById<HeroEffect>(2);
    // A text payload of the wrong length still gives a record, filled by position: the second
    // field goes to HeroID, the third to FadeOut, and version, which got no field, stays empty.
    ASSERT_TRUE(few);
    EXPECT_EQ(few->HeroID, 2);
    EXPECT_EQ(few->FadeOut, "a");
    EXPECT_TRUE(few->version.empty());
    auto many = mManager.QueryConfById<HeroEffect>(3);
    ASSERT_TRUE(many);
    EXPECT_TRUE(Logged("Table HeroEffect: a payload of 41 fields for 18 columns"));
    EXPECT_TRUE(Logged("Table HeroEffect: a payload of 3 fields for 18 columns"));

    // A protobuf payload is read whole or not at all, so no half-filled record comes back. A
    // missing row gives no record either, unlike the text table, which answers with initial
    // values.
    EXPECT_FALSE(mManager.QueryConfById<pb::SkillData>(2));
    EXPECT_TRUE(Logged("confname:SkillData id:2 unpack conf data err !"));
    EXPECT_FALSE(mManager.QueryConfById<pb::SkillData>(3)) << "an empty payload";
    EXPECT_FALSE(mManager.QueryConfById<pb::SkillData>(4)) << "no row";
}

}  // namespace
}  // namespace Quorvalin::Tools
