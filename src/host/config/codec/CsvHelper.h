#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Reflect.h"
#include "base/TypeInfo.h"
#include "base/Variant.h"

namespace Quorvalin::Framework::Config {

/// A CSV table file in memory: row 0 the property names, row 1 their config type names, then one
/// record per row. Rows become records of a registered record class, field by field through the
/// type registry; an empty cell takes the default row's cell when one is named.
///
/// The file is a disk file: what SaveAs writes, Deserialize reads back. Main thread or the tools' thread.
class QV_NO_SCRIPT CsvHelper {
public:
    explicit CsvHelper(std::string aCSVFile) : mCSVFile(std::move(aCSVFile)) {}

    /// Row index (from 0) to the row's field texts.
    std::map<int32_t, std::vector<std::string>> CSVData;
    /// Rows read by the last Deserialize.
    int32_t RowCount() const { return mRowCount; }

    void Open() { Deserialize(); }
    /// Reads the file into CSVData and RowCount; a missing or empty file is logged ("Load File {0}
    /// Error !") and leaves RowCount as it was.
    void Deserialize();
    /// The field texts of one row; a missing row is logged ("{0} : Can't find Data in Row {1}") and empty.
    std::vector<std::string> GetRowData(int32_t aRowIndex);
    /// The values of one row for the properties of `aDataType` that row 0 names, as a map of property
    /// name to value; -1 for no default row. A row with another number of fields than row 0 is logged.
    Engine::Variant GetRowData(int32_t aRowIndex, const Engine::TypeInfo& aDataType, int32_t aDefaultRowIndex);
    /// A new T filled from one row.
    template <class T>
    T GetRowData(int32_t aRowIndex, int32_t aDefaultRowIndex) {
        T record{};
        if (const Engine::TypeInfo* type = Engine::TypeOf<T>())
            Engine::RecordFromVariant(type, &record, GetRowData(aRowIndex, *type, aDefaultRowIndex));
        return record;
    }
    /// Appends a row of field texts.
    void AddRowData(std::vector<std::string> aRowData);
    /// Does nothing: rows are added as texts.
    template <class T>
    void AddRowData(const T* /*aObjectPtr*/) {}
    bool Save(bool aAppend) { return SaveAs(mCSVFile, aAppend); }
    /// Writes every row, fields quoted where the dialect needs it, each row ended by "\r\n", as UTF-8
    /// without a byte-order mark; appended or replacing. False, logged, when the file cannot be written.
    bool SaveAs(const std::string& aSavePath, bool aAppend);

private:
    std::string mCSVFile;
    int32_t mRowCount = 0;
};

}  // namespace Quorvalin::Framework::Config
