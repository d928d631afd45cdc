#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/config/tools/IStorageAdapter.h"

namespace Quorvalin::Tools {

/// The storage adapter of protobuf payload tables: the payload is the whole record, encoded by the
/// records' own rules (Records::RecordCodec); the id and index members are copied into their columns.
/// The tools' one thread.
class QV_NO_SCRIPT PbAdapter : public IStorageAdapter {
public:
    static constexpr const char* ID_NAME = "id";
    static constexpr const char* ID_NAME_HOST = "Id";
    static constexpr const char* DATA_FIELD_NAME = "quorvalin";
    static constexpr const char* DATA_FIELD_SCRIPTINFO_SEPARATOR = "/~";
    static constexpr char DATA_FIELD_SEPARATOR = ',';
    static constexpr const char* ARRAY_SEPARATOR = ",";
    static constexpr const char* ARRAY_ELEMENT_SEPARATOR = ",";
    static constexpr const char* ARRAY_TEMPLAATE = "[{0}]";
    static constexpr int TABLESTRUCT_ID = 0;

    int PackConfStruct(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                       SQLiteTableStruct& aConfStruct) override;
    int PackConfScriptData(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                           SQLiteRowData& aConfScriptData) override;
    int UnPackConfScriptData(const SQLiteRowData* aConfScriptData, ConfScriptStruct& aConfScriptStruct) override;
    int PackConfData(const ConfRecordType& aType, const ConfRecord& aDataObject, const ConfFileInfo& aConfFileInfo,
                     SQLiteRowData& aConfData) override;
    int UnPackConfData(const ConfRecordType& aType, const SQLiteRowData* aConfData,
                       const ConfScriptStruct& aConfScriptStruct, std::optional<ConfRecord>& aDataObject) override;

    /// The record's payload.
    static std::vector<uint8_t> SerializeBinary(const google::protobuf::Message& aDataObject);
    /// A record of aType from a payload; none for an empty one or bytes that are no such record.
    static std::shared_ptr<google::protobuf::Message> DeserializeBinary(const google::protobuf::Descriptor& aType,
                                                                        const std::vector<uint8_t>& aBinaryArr);
};

}  // namespace Quorvalin::Tools
