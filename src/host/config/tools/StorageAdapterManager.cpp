#include "host/config/tools/StorageAdapterManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "base/Format.h"
#include "host/config/tools/CsvAdapter.h"
#include "host/config/tools/PbAdapter.h"
#include "host/config/tools/SQLiteHelper.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Tools {
namespace {

namespace fs = std::filesystem;
using Framework::Log;

constexpr const char* DATA_FIELD_NAME = "quorvalin";

std::string Suffixed(const ConfFileInfo& aInfo, int64_t aSuffix) {
    std::string path = aInfo.FilePath;
    if (aInfo.ConfName.empty()) return path;
    const std::string with = aInfo.ConfName + "_" + std::to_string(aSuffix);
    for (size_t at = path.find(aInfo.ConfName); at != std::string::npos; at = path.find(aInfo.ConfName, at)) {
        path.replace(at, aInfo.ConfName.size(), with);
        at += with.size();
    }
    return path;
}

bool Partitioned(const ConfFileInfo& aInfo) { return aInfo.Partition.size() >= 2; }

std::optional<int> Digits(const SQLiteValue& aValue) {
    const auto* bytes = std::get_if<std::vector<uint8_t>>(&aValue);
    if (!bytes) return std::nullopt;
    int value = 0;
    const char* first = reinterpret_cast<const char*>(bytes->data());
    auto [end, error] = std::from_chars(first, first + bytes->size(), value);
    if (error != std::errc() || end != first + bytes->size()) return std::nullopt;
    return value;
}

bool IsKnownAdapter(const std::string& aName) { return aName == "CsvAdapter" || aName == "PbAdapter"; }

}  // namespace

void StorageAdapterManager::Initialize(std::map<std::string, ConfFileInfo> aConfFileInfoDict) {
    mConfFileInfoDict = std::move(aConfFileInfoDict);
    mCsvAdapter_db = std::make_unique<CsvAdapter>();
    mPbAdapter_db = std::make_unique<PbAdapter>();
}

IStorageAdapter* StorageAdapterManager::GetStorageAdapter(const std::string& aStorageAdapterName) {
    return aStorageAdapterName == "PbAdapter" ? mPbAdapter_db.get() : mCsvAdapter_db.get();
}

std::string StorageAdapterManager::GetRealConfFilePath(const ConfFileInfo& aConfFileInfo, int64_t aId) {
    if (!Partitioned(aConfFileInfo)) return aConfFileInfo.FilePath;
    for (const auto& row : aConfFileInfo.Partition) {
        if (row.size() < 3) continue;
        if (row[1] <= aId && row[2] >= aId) return Suffixed(aConfFileInfo, row[0]);
    }
    Log::Fatal("Can't find valid partition info. ConfName {0} {1}", aConfFileInfo.ConfName, aId);
    return aConfFileInfo.FilePath;
}

std::vector<std::string> StorageAdapterManager::GetRealConfFilePaths(const ConfFileInfo& aConfFileInfo) {
    if (!Partitioned(aConfFileInfo)) return {aConfFileInfo.FilePath};
    std::set<int64_t> suffixes;
    for (const auto& row : aConfFileInfo.Partition)
        if (!row.empty()) suffixes.insert(row[0]);
    std::vector<std::string> paths;
    paths.reserve(suffixes.size());
    for (int64_t suffix : suffixes) paths.push_back(Suffixed(aConfFileInfo, suffix));
    return paths;
}

std::string StorageAdapterManager::GetScriptConfFilePath(const ConfFileInfo& aConfFileInfo) {
    auto paths = GetRealConfFilePaths(aConfFileInfo);
    return paths.empty() ? aConfFileInfo.FilePath : paths.front();
}

const ConfFileInfo* StorageAdapterManager::Entry(const ConfRecordType& aType, IStorageAdapter*& aAdapter) {
    aAdapter = nullptr;
    auto it = mConfFileInfoDict.find(aType.Name());
    if (it == mConfFileInfoDict.end() || !aType.Valid()) {
        Log::Warn("add {0}'s confinfo to manifest file first", aType.Name());
        return nullptr;
    }
    if (IsKnownAdapter(it->second.StorageAdapterName)) aAdapter = GetStorageAdapter(it->second.StorageAdapterName);
    return &it->second;
}

