#pragma once

// The C entries of the shared library "native". The host binds them by name at first use
// (host/core/Native.h); tools and tests may link the library and call them directly.
//
// Calling conventions of every entry:
// - Texts are NUL-terminated UTF-8, valid for the call only; the library copies what it keeps. Null is
//   accepted where a text may be absent.
// - Byte arrays are the caller's memory, read or written in place during the call only.
// - Bools are 32-bit integers: 1 true, 0 false; a bool result is true when non-zero.
// - Texts that the library returns stay the library's until the next call on the same object.
//
// Threads: every entry may be called from any thread. File handles may be used from several threads at
// once; calls on one handle are serialised. SQLite entries are meant for one thread at a time.

#include <stdint.h>

#ifdef __cplusplus
#define QV_NATIVE_API extern "C" __attribute__((visibility("default")))
#else
#define QV_NATIVE_API __attribute__((visibility("default")))
#endif

// Script modules. `aIsolate` is the engine handle of a script environment
// (Engine::ScriptEnvironment::Core()). InitNativeForScript makes the global object `native`; each
// Register*ToScript adds one module to it. Calling one twice for an environment replaces its module.
QV_NATIVE_API void InitNativeForScript(void* aIsolate);
QV_NATIVE_API void RegisterSqliteToScript(void* aIsolate);
QV_NATIVE_API void RegisterRNGToScript(void* aIsolate);
QV_NATIVE_API void RegisterVectorForJsToScript(void* aIsolate);
QV_NATIVE_API void RegisterPathFinderToScript(void* aIsolate);
QV_NATIVE_API void RegisterOutFileStreamToScript(void* aIsolate);
QV_NATIVE_API void RegisterFileSystemToScript(void* aIsolate);
/// Answers 0, or -1 when the environment cannot take the module.
QV_NATIVE_API int32_t RegisterTrieFilterToScript(void* aIsolate);
QV_NATIVE_API void RegisterLZMAToScript(void* aIsolate);

// Logger. Levels: 0 debug, 1 info, 2 warning, 3 fatal. Messages at or above the level are passed to the
// callback, from whatever thread logs them; with no callback they go to standard error.
typedef void (*QvNativeLogFunc)(int32_t aLevel, const char* aMessage);
QV_NATIVE_API void InitCLog(QvNativeLogFunc aCallback, int32_t aLevel);
/// Drops the callback; later messages go to standard error.
QV_NATIVE_API void ResetCLog(void);

// Ciphers. The key starts as the build's key (build setting QV_CIPHER_KEY).
// Script text: AES-256-GCM; the enciphered form is "QVC1", a 12-byte nonce, the cipher text and a
// 16-byte tag, so it is 32 bytes longer than the plain text. Bundles: AES-128-CTR with the counter at
// the byte position, so any range of a file can be deciphered alone. Both keys are derived from the
// 32-bit key with SHA-256.
QV_NATIVE_API void Encrypt_SetKey(uint32_t aKey);
/// Enciphers `aLength` bytes; the result (`*aResultLength` bytes) is the library's until the next call
/// of Encrypt_Coding or Encrypt_Decoding on the same thread. Null on failure.
QV_NATIVE_API uint8_t* Encrypt_Coding(const uint8_t* aData, int32_t aLength, int32_t* aResultLength);
/// Deciphers into a buffer of the library (as Encrypt_Coding). Null when the text does not decipher.
QV_NATIVE_API uint8_t* Encrypt_Decoding(const uint8_t* aData, int32_t aLength, int32_t* aResultLength);
/// Deciphers in place: the plain text takes the first n bytes, n the result (0 <= n <= aLength). A
/// text that is not enciphered with the current key gives 0 and a warning in the log.
QV_NATIVE_API int32_t Encrypt_DecodingNoCopy(uint8_t* aData, int32_t aLength);
/// Wipes and frees the calling thread's result buffer.
QV_NATIVE_API void Encrypt_SafeClear(void);
/// Frees the calling thread's result buffer.
QV_NATIVE_API void Encrypt_FreeMemory(void);
/// The bundle transform in place over `aLength` bytes at `aData`; `aOffset` is the position of the first
/// byte within the enciphered file. BasicDecrypt is the same transform.
QV_NATIVE_API void BasicEncrypt(uint8_t* aData, int32_t aLength, int32_t aOffset);
QV_NATIVE_API void BasicDecrypt(uint8_t* aData, int32_t aLength, int32_t aOffset);

