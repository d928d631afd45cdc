#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScriptEngineSupport.h"
#include "TempFolder.h"
#include "base/Dispatch.h"
#include "base/Error.h"
#include "host/core/Encrypt.h"
#include "host/core/EncryptHelper.h"
#include "host/core/Native.h"
#include "host/core/NativeLibrary.h"
#include "platform/script/ScriptEnvironment.h"

using namespace Quorvalin::Framework;

namespace {

using Engine::Testing::NoModules;
using Engine::Testing::ScriptEngineShutdown;

[[maybe_unused]] testing::Environment* const kShutdown = testing::AddGlobalTestEnvironment(new ScriptEngineShutdown);

std::vector<uint8_t> Bytes(const std::string& aText) { return std::vector<uint8_t>(aText.begin(), aText.end()); }

// A file in the test process's own folder, which goes with the process.
std::string TempPath(const std::string& aName) {
    static const Engine::Testing::TempFolder folder("qv-bridge-");
    return folder / aName;
}

}  // namespace

// Each test runs in a process of its own, so the first call here is the process's first use.
TEST(NativeBridgeTest, LibraryIsLoadedByNameAtFirstUseWithTheBuildKey) {
    EXPECT_FALSE(NativeLibrary::Loaded());
    const std::string db = TempPath("first.db");
    EXPECT_EQ(Native::SQLiteCreateDB(db), 0);
    EXPECT_TRUE(NativeLibrary::Loaded());
    // The first use handed the build's key to the library: a text enciphered under that key reads back.
    std::vector<uint8_t> text = Bytes("return 1;");
    std::vector<uint8_t> coded = EncryptHelper::EncryptCodeStr(text);
    Encrypt::SetKey(Encrypt::EncryptKey + 1);
    std::vector<uint8_t> copy = coded;
    EXPECT_TRUE(EncryptHelper::DecryptCodeStr(copy).empty()) << "another key reads nothing";
    Encrypt::SetKey(Encrypt::EncryptKey);
    EXPECT_EQ(EncryptHelper::DecryptCodeStr(coded), text);
    Native::Release();
    std::filesystem::remove(db);
}

TEST(NativeBridgeTest, MissingEntryFailsTheCallWithItsName) {
    try {
        NativeLibrary::Entry("NoSuchEntry");
        FAIL() << "no error";
    } catch (const Engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find("\"NoSuchEntry\""), std::string::npos) << error.what();
    }
}

TEST(NativeBridgeTest, InPlaceDecodeKeepsTheLengthAndFillsTheRestWithLineFeeds) {
    const std::string script = "module.exports = 42;";
    std::vector<uint8_t> plain = Bytes(script);
    std::vector<uint8_t> coded = EncryptHelper::EncryptCodeStr(plain);
    ASSERT_GT(coded.size(), script.size());

    std::vector<uint8_t> inPlace = coded;
    EncryptHelper::DecryptCodeStrNoCopy(inPlace);
    ASSERT_EQ(inPlace.size(), coded.size());
    EXPECT_EQ(std::string(inPlace.begin(), inPlace.begin() + long(script.size())), script);
    EXPECT_EQ(std::string(inPlace.begin() + long(script.size()), inPlace.end()),
              std::string(coded.size() - script.size(), '\n'));

    // DecryptCodeStr leaves its argument deciphered in place and answers a copy of the plain bytes.
    std::vector<uint8_t> argument = coded;
    EXPECT_EQ(EncryptHelper::DecryptCodeStr(argument), plain);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), argument.begin()));

    // A text that does not decipher has a plain length of 0: every byte becomes a line feed.
    std::vector<uint8_t> broken = coded;
    broken[10] ^= 0x40;
    EncryptHelper::DecryptCodeStrNoCopy(broken);
    EXPECT_EQ(broken, std::vector<uint8_t>(coded.size(), '\n'));

    std::vector<uint8_t> bundle = Bytes("PK\3\4 bundle bytes");
    EncryptHelper::EncryptBundleNoCopy(bundle);
    EXPECT_NE(bundle, Bytes("PK\3\4 bundle bytes"));
    EncryptHelper::DecryptBundleNoCopy(bundle);
    EXPECT_EQ(bundle, Bytes("PK\3\4 bundle bytes"));
    std::vector<uint8_t> small(4);
    EXPECT_THROW(Encrypt::BasicEncrypt(small, 5, 0), Engine::Error) << "a length beyond the array";
}

TEST(NativeBridgeTest, QueriesFollowTheCallerReadOrderAndReleaseTwiceIsHarmless) {
    const std::string db = TempPath("q.db");
    ASSERT_EQ(Native::SQLiteExecute(db, "CREATE TABLE t (id INTEGER, payload BLOB)"), 0);
    const uint8_t payload[] = {9, 0, 8};
    ASSERT_EQ(Native::SQLiteExecuteBinary(db, "INSERT INTO t VALUES (3, ?)", 1, payload, 3), 0);
    void* query = reinterpret_cast<void*>(1);
    ASSERT_EQ(Native::SQLiteSelectById(db, "t", 3, query, false), 0);
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(Native::SQLiteGetColumnCount(query), 2);
    ASSERT_TRUE(Native::SQLiteStep(query));
    EXPECT_STREQ(Native::SQLiteGetColumnName(query, 1), "payload");
    int length = 0, type = 0;
    const auto* bytes = static_cast<const uint8_t*>(Native::SQLiteGetColumnString(query, 1, length, type));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), std::vector<uint8_t>(payload, payload + 3));
    EXPECT_EQ(type, 4);
    Native::SQLiteFinalizeGetColumnString(const_cast<uint8_t*>(bytes), type);
    EXPECT_FALSE(Native::SQLiteStep(query));
    Native::SQLiteFinalize(query);

    Native::Release();
    Native::Release();
    query = nullptr;
    EXPECT_EQ(Native::SQLiteSelect(db, "SELECT id FROM t", query, false), 0) << "later calls reopen";
    Native::SQLiteFinalize(query);
    Native::Release();
    std::filesystem::remove(db);
}

TEST(NativeBridgeTest, WordFilterBuildsOnAPoolThreadAndTheScriptContinuesOnTheMainThread) {
    const std::string words = TempPath("words.txt");
    std::ofstream(words) << "bad\nworse\n";
    Engine::ScriptEnvironment env(Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
    Native::InitNativeForScript(&env.Core());
    EXPECT_EQ(Native::RegisterTrieFilterToScript(&env.Core()), 0);
    env.Eval(
        "globalThis.result = 'pending'; globalThis.missing = 'pending';"
        "const { Quorvalin } = require('host');"
        "Quorvalin.Framework.Native.TrieFilterInitAsync('" +
            words +
            "', false, false, ' ')"
            "  .then(n => { globalThis.result = n + ':' + native.filter.replace('b a d day'); });"
            "Quorvalin.Framework.Native.TrieFilterInitAsync('/no/such/file', false, false, '')"
            "  .then(n => { globalThis.missing = n; });",
        "filter.js");
    EXPECT_EQ(env.EvalToString("result", "t.js"), "pending") << "the call returns at once";
    for (int i = 0; i < 500 && env.EvalToString("result + missing", "t.js").find("pending") != std::string::npos; ++i) {
        Engine::MainThread::Drain();
        env.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(env.EvalToString("result + '|' + missing", "t.js"), "2:***** day|-1");
    env.Dispose();
    std::filesystem::remove(words);
}