int StorageAdapterManager::CreateConfFile(const ConfRecordType& aType) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    // Each file's creation runs in a transaction that is committed only when every file succeeded, so
    // a failure leaves the files that were there as they were; files this call made are removed.
    struct Handled {
        std::string path;
        bool made;
    };
    std::vector<Handled> handled;
    int result = 0;
    for (const auto& path : GetRealConfFilePaths(*info)) {
        std::error_code error;
        handled.push_back({path, !fs::exists(path, error)});
        if (SQLiteAccessBegin(path) != 0 || CreateConfFileImp(aType, *info, *adapter, path) != 0) {
            result = 1;
            break;
        }
    }
    for (const auto& h : handled) {
        if (result == 0) {
            if (Framework::SQLiteAccess::Execute(h.path, "COMMIT") != 0) result = 1;
            continue;
        }
        Framework::SQLiteAccess::Execute(h.path, "ROLLBACK");
        if (h.made) {
            SQLiteHelper::CloseDB(h.path);
            std::error_code error;
            fs::remove(h.path, error);
            fs::remove(h.path + "-journal", error);
        }
    }
    return result;
}

int StorageAdapterManager::SQLiteAccessBegin(const std::string& aConfFilePath) {
    return Framework::SQLiteAccess::Execute(aConfFilePath, "BEGIN");
}

int StorageAdapterManager::CreateConfFileImp(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                                             IStorageAdapter& aAdapter, const std::string& aConfFilePath) {
    const std::string& name = aConfFileInfo.ConfName;
    SQLiteTableStruct definition;
    if (aAdapter.PackConfStruct(aType, aConfFileInfo, definition) != 0) {
        Log::Warn("{0} PackConfStruct Err !", name);
        return 1;
    }
    if (SQLiteHelper::CreateTable(aConfFilePath, definition) != 0) {
        Log::Warn("{0} Create ConfFile Err !", name);
        return 1;
    }
    SQLiteRowData structRow;
    if (aAdapter.PackConfScriptData(aType, aConfFileInfo, structRow) != 0) {
        Log::Warn("{0} PackConfScriptData !", name);
        return 1;
    }
    if (int status = SQLiteHelper::Insert(aConfFilePath, structRow); status != 0) {
        Log::Warn("{0} Insert Conf Script Info Err ! ErrCode: {1}", name, status);
        return 1;
    }
    return 0;
}

bool StorageAdapterManager::IsConfExist(const ConfRecordType& aType) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info || !adapter) return false;
    for (const auto& path : GetRealConfFilePaths(*info))
        if (!IsConfExist_Imp(*info, path)) return false;
    return true;
}

bool StorageAdapterManager::IsConfExist_Imp(const ConfFileInfo& aConfFileInfo, const std::string& aConfFilePath) {
    std::vector<SQLiteRowData> rows;
    if (SQLiteHelper::Select(aConfFilePath, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                             {aConfFileInfo.ConfName}, rows) != 0) {
        Log::Warn("{0} SQLite Select Err !", aConfFileInfo.ConfName);
        return false;
    }
    for (const auto& row : rows)
        for (const auto& cell : row.ColumnDataArray)
            if (cell.ColumnName == "count(*)") return Digits(cell.ColumnValue).value_or(0) != 0;
    return false;
}

int StorageAdapterManager::GetConfId(const ConfRecordType& aType, const ConfRecord& aDataObject) {
    return ConfTable::IdOf(aType, aDataObject);
}

int StorageAdapterManager::InsertConf(const ConfRecordType& aType, const ConfRecord& aDataObject,
                                      bool aUpdateConfVersion) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    SQLiteRowData row;
    if (adapter->PackConfData(aType, aDataObject, *info, row) != 0) return 1;
    const std::string path = GetRealConfFilePath(*info, GetConfId(aType, aDataObject));
    if (aUpdateConfVersion && UpdateConfVersion(aType, *info, path, *adapter) != 0) {
        Log::Warn("{0} update conf version err!", info->ConfName);
        Log::Warn("confname: {0} insert conf err !", info->ConfName);
        return 1;
    }
    if (SQLiteHelper::Insert(path, row) != 0) {
        Log::Warn("confname: {0} insert conf err !", info->ConfName);
        return 1;
    }
    return 0;
}

int StorageAdapterManager::DeleteConf(const ConfRecordType& aType, int aId, bool aUpdateConfVersion) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    const std::string path = GetRealConfFilePath(*info, aId);
    bool failed = false;
    if (aUpdateConfVersion && UpdateConfVersion(aType, *info, path, *adapter) != 0) {
        Log::Warn("{0} update conf version err!", info->ConfName);
        failed = true;
    }
    if (!failed && SQLiteHelper::Delete(path, info->ConfName, aId) != 0) failed = true;
    if (failed) {
        Log::Warn("confname {0} id: {1} delete conf err !", info->ConfName, aId);
        return 1;
    }
    return 0;
}

int StorageAdapterManager::DeleteConf(const ConfRecordType& aType, const std::string& aIndexColumnName,
                                      const std::string& aIndexColumnValue) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    int result = 0;
    for (const auto& path : GetRealConfFilePaths(*info))
        if (DeleteConfImp(*info, path, aIndexColumnName, aIndexColumnValue) != 0) result = 1;
    return result;
}

