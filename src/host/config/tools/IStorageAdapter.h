#pragma once

#include <optional>

#include "base/Markers.h"
#include "host/config/tools/ConfFileInfo.h"
#include "host/config/tools/ConfRecord.h"
#include "host/config/tools/SQLiteHelper.h"

namespace Quorvalin::Tools {

/// A payload encoding: records to table rows and back. Results are 0 on success, non-zero otherwise.
class QV_NO_SCRIPT IStorageAdapter {
public:
    virtual ~IStorageAdapter() = default;
    /// The table definition for records of aType.
    virtual int PackConfStruct(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                               SQLiteTableStruct& aConfStruct) = 0;
    /// The struct row (id 0) for records of aType.
    virtual int PackConfScriptData(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                                   SQLiteRowData& aConfScriptData) = 0;
    /// A struct row read back; aConfScriptData may be null (no row record).
    virtual int UnPackConfScriptData(const SQLiteRowData* aConfScriptData, ConfScriptStruct& aConfScriptStruct) = 0;
    /// The data row of one record.
    virtual int PackConfData(const ConfRecordType& aType, const ConfRecord& aDataObject,
                             const ConfFileInfo& aConfFileInfo, SQLiteRowData& aConfData) = 0;
    /// One record from a data row read back; aConfData may be null (no row record).
    virtual int UnPackConfData(const ConfRecordType& aType, const SQLiteRowData* aConfData,
                               const ConfScriptStruct& aConfScriptStruct, std::optional<ConfRecord>& aDataObject) = 0;
};

}  // namespace Quorvalin::Tools