// File system. A path is on disk, in the package (aInApk: relative to the package root given to
// SetAAssetMgr, a folder or a zip whose files lie under "assets/") or in the asset pack (aInObb: relative
// to the root folder inside the zip given to SetObbPath; takes precedence over aInApk). In-package and
// in-pack paths may not leave their root. Handles are 1 or more; failures answer -1 and set the last
// error (an errno value, 24 = too many open files).
QV_NATIVE_API int32_t OpenLocalFile(const char* aFilePath, int32_t aPermission, int32_t aEncrypt, int32_t aInApk,
                                    int32_t aInObb);
QV_NATIVE_API int32_t CloseLocalFile(int32_t aFileId);
/// Reads up to aCount bytes to aBuffer + aOffset; answers the count, 0 at the end, negative on error.
QV_NATIVE_API int32_t ReadLocalFile(int32_t aFileId, uint8_t* aBuffer, int32_t aOffset, int32_t aCount);
/// Origin 0 begin, 1 current, 2 end; answers the new position or -1.
QV_NATIVE_API int32_t SeekLocalFile(int32_t aFileId, int32_t aOffset, int32_t aOrigin);
QV_NATIVE_API int32_t PositionLocalFile(int32_t aFileId);
QV_NATIVE_API int32_t FileSizeLocalFile(int32_t aFileId);
QV_NATIVE_API void CloseAllLocalFile(void);
/// Gives back every system file the library holds; handles stay usable and reopen on their next use.
QV_NATIVE_API void FreeAllLocalFileHandler(void);
/// Closes every handle and forgets the package and asset-pack archives.
QV_NATIVE_API void CleanFileSystem(void);
/// Number of open handles.
QV_NATIVE_API int32_t GetOpenedFileNum(void);
/// Number of system files held for them.
QV_NATIVE_API int32_t GetOpeningFileNum(void);
QV_NATIVE_API int32_t GetFileSystemLastError(void);
/// Gives back the system file of one handle, which stays usable; 0, or -1 for an unknown handle.
QV_NATIVE_API int32_t FreeFileHandler(int32_t aFileId);
QV_NATIVE_API void PrintFileSystemState(void);
/// When set, files read from an archive give back their system file after each read.
QV_NATIVE_API void SetCloseAfterReadApk(int32_t aEnable);
QV_NATIVE_API int32_t SetObbPath(const char* aObbPath, const char* aObbRoot);
QV_NATIVE_API int32_t IsFileExistInObb(const char* aPath);
/// `aAssetMgr` is the package root: a NUL-terminated path of a folder or of a zip. Null forgets it.
QV_NATIVE_API void SetAAssetMgr(void* aAssetMgr);
/// Reads aCount bytes from the start of the file to aBuffer + aOffset; answers the count or -1.
QV_NATIVE_API int32_t ReadFileContent(const char* aFilePath, int32_t aEncrypt, int32_t aInApk, int32_t aInObb,
                                      uint8_t* aBuffer, int32_t aOffset, int32_t aCount);

// SQLite. One connection per path is kept until closed. Packaged databases (bApk) are read-only; one in
// a zip is read into memory. Type codes are SQLite's: 1 integer, 2 float, 3 text, 4 blob, 5 null.
QV_NATIVE_API void SQLiteSetUseObb(const char* aObbRoot);
QV_NATIVE_API int32_t SQLiteCreateDB(const char* aDBPath);
QV_NATIVE_API int32_t SQLiteCreateTable(const char* aDBPath, const char* aSqlStr);
QV_NATIVE_API int32_t SQLiteSelect(const char* aDBPath, const char* aSqlStr, void** aQueryRes, int32_t bApk);
QV_NATIVE_API int32_t SQLiteSelectById(const char* aDBPath, const char* aTableName, int32_t aId, void** aQueryRes,
                                       int32_t bApk);
