#include "host/config/tools/CsvAdapter.h"

#include <map>

#include "host/core/log/Log.h"

namespace Quorvalin::Tools {
namespace {

using Engine::Variant;
using Framework::Log;
using Framework::Config::ConfigUtils;
using Framework::Config::ConfValueType;

std::string Lower(std::string aText) {
    for (char& c : aText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

std::string Join(const std::vector<std::string>& aParts, const char* aSeparator) {
    std::string out;
    for (size_t i = 0; i < aParts.size(); ++i) out += (i ? aSeparator : "") + aParts[i];
    return out;
}

std::string Utf8(const SQLiteValue& aValue) {
    if (auto* bytes = std::get_if<std::vector<uint8_t>>(&aValue)) return std::string(bytes->begin(), bytes->end());
    if (auto* text = std::get_if<std::string>(&aValue)) return *text;
    if (auto* integer = std::get_if<int64_t>(&aValue)) return std::to_string(*integer);
    return {};
}

/// A list split at ',' where an empty text is no entry at all.
std::vector<std::string> Names(const std::string& aText) {
    if (aText.empty()) return {};
    return ConfigUtils::SplitString(aText, ",");
}

bool IsEmptyValue(const Variant& aValue) {
    return aValue.IsNull() || (aValue.GetKind() == Variant::Kind::List && aValue.AsList().empty()) ||
           (aValue.GetKind() == Variant::Kind::String && aValue.AsString().empty());
}

/// Whether an array reads back from its text as it was: elements that hold the separators or the
/// brackets, and ragged two-dimensional arrays, do not.
bool ReadsBack(const std::string& aConfigType, const std::string& aText, const Variant& aValue,
               ConfValueType aValueType) {
    Variant back = ConfigUtils::ProcessProperty(aConfigType, aText, aValueType);
    if (IsEmptyValue(aValue) || IsEmptyValue(back)) return IsEmptyValue(aValue) && IsEmptyValue(back);
    return back == aValue;
}

std::string Quoted(const std::string& aText) {
    std::string out = "\"";
    for (char c : aText) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int CsvAdapter::PackConfStruct(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                               SQLiteTableStruct& aConfStruct) {
    return ConfTable::Definition(aType, aConfFileInfo, aConfStruct);
}

int CsvAdapter::PackConfScriptData(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                                   SQLiteRowData& aConfScriptData) {
    aConfScriptData = {aType.Name(), {}};
    std::vector<std::string> names, types;
    for (const auto& p : aType.Properties()) {
        if (Lower(p.name) == ID_NAME) {
            aConfScriptData.ColumnDataArray.push_back({p.name, std::string("0")});
            continue;
        }
        auto configType = ConfTable::ConfigTypeOf(p);
        if (!configType) {
            Log::Warn("Table {0}: property {1} has a type that no config type names", aType.Name(), p.name);
            return 1;
        }
        if (ConfigUtils::Contains(&aConfFileInfo.IndexColumnNameArray, p.name)) {
            aConfScriptData.ColumnDataArray.push_back({p.name, *configType});
        } else {
            names.push_back(p.name);
            types.push_back(*configType);
        }
    }
    // The defaults part: one field per payload property, all empty, so that no field has a default.
    const std::string defaults(names.empty() ? 0 : names.size() - 1, DATA_FIELD_SEPARATOR);
    aConfScriptData.ColumnDataArray.push_back({DATA_FIELD_NAME, Join(names, ",") + DATA_FIELD_SCRIPTINFO_SEPARATOR +
                                                                    Join(types, ",") + DATA_FIELD_SCRIPTINFO_SEPARATOR +
                                                                    defaults});
    return 0;
}

int CsvAdapter::UnPackConfScriptData(const SQLiteRowData* aConfScriptData, ConfScriptStruct& aConfScriptStruct) {
    aConfScriptStruct = ConfScriptStruct();
    if (!aConfScriptData) return 1;
    for (const auto& cell : aConfScriptData->ColumnDataArray) {
        if (cell.ColumnName != DATA_FIELD_NAME) {
            aConfScriptStruct.IndexColumnList.push_back({cell.ColumnName, Utf8(cell.ColumnValue), "", ""});
            continue;
        }
        const auto parts = ConfigUtils::SplitString(Utf8(cell.ColumnValue), DATA_FIELD_SCRIPTINFO_SEPARATOR);
        const auto names = Names(parts[0]);
        const auto types = Names(parts.size() > 1 ? parts[1] : "");
        if (names.size() != types.size()) {
            Log::Fatal("Table : {0}, Name.Count != Type.Count", aConfScriptData->TableName);
            return 1;
        }
        std::vector<std::string> defaults;
        if (parts.size() > 2) ConfigUtils::SplitString(parts[2], defaults);
        if (!names.empty() && defaults.size() != names.size())
            Log::Warn("Table : {0}, {1} defaults for {2} columns; the others have none", aConfScriptData->TableName,
                      static_cast<int64_t>(parts.size() > 2 ? defaults.size() : 0), static_cast<int64_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            aConfScriptStruct.NormalColumnList.push_back(
                {names[i], types[i], "", i < defaults.size() ? defaults[i] : std::string()});
    }
    return 0;
}

int CsvAdapter::PackConfData(const ConfRecordType& aType, const ConfRecord& aDataObject,
                             const ConfFileInfo& aConfFileInfo, SQLiteRowData& aConfData) {
    aConfData = {aType.Name(), {}};
    int64_t id = 0;
    std::vector<std::string> fields;
    std::vector<std::string> fieldNames;
    for (const auto& p : aType.Properties()) {
        static const Variant kNull;
        const Variant* found = aDataObject.Find(p.name);
        const Variant& value = found ? *found : kNull;
        if (Lower(p.name) == ID_NAME) {
            id = static_cast<int32_t>(value.AsInt());
            continue;
        }
        auto configType = ConfTable::ConfigTypeOf(p);
        if (!configType) {
            Log::Warn("Table {0}: property {1} has a type that no config type names", aType.Name(), p.name);
            return 1;
        }
        if (ConfigUtils::Contains(&aConfFileInfo.IndexColumnNameArray, p.name)) {
            if (ConfigUtils::HostTypeDimensionality(p.valueType) != 0) {
                Log::Warn("Table {0}: index column {1} holds no single value", aType.Name(), p.name);
                return 1;
            }
            aConfData.ColumnDataArray.push_back({p.name, ConfigUtils::ValueToString(value)});
            continue;
        }
        std::string text;
        // An empty array is no array: its text is empty, where "[]" would read back as one element.
        const bool noArray = value.GetKind() != Variant::Kind::List || value.AsList().empty();
        if (ConfigUtils::HostTypeDimensionality(p.valueType) > 0 && noArray) {
            fields.push_back("\"\"");
            fieldNames.push_back(p.name);
            continue;
        }
        switch (ConfigUtils::HostTypeDimensionality(p.valueType)) {
            case 0:
                text = ConfigUtils::QuoteField(ConfigUtils::ValueToString(value));
                break;
            case 1: {
                const std::string array = ConfigUtils::ProcessArrayToString(value, ARRAY_ELEMENT_SEPARATOR);
                if (!ReadsBack(*configType, array, value, p.valueType)) {
                    Log::Warn(
                        "Table {0}: the value of {1} cannot be written as a text field (an element holds "
                        "',', '[' or ']')",
                        aType.Name(), p.name);
                    return 1;
                }
                text = Quoted(array);
                break;
            }
            default: {
                const std::string array = ConfigUtils::ProcessArrayTToString(value, ARRAY_ELEMENT_SEPARATOR,
                                                                             ARRAY_SEPARATOR, ARRAY_TEMPLAATE);
                if (!ReadsBack(*configType, array, value, p.valueType)) {
                    Log::Warn(
                        "Table {0}: the value of {1} cannot be written as a text field (a ragged array, or an "
                        "element that holds ',', '[' or ']')",
                        aType.Name(), p.name);
                    return 1;
                }
                text = Quoted(array);
                break;
            }
        }
        fields.push_back(std::move(text));
        fieldNames.push_back(p.name);
    }
    // The reader drops every '\r' of the last field, quoted or not.
    if (!fields.empty() && fields.back().find('\r') != std::string::npos) {
        Log::Warn("Table {0}: the value of {1}, the last field, cannot hold a carriage return", aType.Name(),
                  fieldNames.back());
        return 1;
    }
    if (id == 0) {
        if (aConfFileInfo.PrimaryKeyAutoInc != 1) {
            Log::Warn("Table {0} Forbid Insert Data To Id 0", aType.Name());
            aConfData = {};
            return 1;
        }
        id = -1;
    }
    aConfData.ColumnDataArray.push_back({ID_NAME, id});
    std::string payload;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) payload += DATA_FIELD_SEPARATOR;
        payload += fields[i];
    }
    aConfData.ColumnDataArray.push_back({DATA_FIELD_NAME, std::move(payload)});
    return 0;
}

int CsvAdapter::UnPackConfData(const ConfRecordType& aType, const SQLiteRowData* aConfData,
                               const ConfScriptStruct& aConfScriptStruct, std::optional<ConfRecord>& aDataObject) {
    aDataObject.reset();
    if (!aConfData) return 1;
    std::map<std::string, std::string> texts;
    for (const auto& cell : aConfData->ColumnDataArray) {
        const std::string text = Utf8(cell.ColumnValue);
        if (cell.ColumnName != DATA_FIELD_NAME) {
            texts[Lower(cell.ColumnName)] = text;
            continue;
        }
        std::vector<std::string> fields;
        ConfigUtils::SplitString(text, fields);
        const auto& columns = aConfScriptStruct.NormalColumnList;
        if (fields.size() != columns.size())
            Log::Warn(
                "Table {0}: a payload of {1} fields for {2} columns; extra fields are dropped, missing ones "
                "take their defaults",
                aType.Name(), static_cast<int64_t>(fields.size()), static_cast<int64_t>(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string field = i < fields.size() ? fields[i] : std::string();
            texts[Lower(columns[i].ColumnName)] = field.empty() ? columns[i].ColumnDefaultValue : field;
        }
    }
    Variant::Map values;
    for (const auto& p : aType.Properties()) {
        auto it = texts.find(Lower(p.name));
        if (it == texts.end()) continue;
        auto configType = ConfTable::ConfigTypeOf(p);
        if (!configType) continue;
        Variant value = ConfigUtils::ProcessProperty(*configType, it->second, p.valueType);
        if (!value.IsNull()) values.emplace_back(p.name, std::move(value));
    }
    aDataObject = ConfRecord{Variant(std::move(values)), nullptr};
    return 0;
}

}  // namespace Quorvalin::Tools
