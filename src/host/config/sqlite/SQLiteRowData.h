#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Framework {

/// A cell's value. Written: a 32-bit id (or its decimal text; -1 binds NULL so that SQLite picks the
/// id), bytes for a blob, anything else bound as its text. Read: always the cell's bytes as the
/// native layer gives them (an INTEGER as its decimal text, TEXT as UTF-8, a BLOB as stored).
using SQLiteValue = std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>>;

/// One cell of a row.
struct QV_NO_SCRIPT SQLiteColumnData {
    std::string ColumnName;
    SQLiteValue ColumnValue;
};

/// One table row: the table it belongs to and its cells in column order.
struct QV_NO_SCRIPT SQLiteRowData {
    std::string TableName;
    std::vector<SQLiteColumnData> ColumnDataArray;
};

/// Column constraints of a table definition.
enum class QV_NO_SCRIPT ESQLiteFiledProperty : int32_t { PRIMARY_KEY = 0, UNIQUE = 1, AUTOINCREMENT = 2 };

/// A column of a table definition; FieldType is carried for the writer's own use, not stated in SQL.
struct QV_NO_SCRIPT SQLiteTableField {
    std::string FieldName;
    std::string FieldType;
    std::vector<ESQLiteFiledProperty> FieldPropertyList;
};

/// A table definition: its name and its columns in order.
struct QV_NO_SCRIPT SQLiteTableStruct {
    std::string TableName;
    std::vector<SQLiteTableField> TableFieldList;
};

}  // namespace Quorvalin::Framework