QV_NATIVE_API int32_t SQLiteExecute(const char* aDBPath, const char* aSqlStr);
QV_NATIVE_API int32_t SQLiteExecuteBinary(const char* aDBPath, const char* aSqlStr, int32_t aBinaryStrCount,
                                          const uint8_t* aBinaryStr, int32_t aBinaryStrLength);
QV_NATIVE_API int32_t SQLiteGetColumnCount(void* aQueryRes);
QV_NATIVE_API int32_t SQLiteStep(void* aQueryRes);
QV_NATIVE_API const char* SQLiteGetColumnName(void* aQueryRes, int32_t aColIndex);
QV_NATIVE_API void* SQLiteGetColumnString(void* aQueryRes, int32_t aColIndex, int32_t* aLength, int32_t* aType);
QV_NATIVE_API void* SQLiteFinalizeGetColumnString(void* aBuffer, int32_t aType);
QV_NATIVE_API int32_t SQLiteGetColumnType(void* aQueryRes, int32_t aColIndex);
QV_NATIVE_API void SQLiteFinalize(void* aQueryRes);
QV_NATIVE_API int32_t SQLiteCloseDBPtr(const char* aDBPath);
QV_NATIVE_API int32_t SQLiteCloseAllDBPtr(void);

// Statements with bound values. A value is one of SQLite's type codes with its payload: 1 `integer`, 2
// `real`, 3 text and 4 blob (`length` bytes at `bytes`, the caller's memory, read during the call only),
// 5 null. Values bind to the statement's placeholders in order. Reading (SQLiteSelectValues, and
// SQLiteSelect and SQLiteSelectById too) never creates a database file: a missing one fails to open.
typedef struct QvSqliteValue {
    int32_t type;
    int32_t length;
    int64_t integer;
    double real;
    const uint8_t* bytes;
} QvSqliteValue;
/// Runs one statement on the database (created when missing) with `aCount` values; 0 or SQLite's code.
QV_NATIVE_API int32_t SQLiteExecuteValues(const char* aDBPath, const char* aSqlStr, int32_t aCount,
                                          const QvSqliteValue* aValues);
/// Prepares a query with `aCount` values bound, as SQLiteSelect does.
QV_NATIVE_API int32_t SQLiteSelectValues(const char* aDBPath, const char* aSqlStr, int32_t aCount,
                                         const QvSqliteValue* aValues, void** aQueryRes, int32_t bApk);
/// How the query's stepping ended so far: 0 while rows come and after the last one, otherwise SQLite's
/// code of the step that failed (a cut or corrupt file shows here, not as a missing row).
QV_NATIVE_API int32_t SQLiteGetQueryStatus(void* aQueryRes);

// LZMA. Compression writes the .lzma format (as `xz --format=lzma`); decompression reads it and .xz.
// 0 is success; other values are liblzma's codes, or 100 + errno for a file that cannot be opened.
QV_NATIVE_API int32_t LzmaCompressFile(const char* inPath, const char* outPath, int32_t aLevel);
QV_NATIVE_API int32_t LzmaCompressFileDefault(const char* inPath, const char* outPath);
QV_NATIVE_API int32_t LzmaUncompressFile(const char* inPath, const char* outPath);

// Word filter. The block-word file is UTF-8 text, one word a line (blank lines and a '\r' before the
// line end ignored). Every character of the stop-word text is skipped inside a match ("b a d" matches
// "bad" when ' ' is a stop word). Answers the number of words, or -1 when the file cannot be read; a
// new trie replaces the old one whole, so readers on other threads see one or the other.
QV_NATIVE_API int32_t TrieFilterInit(const char* aBlockWordPath, int32_t aBlockWordInApk, int32_t aBlockWordInObb,
                                     const char* aStopWordTxt);
