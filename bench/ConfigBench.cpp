// The configuration reader against bare SQLite: a whole table into a script Map of buffers, and one
// row by id, each as far as the script.
#include <js/ArrayBuffer.h>
#include <js/Conversions.h>
#include <js/MapAndSet.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Bench.h"
#include "platform/script/Interop.h"
#include "platform/script/ScriptEnvironment.h"

namespace Quorvalin::Bench {
namespace {

// The goals' scripts repeat this number as the literal 100000 in 1 + i % 100000, which keeps ids
// within 1 to kRows. Change them together, or lookups miss rows or leave some unread.
constexpr int kRows = 100000;
// Twice kRows, so each id is looked up two times per measurement.
constexpr int kLookups = 200000;

// Finds no file at all. The bench hands its scripts to Eval as text, so nothing has to be loaded
// from disk.
class NoModules : public Engine::IModuleLoader {
public:
    bool FileExists(const std::string&) override { return false; }
    std::optional<std::string> ReadFile(const std::string&, std::string&) override { return std::nullopt; }
};

/// A table of kRows data rows and its struct row, each payload 48 bytes, in a file of its own.
const std::string& Database() {
    // The initializer runs on the first call only; later calls return the path of the finished
    // table.
    static const std::string path = [] {
        std::string file = (Scratch() / "tables.db").string();
        // A leftover file would already hold the table and make CREATE TABLE fail.
        std::filesystem::remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // BEGIN opens one transaction that lasts until the COMMIT after the loop. Without it each
        // of the 100,000 inserts would commit by itself, which is far slower. Row 0 is the struct
        // row and holds text, not a payload.
        sqlite3_exec(db,
                     "CREATE TABLE Bench (id INTEGER PRIMARY KEY, quorvalin); BEGIN;"
                     "INSERT INTO Bench VALUES (0, 'version:1');",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Bench VALUES (?, ?)", -1, &insert, nullptr);
        unsigned char payload[48];
        for (int id = 1; id <= kRows; ++id) {
            // The cast keeps the low 8 bits, so payloads differ between neighbouring ids: id 1
            // starts at 31, and id 9 starts at 279 - 256 = 23.
            for (int i = 0; i < 48; ++i) payload[i] = static_cast<unsigned char>(id * 31 + i);
            sqlite3_bind_int(insert, 1, id);
            // SQLITE_STATIC makes SQLite read the array in place without a copy. That holds here
            // because payload is rewritten only after the row's step and reset are done.
            sqlite3_bind_blob(insert, 2, payload, sizeof(payload), SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::atexit([] { std::filesystem::remove(Database()); });
        return file;
    }();
    return path;
}

/// The reference: one connection and prepared statements kept open, as a careful native would.
struct Bare {
    sqlite3* db = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* one = nullptr;
};
Bare& TheBare() {
    // Opened once and kept for the whole process, so only the first bare call, which falls in the
    // warm-up, pays for opening and preparing. In both statements the payload is column 1.
    static Bare bare = [] {
        Bare b;
        sqlite3_open_v2(Database().c_str(), &b.db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(b.db, "SELECT id, quorvalin FROM Bench ORDER BY id", -1, &b.all, nullptr);
        sqlite3_prepare_v2(b.db, "SELECT * FROM Bench WHERE id = ?", -1, &b.one, nullptr);
        return b;
    }();
    return bare;
}

// Copies the bytes into a new ArrayBuffer, so the result outlives the SQLite row. A length of 0
// gives an empty buffer and never touches aBytes, which may then be null. Returns false when the
// allocation fails.
bool NewBuffer(JSContext* aCx, const void* aBytes, int aLength, JS::MutableHandleValue aOut) {
    JS::RootedObject buffer(aCx, JS::NewArrayBuffer(aCx, aLength));
    if (!buffer) return false;
    if (aLength > 0) {
        // The data pointer is valid only while no garbage collection can move the buffer, so it is
        // fetched and used within this scope.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), aBytes, aLength);
    }
    aOut.setObject(*buffer);
    return true;
}

/// bareScan(): every data row into a Map of id to ArrayBuffer.
bool BareScan(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    sqlite3_stmt* all = TheBare().all;
    JS::RootedObject map(aCx, JS::NewMapObject(aCx));
    // Rooted once and reused for each row, because the allocations in the loop can trigger a
    // collection.
    JS::RootedValue key(aCx), value(aCx);
    while (sqlite3_step(all) == SQLITE_ROW) {
        const int id = sqlite3_column_int(all, 0);
        // Skips the struct row, so the Map ends with exactly kRows entries.
        if (id == 0) continue;
        if (!NewBuffer(aCx, sqlite3_column_blob(all, 1), sqlite3_column_bytes(all, 1), &value)) return false;
        key.setInt32(id);
        if (!JS::MapSet(aCx, map, key, value)) return false;
    }
    // Rewinds the kept statement, so the next scan starts again at the first row.
    sqlite3_reset(all);
    args.rval().setObject(*map);
    return true;
}

/// bareRow(id): the payload of one row through the kept statement.
bool BareRow(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    int32_t id = 0;
    if (!JS::ToInt32(aCx, args.get(0), &id)) return false;
    sqlite3_stmt* one = TheBare().one;
    sqlite3_bind_int(one, 1, id);
    bool ok = true;
    // An id without a row gives an empty buffer, whose byteLength adds 0 to the script's sum.
    if (sqlite3_step(one) == SQLITE_ROW)
        ok = NewBuffer(aCx, sqlite3_column_blob(one, 1), sqlite3_column_bytes(one, 1), args.rval());
    else
        ok = NewBuffer(aCx, nullptr, 0, args.rval());
    // Must follow the copy above: the column pointer is valid only until the statement is stepped
    // or reset.
    sqlite3_reset(one);
    return ok;
}

Engine::ScriptEnvironment& Env() {
    static auto env = [] {
        auto e = std::make_unique<Engine::ScriptEnvironment>(
            Engine::ScriptEnvironment::Options{std::make_shared<NoModules>()});
        // Puts the reader and the database path into globals, so the timed code reaches them by
        // the short names R and db.
        e->Eval("global.R = require('host').Quorvalin.Framework.SQLiteForTs; global.db = '" + Database() + "';",
                "setup");
        Engine::Script::EnvCore& core = e->Core();
        // The native functions are created in the realm that is current, so the environment's own
        // realm is entered first.
        JSAutoRealm realm(core.cx, core.global);
        JS::RootedObject global(core.cx, core.global);
        JS_DefineFunction(core.cx, global, "bareScan", BareScan, 0, 0);
        JS_DefineFunction(core.cx, global, "bareRow", BareRow, 1, 0);
        return e;
    }();
    return *env;
}

/// Nanoseconds per run of `aCode`, evaluated `aTimes` times in one script loop.
double Timed(const std::string& aCode, int aTimes) {
    // Builds the environment and the database before the clock starts.
    Env();
    // aCode must add what it read to n. Three runs of bareScan give 3 * 100,000 = 300,000, while a
    // sum of 0 throws instead of passing off an empty read as a fast one. The loop variable i is
    // there for aCode to use, as the row lookups do.
    const std::string code = "(function () { let n = 0; for (let i = 0; i < " + std::to_string(aTimes) + "; i++) { " +
                             aCode + " } if (n === 0) throw new Error('nothing read'); return n; })()";
    auto start = std::chrono::steady_clock::now();
    Env().Eval(code, "bench");
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / aTimes;
}

}  // namespace

std::vector<Goal> ConfigGoals() {
    return {
        {"getDbAllData of 100,000 rows vs a bare scan into a Map", 2.0,
         [] { return Timed("n += R.getDbAllData(db, 'Bench', false).size;", 3); },
         [] { return Timed("n += bareScan().size;", 3); }},
        {"getDbRowDataById vs a bare prepared statement", 2.0,
         [] { return Timed("n += R.getDbRowDataById(db, 'Bench', 1 + i % 100000, false).byteLength;", kLookups); },
         [] { return Timed("n += bareRow(1 + i % 100000).byteLength;", kLookups); }},
    };
}

}  // namespace Quorvalin::Bench