int StorageAdapterManager::DeleteConfImp(const ConfFileInfo& aConfFileInfo, const std::string& aConfFilePath,
                                         const std::string& aIndexColumnName, const std::string& aIndexColumnValue) {
    if (SQLiteHelper::Delete(aConfFilePath, aConfFileInfo.ConfName, aIndexColumnName, aIndexColumnValue) != 0) {
        Log::Warn("confname {0} IndexColumn: {1} delete conf err !", aConfFileInfo.ConfName, aIndexColumnName);
        return 1;
    }
    return 0;
}

int StorageAdapterManager::GetConfScriptStruct(const ConfFileInfo& aConfFileInfo, IStorageAdapter* aStorageAdapter,
                                               ConfScriptStruct& aConfScriptStruct) {
    const std::string& name = aConfFileInfo.ConfName;
    if (auto it = mConfOriginalStructDict.find(name); it != mConfOriginalStructDict.end()) {
        aConfScriptStruct = it->second;
        return 0;
    }
    aConfScriptStruct = ConfScriptStruct();
    if (!aStorageAdapter) return 0;
    SQLiteRowData row;
    if (SQLiteHelper::SelectById(GetScriptConfFilePath(aConfFileInfo), name, 0, row) != 0) {
        Log::Warn("confname:{0} id:0 select err !", name);
        Log::Warn("confname: {0} get conf script data err !", name);
        return 1;
    }
    if (aStorageAdapter->UnPackConfScriptData(&row, aConfScriptStruct) != 0) {
        Log::Warn("confname:{0} id:0 unpack conf script data err !", name);
        Log::Warn("confname: {0} get conf script data err !", name);
        return 1;
    }
    mConfOriginalStructDict[name] = aConfScriptStruct;
    return 0;
}

std::optional<ConfRecord> StorageAdapterManager::QueryConfById(const ConfRecordType& aType, int aId) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info || !adapter) return std::nullopt;
    ConfScriptStruct structure;
    if (GetConfScriptStruct(*info, adapter, structure) != 0) return std::nullopt;
    SQLiteRowData row;
    if (SQLiteHelper::SelectById(GetRealConfFilePath(*info, aId), info->ConfName, aId, row) != 0) {
        Log::Warn("confname:{0} id:{1} select err !", info->ConfName, aId);
        return std::nullopt;
    }
    std::optional<ConfRecord> record;
    if (adapter->UnPackConfData(aType, &row, structure, record) != 0 || !record) {
        Log::Warn("confname:{0} id:{1} unpack conf data err !", info->ConfName, aId);
        return std::nullopt;
    }
    return record;
}

std::optional<std::vector<int>> StorageAdapterManager::QueryAllId(const ConfRecordType& aType) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return std::nullopt;
    if (!adapter) return std::vector<int>();
    return QueryAllId_db(*info);
}

std::vector<int> StorageAdapterManager::QueryAllId_db(const ConfFileInfo& aConfFileInfo) {
    std::vector<int> ids;
    if (!Framework::SQLiteAccess::IsPlainName(aConfFileInfo.ConfName)) return ids;
    const std::string select = Engine::Format("Select id From {0}", "\"" + aConfFileInfo.ConfName + "\"");
    for (const auto& path : GetRealConfFilePaths(aConfFileInfo)) {
        std::vector<SQLiteRowData> rows;
        if (SQLiteHelper::Select(path, select, {}, rows) != 0) continue;
        for (const auto& row : rows)
            for (const auto& cell : row.ColumnDataArray)
                if (cell.ColumnName == "id")
                    if (auto id = Digits(cell.ColumnValue)) ids.push_back(*id);
    }
    return ids;
}

std::vector<ConfRecord> StorageAdapterManager::QueryByIndexColumn(const ConfRecordType& aType,
                                                                  const std::string& aColumnName,
                                                                  const std::string& aColumnValue) {
    std::vector<ConfRecord> records;
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info || !adapter) return records;
    ConfScriptStruct structure;
    if (GetConfScriptStruct(*info, adapter, structure) != 0) return records;
    if (!Framework::SQLiteAccess::IsPlainName(info->ConfName) || !Framework::SQLiteAccess::IsPlainName(aColumnName))
        return records;
    const std::string sql = "SELECT * FROM \"" + info->ConfName + "\" WHERE \"" + aColumnName + "\"=?";
    for (const auto& path : GetRealConfFilePaths(*info)) {
        std::vector<SQLiteRowData> rows;
        if (SQLiteHelper::Select(path, sql, {aColumnValue}, rows) != 0) return records;
        for (auto& row : rows) {
            row.TableName = info->ConfName;
            std::optional<ConfRecord> record;
            if (adapter->UnPackConfData(aType, &row, structure, record) != 0 || !record) break;
            records.push_back(std::move(*record));
        }
    }
    return records;
}

