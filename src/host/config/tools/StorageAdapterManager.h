#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/config/tools/ConfFileInfo.h"
#include "host/config/tools/ConfRecord.h"
#include "host/config/tools/IStorageAdapter.h"

namespace Quorvalin::Tools {

/// The tools-side writer and reader of configuration tables.
///
/// Given the manifest (table name to ConfFileInfo), it creates a table with its struct row (id 0) in
/// each of its partition files, writes, reads and deletes records by id or by an index column, and
/// refreshes the version stamp. A record operation is generic in the record type T, a class of the
/// type registry or a protobuf record: the table is the one named after T, and the manifest entry's
/// adapter ("CsvAdapter" or "PbAdapter") turns records into rows and back. Each has a form that takes
/// the record type as a ConfRecordType, for types known only at run time.
///
/// A table missing from the manifest is logged ("add {0}'s confinfo to manifest file first") and the
/// operation fails; an entry naming another adapter makes it a no-op. Failures are logged where they
/// are found and answered by the result (0 success). The tools' one thread.
class QV_NO_SCRIPT StorageAdapterManager {
public:
    /// Takes the manifest and makes both adapters; the struct-row cache is kept.
    void Initialize(std::map<std::string, ConfFileInfo> aConfFileInfoDict);
    /// The protobuf adapter for exactly "PbAdapter", the CSV adapter for any other name.
    IStorageAdapter* GetStorageAdapter(const std::string& aStorageAdapterName);

    /// The partition file of an id; the unsuffixed FilePath (after a Fatal line) for an id in no range.
    static std::string GetRealConfFilePath(const ConfFileInfo& aConfFileInfo, int64_t aId);
    /// Every partition file, by ascending suffix, each once.
    static std::vector<std::string> GetRealConfFilePaths(const ConfFileInfo& aConfFileInfo);
    /// The file whose struct row describes the table: the first of GetRealConfFilePaths.
    static std::string GetScriptConfFilePath(const ConfFileInfo& aConfFileInfo);

    // ---- Record operations by record type ----
    /// Creates the table and its struct row in every partition file. On a failure nothing stays: files
    /// that this call made are removed, and files that were there keep what they held.
    int CreateConfFile(const ConfRecordType& aType);
    bool IsConfExist(const ConfRecordType& aType);
    static int GetConfId(const ConfRecordType& aType, const ConfRecord& aDataObject);
    int InsertConf(const ConfRecordType& aType, const ConfRecord& aDataObject, bool aUpdateConfVersion);
    int DeleteConf(const ConfRecordType& aType, int aId, bool aUpdateConfVersion);
    /// Deletes the rows with that index value in every partition file; 1 when any file failed.
    int DeleteConf(const ConfRecordType& aType, const std::string& aIndexColumnName,
                   const std::string& aIndexColumnValue);
    std::optional<ConfRecord> QueryConfById(const ConfRecordType& aType, int aId);
    /// Every id of every partition file, the struct rows' 0 included (once per file); none when the
    /// table is missing from the manifest.
    std::optional<std::vector<int>> QueryAllId(const ConfRecordType& aType);
    std::vector<ConfRecord> QueryByIndexColumn(const ConfRecordType& aType, const std::string& aColumnName,
                                               const std::string& aColumnValue);
    /// Rewrites the row of the record's own id; `aId` (1 or more) chooses the partition file.
    int UpdateConf(const ConfRecordType& aType, const ConfRecord& aDataObject, int aId, bool aUpdateConfVersion);
    int ReplaceConf(const ConfRecordType& aType, const ConfRecord& aDataObject, bool aUpdateConfVersion);
    /// Rewrites the struct row in every partition file; for a protobuf table a given digest `md5` is its
    /// version. A text payload table keeps its names, types and defaults: the digest is not written.
    /// 1 when any file failed, 2 when no struct row could be made.
    int UpdateConfScript(const ConfRecordType& aType, const std::optional<std::string>& md5);
    /// Deletes every row in every partition file; 1 when any file failed.
    int CleanConfFile(const ConfRecordType& aType);
    int CloseConfFile(const ConfRecordType& aType);
    int CloseAllConfFile();

