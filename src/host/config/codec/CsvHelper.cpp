/*
 * Loads a CSV file into a map of row number to cell texts, turns single rows into typed values,
 * and writes the map back out. The methods share CSVData, so rows have to come from Deserialize or
 * AddRowData before a lookup can find them. The typed GetRowData takes rows 0 and 1 as the header
 * and passes over names for which the target type has no settable instance field or property.
 */
#include "host/config/codec/CsvHelper.h"

#include <fstream>

#include "host/config/codec/ConfigUtils.h"
#include "host/core/files/FileUtils.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework::Config {

void CsvHelper::Deserialize() {
    CSVData.clear();
    auto text = FileUtils::LoadFile(mCSVFile, false);
    if (!text || text->empty()) {
        Log::Warn("Load File {0} Error !", mCSVFile);
        return;
    }
    auto rows = ConfigUtils::SplitAsCsv(*text);
    for (size_t i = 0; i < rows.size(); ++i) CSVData[static_cast<int32_t>(i)] = std::move(rows[i]);
    mRowCount = static_cast<int32_t>(rows.size());
}

std::vector<std::string> CsvHelper::GetRowData(int32_t aRowIndex) {
    auto it = CSVData.find(aRowIndex);
    if (it == CSVData.end()) {
        Log::Warn("{0} : Can't find Data in Row {1}", mCSVFile, aRowIndex);
        return {};
    }
    return it->second;
}

Engine::Variant CsvHelper::GetRowData(int32_t aRowIndex, const Engine::TypeInfo& aDataType, int32_t aDefaultRowIndex) {
    Engine::Variant::Map values;
    std::vector<std::string> defaults;
    if (aDefaultRowIndex != -1) defaults = GetRowData(aDefaultRowIndex);
    auto it = CSVData.find(aRowIndex);
    if (it == CSVData.end()) {
        Log::Warn("{0} : Can't find Data in Row {1}", mCSVFile, aRowIndex);
        return values;
    }
    const std::vector<std::string>& row = it->second;
    // The count checks matter because operator[] would insert an empty row for a missing key,
    // which would also shift the index AddRowData picks next.
    const std::vector<std::string> names = CSVData.count(0) ? CSVData[0] : std::vector<std::string>();
    const std::vector<std::string> types = CSVData.count(1) ? CSVData[1] : std::vector<std::string>();
    if (row.size() != names.size())
        Log::Warn("{0} : Row {1} has {2} fields for {3} names; missing ones are empty", mCSVFile, aRowIndex,
                  static_cast<int64_t>(row.size()), static_cast<int64_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const Engine::MemberInfo* member = aDataType.FindMember(names[i]);
        if (!member || member->isStatic || !member->set ||
            (member->kind != Engine::MemberKind::Field && member->kind != Engine::MemberKind::Property))
            continue;
        // With three names and a row of two cells, the third text starts empty and is then filled
        // from the default row if that one has a third cell.
        std::string text = i < row.size() ? row[i] : std::string();
        if (text.empty() && aDefaultRowIndex != -1 && i < defaults.size()) text = defaults[i];
        const std::string type = i < types.size() ? types[i] : std::string();
        Engine::Variant value = ConfigUtils::ProcessProperty(type, text, ConfigUtils::TypeOfShape(member->shape));
        // A null value is left out, so the map has no entry for that name.
        if (!value.IsNull()) values.emplace_back(names[i], std::move(value));
    }
    return values;
}

void CsvHelper::AddRowData(std::vector<std::string> aRowData) {
    // The size is the next free index only while the keys run from 0 without gaps: rows 0 to 2
    // give 3.
    const auto next = static_cast<int32_t>(CSVData.size());
    CSVData[next] = std::move(aRowData);
}

bool CsvHelper::SaveAs(const std::string& aSavePath, bool aAppend) {
    std::string text;
    for (const auto& [index, row] : CSVData) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += ',';
            text += ConfigUtils::QuoteField(row[i]);
        }
        text += "\r\n";
    }
    std::ofstream out(aSavePath, std::ios::binary | (aAppend ? std::ios::app : std::ios::trunc));
    out << text;
    out.close();
    // The stream is closed first so that a failed final flush also shows up in this check.
    if (!out) {
        Log::Warn("Save File {0} Error !", aSavePath);
        return false;
    }
    return true;
}

}  // namespace Quorvalin::Framework::Config