int StorageAdapterManager::UpdateConf(const ConfRecordType& aType, const ConfRecord& aDataObject, int aId,
                                      bool aUpdateConfVersion) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    if (aId < 1) {
        Log::Warn("conf name:{0} invalid id {1}", info->ConfName, aId);
        return 1;
    }
    const std::string path = GetRealConfFilePath(*info, aId);
    if (aUpdateConfVersion && UpdateConfVersion(aType, *info, path, *adapter) != 0) {
        Log::Warn("{0} update conf version err!", info->ConfName);
        return 1;
    }
    SQLiteRowData row;
    if (adapter->PackConfData(aType, aDataObject, *info, row) != 0) {
        Log::Warn("conf name:{0} id:{1} pack conf data err !", info->ConfName, aId);
        return 1;
    }
    if (SQLiteHelper::Update(path, row) != 0) {
        Log::Fatal("conf name:{0} id:{1} update err !", info->ConfName, aId);
        return 1;
    }
    return 0;
}

int StorageAdapterManager::ReplaceConf(const ConfRecordType& aType, const ConfRecord& aDataObject,
                                       bool aUpdateConfVersion) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    const int id = GetConfId(aType, aDataObject);
    const std::string path = GetRealConfFilePath(*info, id);
    if (aUpdateConfVersion && UpdateConfVersion(aType, *info, path, *adapter) != 0) {
        Log::Warn("{0} update conf version err!", info->ConfName);
        return 1;
    }
    SQLiteRowData row;
    if (adapter->PackConfData(aType, aDataObject, *info, row) != 0) {
        Log::Warn("conf name:{0} id:{1} pack conf data err !", info->ConfName, id);
        return 1;
    }
    if (SQLiteHelper::Replace(path, row) != 0) {
        Log::Warn("conf name:{0} replace err !", info->ConfName);
        return 1;
    }
    return 0;
}

int StorageAdapterManager::UpdateConfVersion(const ConfRecordType& aType, const ConfFileInfo& aConfFileInfo,
                                             const std::string& aConfFilePath, IStorageAdapter& aStorageAdapter) {
    SQLiteRowData row;
    if (int status = aStorageAdapter.PackConfScriptData(aType, aConfFileInfo, row); status != 0) {
        Log::Warn("{0} pack conf script data err !", aConfFileInfo.ConfName);
        return status;
    }
    return SQLiteHelper::Replace(aConfFilePath, row);
}

int StorageAdapterManager::UpdateConfScript(const ConfRecordType& aType, const std::optional<std::string>& md5) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    SQLiteRowData row;
    if (adapter->PackConfScriptData(aType, *info, row) != 0) {
        Log::Warn("{0} PackConfScriptData !", info->ConfName);
        return 2;
    }
    // Only a protobuf table's struct row carries a version; a text table's holds its column lists.
    if (md5 && info->StorageAdapterName == "PbAdapter") {
        for (auto& cell : row.ColumnDataArray)
            if (cell.ColumnName == DATA_FIELD_NAME) cell.ColumnValue = "version:" + *md5;
    }
    int result = 0;
    for (const auto& path : GetRealConfFilePaths(*info)) {
        if (SQLiteHelper::Replace(path, row) != 0) {
            Log::Warn("conf name:{0} update conf script err ! filePath {1}", info->ConfName, path);
            result = 1;
        }
    }
    return result;
}

int StorageAdapterManager::CleanConfFile(const ConfRecordType& aType) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    int result = 0;
    for (const auto& path : GetRealConfFilePaths(*info)) {
        const int status = SQLiteHelper::CleanTable(path, info->ConfName);
        // 2 means the rows are gone but no counter was reset, which fails only where one must exist.
        if (status == 0 || (status == 2 && info->PrimaryKeyAutoInc != 1)) continue;
        Log::Warn("conf name:{0} clean err ! filePath {1}", info->ConfName, path);
        result = 1;
    }
    return result;
}

int StorageAdapterManager::CloseConfFile(const ConfRecordType& aType) {
    IStorageAdapter* adapter = nullptr;
    const ConfFileInfo* info = Entry(aType, adapter);
    if (!info) return 1;
    if (!adapter) return 0;
    int result = 0;
    for (const auto& path : GetRealConfFilePaths(*info)) {
        if (SQLiteHelper::CloseDB(path) != 0 && result == 0) {
            Log::Warn("conf name:{0} close conf file err !", info->ConfName);
            result = 1;
        }
    }
    return result;
}

int StorageAdapterManager::CloseAllConfFile() {
    if (SQLiteHelper::CloseAllDB() != 0) {
        Log::Warn("close all conf file err !");
        return 1;
    }
    return 0;
}

}  // namespace Quorvalin::Tools
