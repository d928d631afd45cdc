#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Task.h"

namespace Quorvalin::Framework {

/// The native library's script modules, SQLite access, LZMA files and word filter.
///
/// Each entry is bound by name on its first call; a missing library or entry throws Engine::Error to the
/// caller. Before the first call of any operation the cipher key is handed to the library
/// (Encrypt::SetKey(Encrypt::EncryptKey)), once per process. Results pass through unchanged. SQLite
/// calls, module registration and Release run on the main thread; TrieFilterInit and LzmaUncompressFile
/// may run on pool threads. Handles (query handles, column buffers) are the library's; the host never
/// interprets them.
class Native {
public:
    QV_NO_SCRIPT static constexpr const char* NATIVE_DLL = "native";

    // Script modules; `aIsolate` is the engine handle of the environment (ScriptEnvironment::Core()).
    QV_NO_SCRIPT static void InitNativeForScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterSqliteToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterRNGToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterVectorForJsToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterPathFinderToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterOutFileStreamToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterFileSystemToScript(void* aIsolate);
    QV_NO_SCRIPT static int RegisterTrieFilterToScript(void* aIsolate);
    QV_NO_SCRIPT static void RegisterLZMAToScript(void* aIsolate);

    // SQLite. 0 is success; a query handle is written to aQueryRes (left 0 on failure).
    QV_NO_SCRIPT static void SQLiteSetUseObb(const std::string& aObbRoot);
    QV_NO_SCRIPT static int SQLiteCreateDB(const std::string& aDBPath);
    QV_NO_SCRIPT static int SQLiteCreateTable(const std::string& aDBPath, const std::string& aSqlStr);
    QV_NO_SCRIPT static int SQLiteSelect(const std::string& aDBPath, const std::string& aSqlStr, void*& aQueryRes,
                                         bool bApk);
    QV_NO_SCRIPT static int SQLiteSelectById(const std::string& aDBPath, const std::string& aTableName, int aId,
                                             void*& aQueryRes, bool bApk);
    QV_NO_SCRIPT static int SQLiteExecute(const std::string& aDBPath, const std::string& aSqlStr);
    /// aBinaryStr holds the blob bound to the statement's one placeholder, aBinaryStrLength bytes of it.
    QV_NO_SCRIPT static int SQLiteExecuteBinary(const std::string& aDBPath, const std::string& aSqlStr,
                                                int aBinaryStrCount, const uint8_t* aBinaryStr, int aBinaryStrLength);
    QV_NO_SCRIPT static int SQLiteGetColumnCount(void* aQueryRes);
    QV_NO_SCRIPT static bool SQLiteStep(void* aQueryRes);
    /// The library's text; copy it.
    QV_NO_SCRIPT static const char* SQLiteGetColumnName(void* aQueryRes, int aColIndex);
    /// The current row's value as aLength bytes (text and numbers in text form, blobs raw) and its type code
    /// (1 integer, 2 float, 3 text, 4 blob, 5 null). Copy it, then SQLiteFinalizeGetColumnString.
    QV_NO_SCRIPT static void* SQLiteGetColumnString(void* aQueryRes, int aColIndex, int& aLength, int& aType);
    QV_NO_SCRIPT static void* SQLiteFinalizeGetColumnString(void* aBuffer, int aType);
    QV_NO_SCRIPT static int SQLiteGetColumnType(void* aQueryRes, int aColIndex);
    QV_NO_SCRIPT static void SQLiteFinalize(void* aQueryRes);
    QV_NO_SCRIPT static int SQLiteCloseDBPtr(const std::string& aDBPath);
    QV_NO_SCRIPT static int SQLiteCloseAllDBPtr();

    /// A value bound to a statement's placeholder: SQLite's type code (1 integer, 2 float, 3 text,
    /// 4 blob, 5 null) and its payload; text and blob bytes are the caller's during the call only.
    struct QV_NO_SCRIPT SQLiteValue {
        int32_t type = 5;
        int32_t length = 0;
        int64_t integer = 0;
        double real = 0;
        const uint8_t* bytes = nullptr;
    };
    /// Runs one statement with its placeholders bound to aValues in order (the file is made when missing).
    QV_NO_SCRIPT static int SQLiteExecuteValues(const std::string& aDBPath, const std::string& aSqlStr,
                                                const std::vector<SQLiteValue>& aValues);
    /// SQLiteSelect with its placeholders bound to aValues in order. Reading never makes a file.
    QV_NO_SCRIPT static int SQLiteSelectValues(const std::string& aDBPath, const std::string& aSqlStr,
                                               const std::vector<SQLiteValue>& aValues, void*& aQueryRes, bool bApk);
    /// 0 while a query's steps succeed; SQLite's code once a step failed (a cut or corrupt file).
    QV_NO_SCRIPT static int SQLiteGetQueryStatus(void* aQueryRes);

    // LZMA files: 0 is success, any other value the library's code. Any thread.
    QV_NO_SCRIPT static int LzmaCompressFile(const std::string& inPath, const std::string& outPath, int aLevel);
    QV_NO_SCRIPT static int LzmaCompressFileDefault(const std::string& inPath, const std::string& outPath);
    QV_NO_SCRIPT static int LzmaUncompressFile(const std::string& inPath, const std::string& outPath);

    /// Builds the word filter from the block-word file (one word a line; in the package when
    /// aBlockWordInApk, in the asset pack when aBlockWordInObb, else on disk) and the stop characters of
    /// aStopWordTxt. Answers the number of words, or -1 when the file cannot be read. Any thread.
    QV_NO_SCRIPT static int TrieFilterInit(const std::string& aBlockWordPath, bool aBlockWordInApk,
                                           bool aBlockWordInObb, const std::string& aStopWordTxt);
    /// TrieFilterInit on a pool thread; the task ends with its result, or faults with its error.
    static Engine::Task<int> TrieFilterInitAsync(const std::string& aBlockWordPath, bool aBlockWordInApk,
                                                 bool aBlockWordInObb, const std::string& aStopWordTx);

    /// Hands the native logger its callback and the lowest level it passes on (0 Debug ... 3 Fatal).
    QV_NO_SCRIPT static void InitCLog(void (*aCallback)(int32_t aLogLevel, const char* aMsg), int32_t aLevel);
    /// Drops the native logger's callback.
    QV_NO_SCRIPT static void ResetCLog();

    /// Runs the handler that hands the package to the library's file system (installed by the asset
    /// layer); nothing when none is installed.
    QV_NO_SCRIPT static void Init();
    QV_NO_SCRIPT static void SetInitHandler(std::function<void()> aHandler);
    /// Closes every database handle and every native file the library keeps. Harmless when nothing is open.
    QV_NO_SCRIPT static void Release();
};

}  // namespace Quorvalin::Framework
