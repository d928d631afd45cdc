#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/config/sqlite/SQLiteAccess.h"
#include "host/config/sqlite/SQLiteRowData.h"

namespace Quorvalin::Tools {

using Framework::ESQLiteFiledProperty;
using Framework::SQLiteColumnData;
using Framework::SQLiteRowData;
using Framework::SQLiteTableField;
using Framework::SQLiteTableStruct;
using Framework::SQLiteValue;

/// Row records to SQL statements and query results to row records, over the native library's SQLite
/// entries; the statements are those of Framework::SQLiteAccess, which both helpers share.
/// The tools-side copy: its databases are the disk files that the tools write, and it reads them there.
class QV_NO_SCRIPT SQLiteHelper {
public:
    static constexpr const char* PRIMARY_KEY = Framework::SQLiteAccess::PRIMARY_KEY;
    static constexpr const char* PRIMARY_KEY_TYPE = Framework::SQLiteAccess::PRIMARY_KEY_TYPE;

    static int CreateDB(const std::string& aDBPath) { return Framework::SQLiteAccess::CreateDB(aDBPath); }
    static int CreateTable(const std::string& aDBPath, const SQLiteTableStruct& aSQLiteTableStruct) {
        return Framework::SQLiteAccess::CreateTable(aDBPath, aSQLiteTableStruct);
    }
    static bool IsBinaryData(const SQLiteValue& aObject) { return Framework::SQLiteAccess::IsBinaryData(aObject); }
    static int Insert(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
        return Framework::SQLiteAccess::Insert(aDBPath, aSQLiteRowData);
    }
    static int Replace(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
        return Framework::SQLiteAccess::Replace(aDBPath, aSQLiteRowData);
    }
    static int Update(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
        return Framework::SQLiteAccess::Update(aDBPath, aSQLiteRowData);
    }
    static int Delete(const std::string& aDBPath, const std::string& aTableName, int aId) {
        return Framework::SQLiteAccess::Delete(aDBPath, aTableName, aId);
    }
    static int Delete(const std::string& aDBPath, const std::string& aTableName, const std::string& aIndexColumnName,
                      const std::string& aIndexColumnValue) {
        return Framework::SQLiteAccess::Delete(aDBPath, aTableName, aIndexColumnName, aIndexColumnValue);
    }
    static int CleanTable(const std::string& aDBPath, const std::string& aTableName) {
        return Framework::SQLiteAccess::CleanTable(aDBPath, aTableName);
    }
    /// Every row of the query, with aValues bound to its placeholders in order; 1 and no rows on failure.
    static int Select(const std::string& aDBPath, const std::string& aSqlStr, const std::vector<SQLiteValue>& aValues,
                      std::vector<SQLiteRowData>& aRows) {
        return Framework::SQLiteAccess::Select(aDBPath, aSqlStr, aValues, false, aRows);
    }
    static int SelectById(const std::string& aDBPath, const std::string& aTableName, int aId, SQLiteRowData& aRow) {
        return Framework::SQLiteAccess::SelectById(aDBPath, aTableName, aId, false, aRow);
    }
    static int CloseDB(const std::string& aDBPath) { return Framework::SQLiteAccess::CloseDB(aDBPath); }
    static int CloseAllDB() { return Framework::SQLiteAccess::CloseAllDB(); }
};

}  // namespace Quorvalin::Tools
