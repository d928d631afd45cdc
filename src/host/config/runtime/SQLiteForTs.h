#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/ScriptBuffer.h"

namespace Quorvalin::Framework {

/// The scripts' reader of configuration tables: payloads by id, undecoded, as byte buffers.
///
/// A table has the row id 0 for its own description (the struct row) and data rows from 1 up; the
/// payload column is "quorvalin". The path comes from AssetMgr.GetSqliteDbPath; `aIsApk` says that the
/// database lies inside the package (or its asset pack) rather than on disk. Nothing here writes, and
/// a database that does not exist is not made. Main thread.
class SQLiteForTs {
public:
    /// The payload of row `aId`; empty when no row has that id or the query fails (logged:
    /// "not find line " + id + " in table " + path). Id 0 gives the struct row's payload.
    static Engine::ScriptBuffer getDbRowDataById(const std::string& aDbPath, const std::string& aTableName, int aId,
                                                 bool aIsApk);
    /// Every data row, id to payload, in ascending id order; the struct row (id 0) is left out. A
    /// missing, cut or corrupt database or table gives an empty map (logged: "not find table:" + path).
    static std::map<int32_t, Engine::ScriptBuffer> getDbAllData(const std::string& aDbPath,
                                                                const std::string& aTableName, bool aIsApk);
    /// Always a new, empty map; no database is touched.
    static std::map<int32_t, std::string> getDataBySelectedValue(const std::string& aTableName,
                                                                 const std::string& selectName,
                                                                 const std::string& selectVal);
};

}  // namespace Quorvalin::Framework
