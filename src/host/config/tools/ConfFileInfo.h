#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Tools {

/// A table's entry in the tools' manifest.
struct QV_NO_SCRIPT ConfFileInfo {
    /// The table's name: the record type's name, and the entry's key in the manifest.
    std::string ConfName;
    /// The database file; for a partitioned table the template of the partition files' names.
    std::string FilePath;
    /// One row per partition: file suffix, lowest id, highest id (both inclusive). Fewer than two
    /// rows: the table is not partitioned.
    std::vector<std::vector<int64_t>> Partition;
    /// The record properties that get an index column, spelled as the properties are.
    std::vector<std::string> IndexColumnNameArray;
    /// The index columns that are also UNIQUE.
    std::vector<std::string> UniqueIndexArray;
    /// 1: the id column is AUTOINCREMENT, and a record with id 0 gets its id from SQLite.
    int32_t PrimaryKeyAutoInc = 0;
    /// "PbAdapter" (protobuf payload) or "CsvAdapter" (comma-joined text payload).
    std::string StorageAdapterName;
};

/// One column of an unpacked struct row; every member is text.
struct QV_NO_SCRIPT ConfColumnInfo {
    std::string ColumnName;
    std::string ColumnType;  ///< config type name
    std::string ColumnValue;
    std::string ColumnDefaultValue;
};

/// One cell as text; kept for the tools that pass cells around.
struct QV_NO_SCRIPT ConfColumnData {
    std::string ColumnName;
    std::string ColumnType;
    std::string ColumnValue;
};

/// A struct row unpacked: the index columns (the id included) and, for text payload tables, the
/// payload's fields with their types and defaults.
struct QV_NO_SCRIPT ConfScriptStruct {
    std::vector<ConfColumnInfo> IndexColumnList;
    std::vector<ConfColumnInfo> NormalColumnList;
};

}  // namespace Quorvalin::Tools
