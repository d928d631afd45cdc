#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Markers.h"
#include "host/config/sqlite/SQLiteRowData.h"

namespace Quorvalin::Framework {

/// The statements of both SQLite helpers, over the native library's entries.
///
/// Every table and column name is checked to be a plain identifier (ASCII letters, digits and '_', not
/// starting with a digit) and then quoted; any other name executes nothing and gives 1. Every value is
/// a bound parameter, never text in the statement. Results are 0 for success; other values are the
/// native layer's, passed through. Reads (`aIsApk`: the database lies inside the package) never create
/// a file. Main thread, or the tools' one thread; no state of its own.
class QV_NO_SCRIPT SQLiteAccess {
public:
    static constexpr const char* PRIMARY_KEY = "id";
    static constexpr const char* PRIMARY_KEY_TYPE = "INTEGER";

    /// True for a name that may stand in a statement.
    static bool IsPlainName(const std::string& aName);

    static int CreateDB(const std::string& aDBPath);
    /// "Create Table" with one definition per field: name lower-cased, then " INTEGER PRIMARY KEY",
    /// " AUTOINCREMENT" and " UNIQUE" as its properties hold them, in that order.
    static int CreateTable(const std::string& aDBPath, const SQLiteTableStruct& aSQLiteTableStruct);
    static bool IsBinaryData(const SQLiteValue& aObject);
    static int Insert(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData);
    /// As Insert, replacing a row with the same id or unique value.
    static int Replace(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData);
    /// Sets every cell but the id cell on the row whose id equals the id cell; 1 without an id cell.
    static int Update(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData);
    static int Delete(const std::string& aDBPath, const std::string& aTableName, int aId);
    static int Delete(const std::string& aDBPath, const std::string& aTableName, const std::string& aIndexColumnName,
                      const std::string& aIndexColumnValue);
    /// Deletes every row (failure: 1), then resets the table's AUTOINCREMENT counter (failure: 2; so also
    /// in a database that never held an AUTOINCREMENT table).
    static int CleanTable(const std::string& aDBPath, const std::string& aTableName);
    /// Runs a query with `aValues` bound to its placeholders (each by its own type: a number as a number)
    /// and gives every row, each cell as bytes. 1,
    /// with no rows, when the query cannot be made or a step fails (a cut or corrupt file).
    static int Select(const std::string& aDBPath, const std::string& aSqlStr, const std::vector<SQLiteValue>& aValues,
                      bool aIsApk, std::vector<SQLiteRowData>& aRows);
    /// Select without copies: `aRow` sees each row's cells as views of the native buffers, valid during
    /// the call only. The same results as Select.
    static int SelectEach(const std::string& aDBPath, const std::string& aSqlStr,
                          const std::vector<SQLiteValue>& aValues, bool aIsApk,
                          const std::function<void(const std::vector<std::string_view>& aCells)>& aRow);
    /// Every column of the row with that id; no row gives 0 and no cells. The row names aTableName in
    /// every case. A failing query is logged.
    static int SelectById(const std::string& aDBPath, const std::string& aTableName, int aId, bool aIsApk,
                          SQLiteRowData& aRow);
    static int CloseDB(const std::string& aDBPath);
    static int CloseAllDB();
    /// One statement with no values; for the writer's transactions.
    static int Execute(const std::string& aDBPath, const std::string& aSqlStr);
};

}  // namespace Quorvalin::Framework
