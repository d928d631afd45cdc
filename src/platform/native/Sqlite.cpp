// SQLite access: one connection per path and place, kept until closed. A packaged database that lies in
// a folder is opened read-only where it is; one inside a zip (the package or the asset pack) is read
// into memory and opened from there, read-only.

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

struct Databases {
    std::recursive_mutex lock;
    std::map<std::pair<std::string, Place>, sqlite3*> open;
    /// Query statements not in use, reset, by connection and text: a table read row by row, or
    /// whole time after time, is parsed once.
    std::map<std::pair<sqlite3*, std::string>, sqlite3_stmt*> idle;
    bool packaged_in_pack = false;
    std::string packRoot;
};
Databases gDbs;

struct Query {
    sqlite3_stmt* statement = nullptr;
    int32_t status = 0;     // the code of a failed step, 0 otherwise
    bool reusable = false;  // goes back to the idle statements when finished
    int32_t stepped = -1;   // the result of a first step already taken, for the next SQLiteStep
};

/// Finalizes the idle statements of a connection, before it closes. Holds gDbs.lock.
void DropIdle(sqlite3* aDb) {
    for (auto it = gDbs.idle.lower_bound({aDb, std::string()}); it != gDbs.idle.end() && it->first.first == aDb;) {
        sqlite3_finalize(it->second);
        it = gDbs.idle.erase(it);
    }
}

bool IsOpen(sqlite3* aDb) {
    for (const auto& [key, db] : gDbs.open)
        if (db == aDb) return true;
    return false;
}

void Warn(const std::string& aWhat, const std::string& aPath, sqlite3* aDb) {
    Log(kWarn, "sqlite " + aWhat + " " + aPath + ": " + (aDb ? sqlite3_errmsg(aDb) : "cannot open"));
}

/// One step: 1 for a row, 0 at the end or on failure, which is kept in the status.
int32_t Advance(Query& aQuery) {
    if (aQuery.status != 0) return 0;
    const int rc = sqlite3_step(aQuery.statement);
    if (rc == SQLITE_ROW) return 1;
    if (rc != SQLITE_DONE) {
        aQuery.status = rc;
        sqlite3* db = sqlite3_db_handle(aQuery.statement);
        const char* file = sqlite3_db_filename(db, "main");
        Warn("step", file ? file : "", db);
    }
    return 0;
}