    // ---- The same, generic in the record type ----
    template <class T>
    int CreateConfFile() {
        return CreateConfFile(ConfRecordType::Of<T>());
    }
    template <class T>
    bool IsConfExist() {
        return IsConfExist(ConfRecordType::Of<T>());
    }
    template <class T>
    static int GetConfId(const T& aDataObject) {
        return GetConfId(ConfRecordType::Of<T>(), ConfRecord::Of(aDataObject));
    }
    template <class T>
    int InsertConf(const T& aDataObject, bool aUpdateConfVersion) {
        return InsertConf(ConfRecordType::Of<T>(), ConfRecord::Of(aDataObject), aUpdateConfVersion);
    }
    template <class T>
    int DeleteConf(int aId, bool aUpdateConfVersion) {
        return DeleteConf(ConfRecordType::Of<T>(), aId, aUpdateConfVersion);
    }
    template <class T>
    int DeleteConf(const std::string& aIndexColumnName, const std::string& aIndexColumnValue) {
        return DeleteConf(ConfRecordType::Of<T>(), aIndexColumnName, aIndexColumnValue);
    }
    template <class T>
    std::optional<T> QueryConfById(int aId) {
        auto record = QueryConfById(ConfRecordType::Of<T>(), aId);
        if (!record) return std::nullopt;
        return record->template To<T>();
    }
    template <class T>
    std::optional<std::vector<int>> QueryAllId() {
        return QueryAllId(ConfRecordType::Of<T>());
    }
    template <class T>
    std::vector<T> QueryByIndexColumn(const std::string& aColumnName, const std::string& aColumnValue) {
        std::vector<T> out;
        for (const auto& r : QueryByIndexColumn(ConfRecordType::Of<T>(), aColumnName, aColumnValue))
            out.push_back(r.template To<T>());
        return out;
    }
    template <class T>
    int UpdateConf(const T& aDataObject, int aId, bool aUpdateConfVersion) {
        return UpdateConf(ConfRecordType::Of<T>(), ConfRecord::Of(aDataObject), aId, aUpdateConfVersion);
    }
    template <class T>
    int ReplaceConf(const T& aDataObject, bool aUpdateConfVersion) {
        return ReplaceConf(ConfRecordType::Of<T>(), ConfRecord::Of(aDataObject), aUpdateConfVersion);
    }
    template <class T>
    int UpdateConfScript(const std::optional<std::string>& md5) {
        return UpdateConfScript(ConfRecordType::Of<T>(), md5);
    }
    template <class T>
    int CleanConfFile() {
        return CleanConfFile(ConfRecordType::Of<T>());
    }
    template <class T>
    int CloseConfFile() {
        return CloseConfFile(ConfRecordType::Of<T>());
    }

private:
    /// The entry of the type's table and its adapter; null (logged) when the table is not in the
    /// manifest, an entry and no adapter for another adapter name.
    const ConfFileInfo* Entry(const ConfRecordType& aType, IStorageAdapter*& aAdapter);
    static int SQLiteAccessBegin(const std::string& aConfFilePath);
    int CreateConfFileImp(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo, IStorageAdapter& aAdapter,
                          const std::string& aConfFilePath);
    bool IsConfExist_Imp(const ConfFileInfo& aConfFileInfo, const std::string& aConfFilePath);
    int DeleteConfImp(const ConfFileInfo& aConfFileInfo, const std::string& aConfFilePath,
                      const std::string& aIndexColumnName, const std::string& aIndexColumnValue);
    std::vector<int> QueryAllId_db(const ConfFileInfo& aConfFileInfo);
    int GetConfScriptStruct(const ConfFileInfo& aConfFileInfo, IStorageAdapter* aStorageAdapter,
                            ConfScriptStruct& aConfScriptStruct);
    int UpdateConfVersion(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                          const std::string& aConfFilePath, IStorageAdapter& aStorageAdapter);

    std::map<std::string, ConfFileInfo> mConfFileInfoDict;
    std::map<std::string, ConfScriptStruct> mConfOriginalStructDict;
    std::unique_ptr<IStorageAdapter> mCsvAdapter_db;
    std::unique_ptr<IStorageAdapter> mPbAdapter_db;
};

}  // namespace Quorvalin::Tools
