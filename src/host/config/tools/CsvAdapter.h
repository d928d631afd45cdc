#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/config/tools/IStorageAdapter.h"

namespace Quorvalin::Tools {

/// The storage adapter of text payload tables: a record's properties that are neither its id nor an
/// index column become one comma-joined payload line, in declaration order, in the dialect of
/// Framework::Config::ConfigUtils. Its records are classes of the type registry.
/// The tools' one thread.
class QV_NO_SCRIPT CsvAdapter : public IStorageAdapter {
public:
    static constexpr const char* ID_NAME = "id";
    static constexpr const char* ID_NAME_HOST = "id";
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
};

}  // namespace Quorvalin::Tools
