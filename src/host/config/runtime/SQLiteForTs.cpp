#include "host/config/runtime/SQLiteForTs.h"

#include <charconv>
#include <vector>

#include "host/config/runtime/SQLiteHelper.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework {
namespace {

constexpr const char* DATA_FIELD_NAME = "quorvalin";
constexpr int32_t TABLESTRUCT_ID = 0;

std::vector<uint8_t>* BytesOf(SQLiteColumnData& aCell) { return std::get_if<std::vector<uint8_t>>(&aCell.ColumnValue); }

}  // namespace

Engine::ScriptBuffer SQLiteForTs::getDbRowDataById(const std::string& aDbPath, const std::string& aTableName, int aId,
                                                   bool aIsApk) {
    SQLiteRowData row;
    if (SQLiteHelper::SelectById(aDbPath, aTableName, aId, aIsApk, row) != 0) {
        Log::Warn("not find line " + std::to_string(aId) + " in table " + aDbPath);
        return {};
    }
    for (auto& cell : row.ColumnDataArray) {
        if (cell.ColumnName != DATA_FIELD_NAME) continue;
        auto* bytes = BytesOf(cell);
        return bytes ? Engine::ScriptBuffer(std::move(*bytes)) : Engine::ScriptBuffer();
    }
    return {};
}

std::map<int32_t, Engine::ScriptBuffer> SQLiteForTs::getDbAllData(const std::string& aDbPath,
                                                                  const std::string& aTableName, bool aIsApk) {
    std::map<int32_t, Engine::ScriptBuffer> result;
    std::vector<SQLiteRowData> rows;
    const bool named = SQLiteAccess::IsPlainName(aTableName);
    if (!named || SQLiteHelper::Select(aDbPath, "SELECT id, quorvalin FROM \"" + aTableName + "\" ORDER BY id", {},
                                       aIsApk, rows) != 0) {
        Log::Warn("not find table:" + aDbPath);
        return result;
    }
    for (auto& row : rows) {
        if (row.ColumnDataArray.size() < 2) continue;
        auto* idBytes = BytesOf(row.ColumnDataArray[0]);
        auto* payload = BytesOf(row.ColumnDataArray[1]);
        if (!idBytes || !payload) continue;
        int32_t id = 0;
        const char* first = reinterpret_cast<const char*>(idBytes->data());
        auto [end, error] = std::from_chars(first, first + idBytes->size(), id);
        if (error != std::errc() || end != first + idBytes->size()) continue;
        // The struct row describes the table; the scripts get the data rows only.
        if (id == TABLESTRUCT_ID) continue;
        result.emplace_hint(result.end(), id, Engine::ScriptBuffer(std::move(*payload)));
    }
    return result;
}

std::map<int32_t, std::string> SQLiteForTs::getDataBySelectedValue(const std::string& /*aTableName*/,
                                                                   const std::string& /*selectName*/,
                                                                   const std::string& /*selectVal*/) {
    return {};
}

}  // namespace Quorvalin::Framework
