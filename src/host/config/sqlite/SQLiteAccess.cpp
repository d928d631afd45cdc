/*
 * Builds SQL statements from table, column and value descriptions and runs them through the Native
 * SQLite calls. Names become part of the SQL text, so they have to pass IsPlainName first; values
 * travel separately as bindings for the question marks. Bindings hold pointers, so the texts
 * behind them sit in a local list that lives until the native call returns. Reads share one
 * pattern: open a query, step through its rows, read the status, then finalize. The int results
 * are 0 for success, and the database is named by its path on each call.
 */
#include "host/config/sqlite/SQLiteAccess.h"

#include <charconv>

#include "base/Format.h"
#include "host/core/Native.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework {
namespace {

// Only ASCII letters change, so the result does not depend on the locale.
std::string Lower(std::string aText) {
    for (char& c : aText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

// Quotes inside the name are not escaped; callers pass only names that IsPlainName has accepted,
// which can't contain any.
std::string Quoted(const std::string& aName) { return "\"" + aName + "\""; }

/// Whether a plain name is one of SQLite's keywords, which a statement must quote to use as a name.
bool IsKeyword(const std::string& aName) {
    // Each word has a space on both sides, and the name is searched for with its own spaces, so
    // only whole words match: key is looked up as " KEY " and found, keys as " KEYS " and not.
    static const std::string kKeywords =
        " "
        "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYZE AND AS ASC ATTACH AUTOINCREMENT BEFORE BEGIN BETWEEN "
        "BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT CONFLICT CONSTRAINT CREATE CROSS CURRENT "
        "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DEFAULT DEFERRABLE DEFERRED DELETE DESC DETACH "
        "DISTINCT DO DROP EACH ELSE END ESCAPE EXCEPT EXCLUDE EXCLUSIVE EXISTS EXPLAIN FAIL FILTER FIRST "
        "FOLLOWING FOR FOREIGN FROM FULL GENERATED GLOB GROUP GROUPS HAVING IF IGNORE IMMEDIATE IN INDEX "
        "INDEXED INITIALLY INNER INSERT INSTEAD INTERSECT INTO IS ISNULL JOIN KEY LAST LEFT LIKE LIMIT MATCH "
        "MATERIALIZED NATURAL NO NOT NOTHING NOTNULL NULL NULLS OF OFFSET ON OR ORDER OTHERS OUTER OVER "
        "PARTITION PLAN PRAGMA PRECEDING PRIMARY QUERY RAISE RANGE RECURSIVE REFERENCES REGEXP REINDEX "
        "RELEASE RENAME REPLACE RESTRICT RETURNING RIGHT ROLLBACK ROW ROWS SAVEPOINT SELECT SET TABLE TEMP "
        "TEMPORARY THEN TIES TO TRANSACTION TRIGGER UNBOUNDED UNION UNIQUE UPDATE USING VACUUM VALUES VIEW "
        "VIRTUAL WHEN WHERE WINDOW WITH WITHOUT ";
    std::string upper = " " + aName + " ";
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return kKeywords.find(upper) != std::string::npos;
}

/// A plain name as the table's definition spells it: bare, as the stored schema shows it, and quoted
/// only where it is a keyword.
std::string Defined(const std::string& aName) { return IsKeyword(aName) ? Quoted(aName) : aName; }

// Matches the key column in any letter case, so callers need not spell it as the table does.
bool IsIdName(const std::string& aName) { return Lower(aName) == SQLiteAccess::PRIMARY_KEY; }

/// The text form of a value bound as text.
std::string TextOf(const SQLiteValue& aValue) {
    if (auto* text = std::get_if<std::string>(&aValue)) return *text;
    if (auto* integer = std::get_if<int64_t>(&aValue)) return std::to_string(*integer);
    if (auto* real = std::get_if<double>(&aValue)) return Engine::Format("{0}", *real);
    // Bytes and an absent value have no text form here and give an empty text.
    return {};
}

/// The id cell's value as a 32-bit integer: a number, or decimal text; nullopt when it is neither.
std::optional<int32_t> IdOf(const SQLiteValue& aValue) {
    if (auto* integer = std::get_if<int64_t>(&aValue)) return static_cast<int32_t>(*integer);
    if (auto* real = std::get_if<double>(&aValue)) return static_cast<int32_t>(*real);
    std::string text;
    if (auto* s = std::get_if<std::string>(&aValue)) text = *s;
    // Bytes are read as digits because ReadCells delivers every cell as bytes; an id taken from a
    // query can thus be written back.
    if (auto* b = std::get_if<std::vector<uint8_t>>(&aValue)) text.assign(b->begin(), b->end());
    int32_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The digits have to fill the whole text: 42 gives an id, while 42x, a leading space or an
    // empty text gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return id;
}

/// Binding of one cell; `aKeep` holds the text that the binding points into.
Native::SQLiteValue Bound(const SQLiteColumnData& aCell, std::vector<std::string>& aKeep) {
    // The type picks the member that counts: 1 the integer, 2 the real, 3 text and 4 a blob, both
    // given by bytes and length. A value left as constructed binds NULL.
    Native::SQLiteValue v;
    if (IsIdName(aCell.ColumnName)) {
        auto id = IdOf(aCell.ColumnValue);
        // An id of -1 stays NULL, and SQLite then assigns a fresh number if the column is an
        // INTEGER PRIMARY KEY.
        if (id && *id != -1) {
            v.type = 1;
            v.integer = *id;
        } else if (!id) {
            // Not a number: SQLite's own conversion decides, as for any text.
            aKeep.push_back(TextOf(aCell.ColumnValue));
            v.type = 3;
        }
        if (v.type == 3) {
            v.bytes = reinterpret_cast<const uint8_t*>(aKeep.back().data());
            v.length = static_cast<int32_t>(aKeep.back().size());
        }
        return v;
    }
    if (std::holds_alternative<std::monostate>(aCell.ColumnValue)) return v;  // an absent value binds NULL
    if (auto* bytes = std::get_if<std::vector<uint8_t>>(&aCell.ColumnValue)) {
        // The bytes are not copied: the binding points into aCell, which has to outlive the
        // statement, as the caller's row does in Write and Update.
        v.type = 4;
        v.bytes = bytes->data();
        v.length = static_cast<int32_t>(bytes->size());
        return v;
    }
    // Numbers outside the id column are bound as text, so 5 is sent as the text 5.
    aKeep.push_back(TextOf(aCell.ColumnValue));
    v.type = 3;
    v.bytes = reinterpret_cast<const uint8_t*>(aKeep.back().data());
    v.length = static_cast<int32_t>(aKeep.back().size());
    return v;
}

/// Binding of a query's value by its own type: a number as a number, a text as text, bytes as a blob.
Native::SQLiteValue Typed(const SQLiteValue& aValue, std::vector<std::string>& aKeep) {
    Native::SQLiteValue v;
    if (auto* integer = std::get_if<int64_t>(&aValue)) {
        v.type = 1;
        v.integer = *integer;
    } else if (auto* real = std::get_if<double>(&aValue)) {
        v.type = 2;
        v.real = *real;
    } else if (!std::holds_alternative<std::monostate>(aValue)) {
        v = Bound({"", aValue}, aKeep);
    }
    return v;
}

// Shared by Insert and Replace, which differ only in the verb. A bad name or a row without cells
// returns 1 before the database is touched.
int Write(const std::string& aDBPath, const char* aVerb, const SQLiteRowData& aRow) {
    if (!SQLiteAccess::IsPlainName(aRow.TableName) || aRow.ColumnDataArray.empty()) return 1;
    std::string columns, marks;
    std::vector<std::string> keep;
    // Bound adds at most one text per cell, so this capacity rules out a reallocation. Without it,
    // growing the vector would move short strings and leave earlier bindings pointing at freed
    // memory.
    keep.reserve(aRow.ColumnDataArray.size());
    std::vector<Native::SQLiteValue> values;
    for (const auto& cell : aRow.ColumnDataArray) {
        if (!SQLiteAccess::IsPlainName(cell.ColumnName)) return 1;
        if (!columns.empty()) {
            columns += ",";
            marks += ",";
        }
        columns += Quoted(cell.ColumnName);
        marks += "?";
        values.push_back(Bound(cell, keep));
    }
    // For table T with cells id and name, the INSERT text is: INSERT INTO "T" ("id","name") VALUES
    // (?,?). The bindings are in the same order as the columns.
    return Native::SQLiteExecuteValues(
        aDBPath, std::string(aVerb) + " INTO " + Quoted(aRow.TableName) + " (" + columns + ") VALUES (" + marks + ")",
        values);
}

/// Every cell of the query's current row, appended to `aRow`.
void ReadCells(void* aQuery, int aColumns, SQLiteRowData& aRow) {
    for (int c = 0; c < aColumns; ++c) {
        SQLiteColumnData cell;
        const char* name = Native::SQLiteGetColumnName(aQuery, c);
        cell.ColumnName = name ? name : "";
        int length = 0, type = 0;
        void* buffer = Native::SQLiteGetColumnString(aQuery, c, length, type);
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        // A null buffer or a length of 0 gives an empty vector, so a NULL cell and an empty one
        // look the same to the caller.
        cell.ColumnValue = std::vector<uint8_t>(bytes, bytes + (bytes && length > 0 ? length : 0));
        // The buffer is given back only after the copy above, together with the type that the read
        // reported for it.
        Native::SQLiteFinalizeGetColumnString(buffer, type);
        aRow.ColumnDataArray.push_back(std::move(cell));
    }
}

}  // namespace

// Accepts ASCII letters, digits and underscores with no digit in front: hero_1 passes, while
// 1hero, an empty name or one with a space or quote does not. The other methods rely on this when
// they join names into SQL.
bool SQLiteAccess::IsPlainName(const std::string& aName) {
    if (aName.empty() || (aName[0] >= '0' && aName[0] <= '9')) return false;
    for (char c : aName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

int SQLiteAccess::CreateDB(const std::string& aDBPath) { return Native::SQLiteCreateDB(aDBPath); }

int SQLiteAccess::CreateTable(const std::string& aDBPath, const SQLiteTableStruct& aSQLiteTableStruct) {
    if (!IsPlainName(aSQLiteTableStruct.TableName)) return 1;
    std::string definitions;
    for (const auto& field : aSQLiteTableStruct.TableFieldList) {
        if (!IsPlainName(field.FieldName)) return 1;
        auto has = [&](ESQLiteFiledProperty aProperty) {
            for (auto p : field.FieldPropertyList)
                if (p == aProperty) return true;
            return false;
        };
        // Column names are stored in lower case, while the table name keeps its case. Columns
        // other than the key get no declared type, so SQLite keeps their values in the form they
        // were bound in.
        std::string definition = Defined(Lower(field.FieldName));
        // The clauses follow this fixed order whatever the order of the property list, because
        // SQLite accepts AUTOINCREMENT only right after PRIMARY KEY.
        if (has(ESQLiteFiledProperty::PRIMARY_KEY)) definition += std::string(" ") + PRIMARY_KEY_TYPE + " PRIMARY KEY";
        if (has(ESQLiteFiledProperty::AUTOINCREMENT)) definition += " AUTOINCREMENT";
        if (has(ESQLiteFiledProperty::UNIQUE)) definition += " UNIQUE";
        if (!definitions.empty()) definitions += ",";
        definitions += definition;
    }
    // There is no IF NOT EXISTS, so creating a table that already exists is an error.
    return Native::SQLiteExecute(
        aDBPath, Engine::Format("Create Table {0} ({1})", Defined(aSQLiteTableStruct.TableName), definitions));
}

bool SQLiteAccess::IsBinaryData(const SQLiteValue& aObject) {
    return std::holds_alternative<std::vector<uint8_t>>(aObject);
}

int SQLiteAccess::Insert(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
    return Write(aDBPath, "INSERT", aSQLiteRowData);
}

// REPLACE removes a row with the same key and inserts a new one, so columns missing from the given
// cells lose their old values; Update leaves such columns alone.
int SQLiteAccess::Replace(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
    return Write(aDBPath, "REPLACE", aSQLiteRowData);
}

int SQLiteAccess::Update(const std::string& aDBPath, const SQLiteRowData& aSQLiteRowData) {
    if (!IsPlainName(aSQLiteRowData.TableName)) return 1;
    std::optional<int32_t> key;
    std::string assignments;
    std::vector<std::string> keep;
    keep.reserve(aSQLiteRowData.ColumnDataArray.size());
    std::vector<Native::SQLiteValue> values;
    for (const auto& cell : aSQLiteRowData.ColumnDataArray) {
        if (IsIdName(cell.ColumnName)) {
            // The id cell selects the row and is not assigned. It may stand anywhere among the
            // cells, and if there are several the last one counts.
            key = IdOf(cell.ColumnValue);
            if (!key) return 1;
            continue;
        }
        if (!IsPlainName(cell.ColumnName)) return 1;
        if (!assignments.empty()) assignments += ",";
        assignments += Quoted(Lower(cell.ColumnName)) + "=?";
        values.push_back(Bound(cell, keep));
    }
    if (!key || assignments.empty()) return 1;
    Native::SQLiteValue id;
    id.type = 1;
    id.integer = *key;
    // The id goes last because its question mark follows those of the SET list. Cells id 7 and
    // Name x give SET "name"=? WHERE id=? with the values x, 7.
    values.push_back(id);
    return Native::SQLiteExecuteValues(
        aDBPath, "UPDATE " + Quoted(aSQLiteRowData.TableName) + " SET " + assignments + " WHERE id=?", values);
}

int SQLiteAccess::Delete(const std::string& aDBPath, const std::string& aTableName, int aId) {
    if (!IsPlainName(aTableName)) return 1;
    Native::SQLiteValue id;
    id.type = 1;
    id.integer = aId;
    return Native::SQLiteExecuteValues(aDBPath, "DELETE FROM " + Quoted(aTableName) + " WHERE id=?", {id});
}

int SQLiteAccess::Delete(const std::string& aDBPath, const std::string& aTableName, const std::string& aIndexColumnName,
                         const std::string& aIndexColumnValue) {
    if (!IsPlainName(aTableName) || !IsPlainName(aIndexColumnName)) return 1;
    Native::SQLiteValue value;
    // The value is compared as text. That fits columns whose numbers Bound stored as text, and
    // SQLite converts it for an integer column, but a text never equals a blob.
    value.type = 3;
    value.bytes = reinterpret_cast<const uint8_t*>(aIndexColumnValue.data());
    value.length = static_cast<int32_t>(aIndexColumnValue.size());
    return Native::SQLiteExecuteValues(
        aDBPath, "DELETE FROM " + Quoted(aTableName) + " WHERE " + Quoted(aIndexColumnName) + "=?", {value});
}

int SQLiteAccess::CleanTable(const std::string& aDBPath, const std::string& aTableName) {
    if (!IsPlainName(aTableName)) return 1;
    // The rows go first and the AUTOINCREMENT counter second. A result of 1 means the rows could
    // not be deleted; 2 means they are gone but the counter was not reset.
    if (Native::SQLiteExecute(aDBPath, Engine::Format("Delete From {0}", Quoted(aTableName))) != 0) return 1;
    Native::SQLiteValue name;
    name.type = 3;
    name.bytes = reinterpret_cast<const uint8_t*>(aTableName.data());
    name.length = static_cast<int32_t>(aTableName.size());
    // SQLite keeps the counters in sqlite_sequence, which exists only once the database has had an
    // AUTOINCREMENT table. The name is compared with its case, so it has to be spelled as at
    // creation.
    if (Native::SQLiteExecuteValues(aDBPath, "DELETE FROM sqlite_sequence WHERE name=?", {name}) != 0) return 2;
    return 0;
}

int SQLiteAccess::Select(const std::string& aDBPath, const std::string& aSqlStr,
                         const std::vector<SQLiteValue>& aValues, bool aIsApk, std::vector<SQLiteRowData>& aRows) {
    aRows.clear();
    std::vector<std::string> keep;
    keep.reserve(aValues.size());
    std::vector<Native::SQLiteValue> values;
    values.reserve(aValues.size());
    for (const auto& value : aValues) values.push_back(Typed(value, keep));
    void* query = nullptr;
    Native::SQLiteSelectValues(aDBPath, aSqlStr, values, query, aIsApk);
    // Failure to open shows as a query that is still null; the call's own result is not used.
    if (!query) return 1;
    const int columns = Native::SQLiteGetColumnCount(query);
    while (Native::SQLiteStep(query)) {
        SQLiteRowData row;
        row.ColumnDataArray.reserve(columns);
        ReadCells(query, columns, row);
        aRows.push_back(std::move(row));
    }
    // Stepping ends in the same way after the last row and on an error, so only the status tells
    // them apart. It has to be read before the query is finalized.
    const int status = Native::SQLiteGetQueryStatus(query);
    Native::SQLiteFinalize(query);
    if (status != 0) {
        // Rows read before the error are dropped, so the caller sees either the full result or
        // none.
        aRows.clear();
        return 1;
    }
    return 0;
}

int SQLiteAccess::SelectEach(const std::string& aDBPath, const std::string& aSqlStr,
                             const std::vector<SQLiteValue>& aValues, bool aIsApk,
                             const std::function<void(const std::vector<std::string_view>& aCells)>& aRow) {
    std::vector<std::string> keep;
    keep.reserve(aValues.size());
    std::vector<Native::SQLiteValue> values;
    values.reserve(aValues.size());
    for (const auto& value : aValues) values.push_back(Typed(value, keep));
    void* query = nullptr;
    Native::SQLiteSelectValues(aDBPath, aSqlStr, values, query, aIsApk);
    if (!query) return 1;
    const int columns = Native::SQLiteGetColumnCount(query);
    // These three are allocated once and overwritten for each row, which spares an allocation per
    // cell.
    std::vector<std::string_view> cells(columns);
    std::vector<void*> buffers(columns);
    std::vector<int> types(columns);
    while (Native::SQLiteStep(query)) {
        for (int c = 0; c < columns; ++c) {
            int length = 0;
            buffers[c] = Native::SQLiteGetColumnString(query, c, length, types[c]);
            const char* bytes = static_cast<const char*>(buffers[c]);
            cells[c] = std::string_view(bytes ? bytes : "", bytes && length > 0 ? length : 0);
        }
        // The views point into buffers released right after this call, so the callback has to copy
        // whatever it wants to keep.
        aRow(cells);
        for (int c = 0; c < columns; ++c) Native::SQLiteFinalizeGetColumnString(buffers[c], types[c]);
    }
    const int status = Native::SQLiteGetQueryStatus(query);
    Native::SQLiteFinalize(query);
    // Rows have already reached the callback when an error turns up, so on 1 the caller has to
    // discard what it collected.
    return status != 0 ? 1 : 0;
}

int SQLiteAccess::SelectById(const std::string& aDBPath, const std::string& aTableName, int aId, bool aIsApk,
                             SQLiteRowData& aRow) {
    aRow = SQLiteRowData{aTableName, {}};
    void* query = nullptr;
    // A name that is not plain leaves the query null and so ends in the same warning and result as
    // a failed open.
    if (IsPlainName(aTableName)) Native::SQLiteSelectById(aDBPath, aTableName, aId, query, aIsApk);
    if (!query) {
        Log::Warn("SQLiteSelectById failed : path {0}, table name {1}, id {2}", aDBPath, aTableName, aId);
        return 1;
    }
    const int columns = Native::SQLiteGetColumnCount(query);
    while (Native::SQLiteStep(query)) ReadCells(query, columns, aRow);
    const int status = Native::SQLiteGetQueryStatus(query);
    Native::SQLiteFinalize(query);
    if (status != 0) {
        aRow.ColumnDataArray.clear();
        Log::Warn("SQLiteSelectById failed : path {0}, table name {1}, id {2}", aDBPath, aTableName, aId);
        return 1;
    }
    // An id without a row also ends here with 0, so callers tell it from a hit by the empty
    // ColumnDataArray.
    return 0;
}

int SQLiteAccess::CloseDB(const std::string& aDBPath) { return Native::SQLiteCloseDBPtr(aDBPath); }

int SQLiteAccess::CloseAllDB() { return Native::SQLiteCloseAllDBPtr(); }

// Runs the text as given, with no name check and no bindings, so values have to be written into it
// by the caller.
int SQLiteAccess::Execute(const std::string& aDBPath, const std::string& aSqlStr) {
    return Native::SQLiteExecute(aDBPath, aSqlStr);
}

}  // namespace Quorvalin::Framework
