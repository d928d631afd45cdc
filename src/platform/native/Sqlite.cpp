// SQLite access: one connection per path and place, kept until closed. A packaged database that lies in
// a folder is opened read-only where it is; one inside a zip (the package or the asset pack) is read
// into memory and opened from there, read-only.

#include <sqlite3.h>

#include <map>
#include <mutex>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

struct Databases {
    std::recursive_mutex lock;
    std::map<std::pair<std::string, Place>, sqlite3*> open;
    bool packaged_in_pack = false;
    std::string packRoot;
};
Databases gDbs;

struct Query {
    sqlite3_stmt* statement = nullptr;
};

void Warn(const std::string& aWhat, const std::string& aPath, sqlite3* aDb) {
    Log(kWarn, "sqlite " + aWhat + " " + aPath + ": " + (aDb ? sqlite3_errmsg(aDb) : "cannot open"));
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

/// The connection for a path, opened on first use. Holds gDbs.lock.
sqlite3* Connection(const char* aPath, bool aPackaged) {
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
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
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

int32_t Prepare(const char* aPath, const char* aSql, bool aPackaged, sqlite3_stmt** aOut,
                std::string* aError = nullptr) {
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = Connection(aPath, aPackaged);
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

int32_t Select(sqlite3_stmt* aStatement, void** aQueryRes) {
    if (!aQueryRes) {
        sqlite3_finalize(aStatement);
        return SQLITE_MISUSE;
    }
    *aQueryRes = new Query{aStatement};
    return 0;
}

}  // namespace

/// For the script module: the connection, under the library's lock.
int32_t SqlitePrepare(const std::string& aPath, const std::string& aSql, bool aPackaged, sqlite3_stmt** aOut,
                      std::string& aError) {
    return Prepare(aPath.c_str(), aSql.c_str(), aPackaged, aOut, &aError);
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
    return Connection(aDBPath, false) ? 0 : SQLITE_CANTOPEN;
}

int32_t SQLiteCreateTable(const char* aDBPath, const char* aSqlStr) { return SQLiteExecute(aDBPath, aSqlStr); }

int32_t SQLiteSelect(const char* aDBPath, const char* aSqlStr, void** aQueryRes, int32_t bApk) {
    sqlite3_stmt* statement = nullptr;
    int32_t rc = Prepare(aDBPath, aSqlStr, bApk != 0, &statement);
    if (rc != SQLITE_OK) return rc;
    return Select(statement, aQueryRes);
}

int32_t SQLiteSelectById(const char* aDBPath, const char* aTableName, int32_t aId, void** aQueryRes, int32_t bApk) {
    if (!aTableName) return SQLITE_MISUSE;
    std::string table;
    for (const char* c = aTableName; *c; ++c) table += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    std::string sql = "SELECT * FROM \"" + table + "\" WHERE id = ?";
    sqlite3_stmt* statement = nullptr;
    int32_t rc = Prepare(aDBPath, sql.c_str(), bApk != 0, &statement);
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_int(statement, 1, aId);
    return Select(statement, aQueryRes);
}

int32_t SQLiteExecute(const char* aDBPath, const char* aSqlStr) {
    std::lock_guard lock(gDbs.lock);
    sqlite3* db = Connection(aDBPath, false);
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
    int32_t rc = Prepare(aDBPath, aSqlStr, false, &statement);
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
    return sqlite3_step(static_cast<Query*>(aQueryRes)->statement) == SQLITE_ROW ? 1 : 0;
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
    sqlite3_finalize(query->statement);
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
        if (sqlite3_close_v2(db) != SQLITE_OK) rc = 1;
    }
    gDbs.open.clear();
    return rc;
}
