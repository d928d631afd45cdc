/*
 * Hands configuration payloads to scripts as raw buffers, one row by id or a whole table at once.
 * The single lookup gets a complete row through SQLiteHelper and picks the payload cell by column
 * name. The bulk read streams rows through SQLiteAccess::SelectEach and copies each payload while
 * its view is still valid. No state is kept between calls, and a failed query gives an empty
 * result and a warning.
 */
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
    // One query and one pass; each payload is copied once, from the native buffer into its own array.
    auto row = [&](const std::vector<std::string_view>& aCells) {
        if (aCells.size() < 2) return;
        int32_t id = 0;
        const std::string_view digits = aCells[0];
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // The whole text has to be a number that fits 32 bits: 12 is taken, while 12a stops early
        // and its row is skipped.
        if (error != std::errc() || end != digits.data() + digits.size()) return;
        // The struct row describes the table; the scripts get the data rows only.
        if (id == TABLESTRUCT_ID) return;
        const auto* bytes = reinterpret_cast<const uint8_t*>(aCells[1].data());
        // The query's order makes the end a good hint; a repeated id keeps its first payload.
        result.emplace_hint(result.end(), id,
                            Engine::ScriptBuffer(std::vector<uint8_t>(bytes, bytes + aCells[1].size())));
    };
    // A table name can't be bound as a value, so it is checked before it goes into the SQL text.
    const bool named = SQLiteAccess::IsPlainName(aTableName);
    if (!named || SQLiteAccess::SelectEach(aDbPath, "SELECT id, quorvalin FROM \"" + aTableName + "\" ORDER BY id", {},
                                           aIsApk, row) != 0) {
        // Rows may have arrived before the failure, so they are dropped rather than returned as a
        // partial table.
        result.clear();
        Log::Warn("not find table:" + aDbPath);
    }
    return result;
}

std::map<int32_t, std::string> SQLiteForTs::getDataBySelectedValue(const std::string& /*aTableName*/,
                                                                   const std::string& /*selectName*/,
                                                                   const std::string& /*selectVal*/) {
    return {};
}

}  // namespace Quorvalin::Framework
