#include "host/config/tools/PbAdapter.h"

#include <google/protobuf/descriptor.h>

#include "base/Error.h"
#include "host/core/log/Log.h"
#include "host/records/RecordCodec.h"

namespace Quorvalin::Tools {
namespace {

using Framework::Log;
using Framework::Config::ConfigUtils;

std::string Lower(std::string aText) {
    for (char& c : aText)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

std::string Utf8(const SQLiteValue& aValue) {
    if (auto* bytes = std::get_if<std::vector<uint8_t>>(&aValue)) return std::string(bytes->begin(), bytes->end());
    if (auto* text = std::get_if<std::string>(&aValue)) return *text;
    return {};
}

}  // namespace

int PbAdapter::PackConfStruct(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                              SQLiteTableStruct& aConfStruct) {
    return ConfTable::Definition(aType, aConfFileInfo, aConfStruct);
}

int PbAdapter::PackConfScriptData(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                                  SQLiteRowData& aConfScriptData) {
    aConfScriptData = {aType.Name(), {}};
    for (const auto& p : aType.Properties()) {
        if (Lower(p.name) == ID_NAME) {
            aConfScriptData.ColumnDataArray.push_back({p.name, std::string("0")});
        } else if (ConfigUtils::Contains(&aConfFileInfo.IndexColumnNameArray, p.name)) {
            auto configType = ConfTable::ConfigTypeOf(p);
            if (!configType) {
                Log::Warn("Table {0}: index column {1} holds no single int, float or string", aType.Name(), p.name);
                return 1;
            }
            aConfScriptData.ColumnDataArray.push_back({p.name, *configType});
        }
    }
    aConfScriptData.ColumnDataArray.push_back({DATA_FIELD_NAME, "version:" + ConfTable::VersionStamp()});
    return 0;
}

int PbAdapter::UnPackConfScriptData(const SQLiteRowData* aConfScriptData, ConfScriptStruct& aConfScriptStruct) {
    aConfScriptStruct = ConfScriptStruct();
    if (!aConfScriptData) return 1;
    for (const auto& cell : aConfScriptData->ColumnDataArray)
        if (cell.ColumnName != DATA_FIELD_NAME)
            aConfScriptStruct.IndexColumnList.push_back({cell.ColumnName, Utf8(cell.ColumnValue), "", ""});
    return 0;
}

int PbAdapter::PackConfData(const ConfRecordType& aType, const ConfRecord& aDataObject,
                            const ConfFileInfo& aConfFileInfo, SQLiteRowData& aConfData) {
    aConfData = {aType.Name(), {}};
    if (!aDataObject.message) return 1;
    int64_t id = 0;
    for (const auto& p : aType.Properties()) {
        if (Lower(p.name) == ID_NAME) {
            // An absent optional id counts as 0; a negative id that is set stays what it is.
            const google::protobuf::FieldDescriptor* field =
                aType.message ? aType.message->FindFieldByName(p.name) : nullptr;
            const bool absent = field && field->has_presence() &&
                                !aDataObject.message->GetReflection()->HasField(*aDataObject.message, field);
            id = absent ? 0 : ConfTable::IdOf(aType, aDataObject);
        } else if (ConfigUtils::Contains(&aConfFileInfo.IndexColumnNameArray, p.name)) {
            auto text = ConfTable::TextOf(aDataObject, p);
            if (!ConfTable::ConfigTypeOf(p)) {
                Log::Warn("Table {0}: index column {1} holds no single int, float or string", aType.Name(), p.name);
                return 1;
            }
            aConfData.ColumnDataArray.push_back({p.name, text ? SQLiteValue(*text) : SQLiteValue()});
        }
    }
    if (id == 0) {
        if (aConfFileInfo.PrimaryKeyAutoInc != 1) {
            Log::Warn("Table {0} Forbid Insert Data To Id 0", aType.Name());
            aConfData = {};
            return 1;
        }
        id = -1;
    }
    std::vector<uint8_t> payload;
    try {
        payload = SerializeBinary(*aDataObject.message);
    } catch (const std::exception& e) {
        Log::Warn("Table {0} id {1}: the record does not encode: {2}", aType.Name(), id, std::string(e.what()));
        aConfData = {};
        return 1;
    }
    aConfData.ColumnDataArray.push_back({ID_NAME, id});
    aConfData.ColumnDataArray.push_back({DATA_FIELD_NAME, std::move(payload)});
    return 0;
}

int PbAdapter::UnPackConfData(const ConfRecordType& aType, const SQLiteRowData* aConfData,
                              const ConfScriptStruct& /*aConfScriptStruct*/, std::optional<ConfRecord>& aDataObject) {
    aDataObject.reset();
    if (!aConfData) return 1;
    if (!aType.message) return 2;
    for (const auto& cell : aConfData->ColumnDataArray) {
        if (cell.ColumnName != DATA_FIELD_NAME) continue;
        const auto* bytes = std::get_if<std::vector<uint8_t>>(&cell.ColumnValue);
        auto record = bytes ? DeserializeBinary(*aType.message, *bytes) : nullptr;
        if (!record) return 2;
        aDataObject = ConfRecord{Engine::Variant(), std::move(record)};
        return 0;
    }
    return 2;
}

std::vector<uint8_t> PbAdapter::SerializeBinary(const google::protobuf::Message& aDataObject) {
    const std::string bytes = Records::RecordCodec::Encode(aDataObject);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::shared_ptr<google::protobuf::Message> PbAdapter::DeserializeBinary(const google::protobuf::Descriptor& aType,
                                                                        const std::vector<uint8_t>& aBinaryArr) {
    if (aBinaryArr.empty()) return nullptr;
    std::shared_ptr<google::protobuf::Message> record = Records::RecordCodec::New(aType);
    if (!record) return nullptr;
    try {
        Records::RecordCodec::Decode(
            std::string_view(reinterpret_cast<const char*>(aBinaryArr.data()), aBinaryArr.size()), *record);
    } catch (const std::exception& e) {
        Log::Warn("{0}: the payload is no such record: {1}", aType.name(), std::string(e.what()));
        return nullptr;
    }
    return record;
}

}  // namespace Quorvalin::Tools