sqlite3* OpenPackaged(const std::string& aPath, Place aPlace) {
    sqlite3* db = nullptr;
    std::string disk = DiskPathOf(aPath, aPlace);
    if (!disk.empty()) {
        if (sqlite3_open_v2(disk.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            Warn("open", aPath, db);
            sqlite3_close(db);
            return nullptr;
        }
        return db;
    }
    auto bytes = ReadWholeFile(aPath, aPlace, false);
    if (!bytes || bytes->empty()) {
        Log(kWarn, "sqlite open " + aPath + ": not in the package");
        return nullptr;
    }
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes->size()));
    if (!image) {
        sqlite3_close(db);
        return nullptr;
    }
    std::copy(bytes->begin(), bytes->end(), image);
    const int flags = SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY;
    if (sqlite3_deserialize(db, "main", image, sqlite3_int64(bytes->size()), sqlite3_int64(bytes->size()), flags) !=
        SQLITE_OK) {
        Warn("read", aPath, db);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

/// The connection for a path, opened on first use; a disk file is made only when `aCreate`. Holds gDbs.lock.
sqlite3* Connection(const char* aPath, bool aPackaged, bool aCreate) {
    if (!aPath || !*aPath) return nullptr;
    std::string path = aPath;
    Place place = Place::Disk;
    if (aPackaged) {
        place = gDbs.packaged_in_pack ? Place::Pack : Place::Package;
        if (gDbs.packaged_in_pack) path = gDbs.packRoot + path;
    }
    auto key = std::make_pair(path, place);
    auto it = gDbs.open.find(key);
    if (it != gDbs.open.end()) return it->second;
    sqlite3* db = nullptr;
    if (place == Place::Disk) {
        const int flags = SQLITE_OPEN_READWRITE | (aCreate ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            Warn("open", path, db);
            sqlite3_close(db);
            return nullptr;
        }
    } else {
        db = OpenPackaged(path, place);
        if (!db) return nullptr;
    }
    gDbs.open.emplace(key, db);
    return db;
}

int32_t Prepare(const char* aPath, const char* aSql, bool aPackaged, bool aCreate, sqlite3_stmt** aOut,
                std::string* aError = nullptr) {
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = Connection(aPath, aPackaged, aCreate);
    if (!db) {
        if (aError) *aError = "cannot open the database";
        return SQLITE_CANTOPEN;
    }
    if (!aSql) return SQLITE_MISUSE;
    int rc = sqlite3_prepare_v2(db, aSql, -1, aOut, nullptr);
    if (rc != SQLITE_OK) {
        if (aError) *aError = sqlite3_errmsg(db);
        Warn("prepare \"" + std::string(aSql) + "\" on", aPath, db);
    }
    return rc;
}

int32_t Run(sqlite3_stmt* aStatement, const char* aPath) {
    int rc = sqlite3_step(aStatement);
    while (rc == SQLITE_ROW) rc = sqlite3_step(aStatement);
    if (rc != SQLITE_DONE) Warn("step", aPath, sqlite3_db_handle(aStatement));
    sqlite3_finalize(aStatement);
    return rc == SQLITE_DONE ? 0 : rc;
}

/// Binds `aCount` values to the statement's placeholders in order; false for a value of no known type.
bool Bind(sqlite3_stmt* aStatement, int32_t aCount, const QvSqliteValue* aValues) {
    static const uint8_t kEmpty = 0;
    if (aCount > 0 && !aValues) return false;
    for (int32_t i = 0; i < aCount; ++i) {
        const QvSqliteValue& v = aValues[i];
        const int at = i + 1;
        int rc = SQLITE_OK;
        if ((v.type == SQLITE_TEXT || v.type == SQLITE_BLOB) && (v.length < 0 || (!v.bytes && v.length > 0)))
            return false;
        const void* bytes = v.bytes ? static_cast<const void*>(v.bytes) : &kEmpty;
        switch (v.type) {
            case SQLITE_INTEGER:
                rc = sqlite3_bind_int64(aStatement, at, v.integer);
                break;
            case SQLITE_FLOAT:
                rc = sqlite3_bind_double(aStatement, at, v.real);
                break;
            case SQLITE_TEXT:
                rc = sqlite3_bind_text(aStatement, at, static_cast<const char*>(bytes), v.length, SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                rc = sqlite3_bind_blob(aStatement, at, bytes, v.length, SQLITE_TRANSIENT);
                break;
            case SQLITE_NULL:
                rc = sqlite3_bind_null(aStatement, at);
                break;
            default:
                return false;
        }
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

int32_t Select(sqlite3_stmt* aStatement, void** aQueryRes) {
    if (!aQueryRes) {
        sqlite3_finalize(aStatement);
        return SQLITE_MISUSE;
    }
    *aQueryRes = new Query{aStatement};
    return 0;
}

/// A kept statement of that text on the database's connection, taken out of the idle ones; null when
/// there is none (or no connection).
sqlite3_stmt* Kept(const char* aPath, const std::string& aSql, bool aPackaged) {
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = Connection(aPath, aPackaged, false);
    auto it = db ? gDbs.idle.find({db, aSql}) : gDbs.idle.end();
    if (it == gDbs.idle.end()) return nullptr;
    sqlite3_stmt* statement = it->second;
    gDbs.idle.erase(it);
    return statement;
}

/// A query over a bound statement that goes back to the idle ones when finished.
int32_t Reused(sqlite3_stmt* aStatement, void** aQueryRes) {
    const int32_t rc = Select(aStatement, aQueryRes);
    if (rc != 0) return rc;
    // The first step is taken here: a kept statement whose table was made anew is prepared again
    // by it, so that its columns are those of the table as it is now before anyone counts them.
    auto* query = static_cast<Query*>(*aQueryRes);
    query->reusable = true;
    query->stepped = Advance(*query);
    return 0;
}

}  // namespace

/// For the script module: the connection, under the library's lock.
int32_t SqlitePrepare(const std::string& aPath, const std::string& aSql, bool aPackaged, sqlite3_stmt** aOut,
                      std::string& aError) {
    return Prepare(aPath.c_str(), aSql.c_str(), aPackaged, true, aOut, &aError);
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

void SQLiteSetUseObb(const char* aObbRoot) {
    std::lock_guard lock(gDbs.lock);
    gDbs.packaged_in_pack = true;
    gDbs.packRoot = aObbRoot ? aObbRoot : "";
    // The pack's own root folder is already applied by the file layer; this one is relative to it.
    if (!gDbs.packRoot.empty() && gDbs.packRoot.back() != '/') gDbs.packRoot += '/';
}

int32_t SQLiteCreateDB(const char* aDBPath) {
    std::lock_guard lock(gDbs.lock);
    return Connection(aDBPath, false, true) ? 0 : SQLITE_CANTOPEN;
}

int32_t SQLiteCreateTable(const char* aDBPath, const char* aSqlStr) { return SQLiteExecute(aDBPath, aSqlStr); }

int32_t SQLiteSelect(const char* aDBPath, const char* aSqlStr, void** aQueryRes, int32_t bApk) {
    sqlite3_stmt* statement = nullptr;
    int32_t rc = Prepare(aDBPath, aSqlStr, bApk != 0, false, &statement);
    if (rc != SQLITE_OK) return rc;
    return Select(statement, aQueryRes);
}

int32_t SQLiteSelectValues(const char* aDBPath, const char* aSqlStr, int32_t aCount, const QvSqliteValue* aValues,
                           void** aQueryRes, int32_t bApk) {
    if (aQueryRes) *aQueryRes = nullptr;
    if (!aSqlStr) return SQLITE_MISUSE;
    sqlite3_stmt* statement = Kept(aDBPath, aSqlStr, bApk != 0);
    if (!statement) {
        int32_t rc = Prepare(aDBPath, aSqlStr, bApk != 0, false, &statement);
        if (rc != SQLITE_OK) return rc;
    }
    if (!Bind(statement, aCount, aValues)) {
        sqlite3_finalize(statement);
        return SQLITE_MISUSE;
    }
    return Reused(statement, aQueryRes);
}

int32_t SQLiteExecuteValues(const char* aDBPath, const char* aSqlStr, int32_t aCount, const QvSqliteValue* aValues) {
    std::lock_guard lock(gDbs.lock);
    sqlite3_stmt* statement = nullptr;
    int32_t rc = Prepare(aDBPath, aSqlStr, false, true, &statement);
    if (rc != SQLITE_OK) return rc;
    if (!Bind(statement, aCount, aValues)) {
        sqlite3_finalize(statement);
        return SQLITE_MISUSE;
    }
    return Run(statement, aDBPath);
}

int32_t SQLiteGetQueryStatus(void* aQueryRes) {
    return aQueryRes ? static_cast<Query*>(aQueryRes)->status : SQLITE_MISUSE;
}

int32_t SQLiteSelectById(const char* aDBPath, const char* aTableName, int32_t aId, void** aQueryRes, int32_t bApk) {
    if (!aTableName) return SQLITE_MISUSE;
    std::string table;
    for (const char* c = aTableName; *c; ++c) table += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    std::string sql = "SELECT * FROM \"" + table + "\" WHERE id = ?";
    sqlite3_stmt* statement = Kept(aDBPath, sql, bApk != 0);
    if (!statement) {
        int32_t rc = Prepare(aDBPath, sql.c_str(), bApk != 0, false, &statement);
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_bind_int(statement, 1, aId);
    return Reused(statement, aQueryRes);
}

int32_t SQLiteExecute(const char* aDBPath, const char* aSqlStr) {
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = Connection(aDBPath, false, true);
    if (!db) return SQLITE_CANTOPEN;
    if (!aSqlStr) return SQLITE_MISUSE;
    int rc = sqlite3_exec(db, aSqlStr, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Warn("execute \"" + std::string(aSqlStr) + "\" on", aDBPath, db);
    return rc;
}

int32_t SQLiteExecuteBinary(const char* aDBPath, const char* aSqlStr, int32_t aBinaryStrCount,
                            const uint8_t* aBinaryStr, int32_t aBinaryStrLength) {
    if (aBinaryStrLength < 0 || (aBinaryStrCount > 0 && !aBinaryStr && aBinaryStrLength > 0)) return SQLITE_MISUSE;
    std::lock_guard lock(gDbs.lock);
    sqlite3_stmt* statement = nullptr;
    int32_t rc = Prepare(aDBPath, aSqlStr, false, true, &statement);
    if (rc != SQLITE_OK) return rc;
    if (aBinaryStrCount > 0) {
        static const uint8_t kEmpty = 0;
        sqlite3_bind_blob(statement, 1, aBinaryStr ? aBinaryStr : &kEmpty, aBinaryStrLength, SQLITE_TRANSIENT);
    }
    return Run(statement, aDBPath);
}

int32_t SQLiteGetColumnCount(void* aQueryRes) {
    return aQueryRes ? sqlite3_column_count(static_cast<Query*>(aQueryRes)->statement) : 0;
}

int32_t SQLiteStep(void* aQueryRes) {
    if (!aQueryRes) return 0;
    auto* query = static_cast<Query*>(aQueryRes);
    if (query->stepped >= 0) return std::exchange(query->stepped, -1);
    return Advance(*query);
}

const char* SQLiteGetColumnName(void* aQueryRes, int32_t aColIndex) {
    if (!aQueryRes) return nullptr;
    return sqlite3_column_name(static_cast<Query*>(aQueryRes)->statement, aColIndex);
}

void* SQLiteGetColumnString(void* aQueryRes, int32_t aColIndex, int32_t* aLength, int32_t* aType) {
    static char kNothing[1] = {0};
    if (aLength) *aLength = 0;
    if (aType) *aType = SQLITE_NULL;
    if (!aQueryRes) return kNothing;
    sqlite3_stmt* statement = static_cast<Query*>(aQueryRes)->statement;
    if (aColIndex < 0 || aColIndex >= sqlite3_column_count(statement)) return kNothing;
    const int type = sqlite3_column_type(statement, aColIndex);
    if (aType) *aType = type;
    // The value stays SQLite's until the next step; the caller copies it at once.
    const void* data = type == SQLITE_BLOB ? sqlite3_column_blob(statement, aColIndex)
                                           : static_cast<const void*>(sqlite3_column_text(statement, aColIndex));
    if (aLength) *aLength = sqlite3_column_bytes(statement, aColIndex);
    return data ? const_cast<void*>(data) : kNothing;
}

void* SQLiteFinalizeGetColumnString(void* /*aBuffer*/, int32_t /*aType*/) { return nullptr; }

int32_t SQLiteGetColumnType(void* aQueryRes, int32_t aColIndex) {
    if (!aQueryRes) return SQLITE_NULL;
    return sqlite3_column_type(static_cast<Query*>(aQueryRes)->statement, aColIndex);
}

void SQLiteFinalize(void* aQueryRes) {
    if (!aQueryRes) return;
    auto* query = static_cast<Query*>(aQueryRes);
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = sqlite3_db_handle(query->statement);
    // A statement whose connection closed while it was out is finalized: the connection, kept
    // while a statement lives, then goes too.
    if (query->reusable && sqlite3_reset(query->statement) == SQLITE_OK && IsOpen(db) &&
        gDbs.idle.emplace(std::make_pair(db, std::string(sqlite3_sql(query->statement))), query->statement).second) {
        sqlite3_clear_bindings(query->statement);
    } else {
        sqlite3_finalize(query->statement);
    }
    delete query;
}

int32_t SQLiteCloseDBPtr(const char* aDBPath) {
    if (!aDBPath) return SQLITE_MISUSE;
    std::lock_guard lock(gDbs.lock);
    int32_t rc = 0;
    for (auto it = gDbs.open.begin(); it != gDbs.open.end();) {
        if (it->first.first == aDBPath ||
            (it->first.second == Place::Pack && it->first.first == gDbs.packRoot + aDBPath)) {
            // Statements not yet finalized keep the connection alive until they are.
            DropIdle(it->second);
            if (sqlite3_close_v2(it->second) != SQLITE_OK) rc = 1;
            it = gDbs.open.erase(it);
        } else {
            ++it;
        }
    }
    return rc;
}

int32_t SQLiteCloseAllDBPtr() {
    std::lock_guard lock(gDbs.lock);
    int32_t rc = 0;
    for (auto& [key, db] : gDbs.open) {
        DropIdle(db);
        if (sqlite3_close_v2(db) != SQLITE_OK) rc = 1;
    }
    gDbs.open.clear();
    return rc;
}
