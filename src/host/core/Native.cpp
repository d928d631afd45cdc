/*
 * Forwards host calls to the native library's entries, which are looked up by name. A typical
 * wrapper makes sure the cipher key is set, binds its entry once into a local static, and converts
 * strings to C strings and bools to 1 or 0. The select wrappers hand out an opaque query handle,
 * which the step, column, status and finalize wrappers take back. Init stands apart: it runs a
 * handler that the host installs through SetInitHandler. Release closes the databases and then the
 * local files.
 */
#include "host/core/Native.h"

#include <cstddef>
#include <mutex>

#include "host/core/Encrypt.h"
#include "host/core/NativeLibrary.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::Framework {
namespace {

/// The class's one-time set-up: the cipher key goes to the library before any other call.
void Ready() {
    static std::once_flag once;
    // Threads that arrive during the first call wait until SetKey has returned, so none reaches an
    // entry without the key. SetKey must not itself go through a wrapper that calls Ready, since
    // re-entering the same once_flag can deadlock.
    std::call_once(once, [] { Encrypt::SetKey(Encrypt::EncryptKey); });
}

/// Binds entry `aName` of type F at the call site on first use, after the set-up.
#define QV_NATIVE_ENTRY(F, aName) \
    Ready();                      \
    static auto* const entry = NativeLibrary::Bind<F>(aName)

// The pointer is borrowed from the argument and is good only while that string lives unchanged,
// which covers the call. A C-string reader stops at the first NUL inside the text.
const char* Text(const std::string& aText) { return aText.c_str(); }

// Guards gInitHandler, which Init may read while another thread replaces it.
std::mutex gInitLock;
std::function<void()> gInitHandler;

}  // namespace

void Native::InitNativeForScript(void* aIsolate) {
    // The macro expands to two statements and declares `entry`, so it needs a block of its own and
    // fits once per scope. The function type given here is what the call is made with; it must
    // match the library's signature exactly. Later calls reuse the bound pointer.
    QV_NATIVE_ENTRY(void(void*), "InitNativeForScript");
    entry(aIsolate);
}
void Native::RegisterSqliteToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterSqliteToScript");
    entry(aIsolate);
}
void Native::RegisterRNGToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterRNGToScript");
    entry(aIsolate);
}
void Native::RegisterVectorForJsToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterVectorForJsToScript");
    entry(aIsolate);
}
void Native::RegisterPathFinderToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterPathFinderToScript");
    entry(aIsolate);
}
void Native::RegisterOutFileStreamToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterOutFileStreamToScript");
    entry(aIsolate);
}
void Native::RegisterFileSystemToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterFileSystemToScript");
    entry(aIsolate);
}
int Native::RegisterTrieFilterToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(int32_t(void*), "RegisterTrieFilterToScript");
    // Unlike the other script registrations here, this one has a result, and it is passed back
    // unchanged.
    return entry(aIsolate);
}
void Native::RegisterLZMAToScript(void* aIsolate) {
    QV_NATIVE_ENTRY(void(void*), "RegisterLZMAToScript");
    entry(aIsolate);
}

void Native::SQLiteSetUseObb(const std::string& aObbRoot) {
    QV_NATIVE_ENTRY(void(const char*), "SQLiteSetUseObb");
    entry(Text(aObbRoot));
}
int Native::SQLiteCreateDB(const std::string& aDBPath) {
    QV_NATIVE_ENTRY(int32_t(const char*), "SQLiteCreateDB");
    return entry(Text(aDBPath));
}
int Native::SQLiteCreateTable(const std::string& aDBPath, const std::string& aSqlStr) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*), "SQLiteCreateTable");
    return entry(Text(aDBPath), Text(aSqlStr));
}
// The return value and the handle are separate results. No wrapper here keeps track of handles, so
// the caller must hold on to aQueryRes and pass it to SQLiteFinalize itself.
int Native::SQLiteSelect(const std::string& aDBPath, const std::string& aSqlStr, void*& aQueryRes, bool bApk) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, void**, int32_t), "SQLiteSelect");
    // Cleared first, so that a call which writes no handle leaves null and not a pointer from an
    // earlier query.
    aQueryRes = nullptr;
    return entry(Text(aDBPath), Text(aSqlStr), &aQueryRes, bApk ? 1 : 0);
}
int Native::SQLiteSelectById(const std::string& aDBPath, const std::string& aTableName, int aId, void*& aQueryRes,
                             bool bApk) {
    // Takes a table name and an id where SQLiteSelect takes a whole statement; the handle is used
    // in the same way.
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, int32_t, void**, int32_t), "SQLiteSelectById");
    aQueryRes = nullptr;
    return entry(Text(aDBPath), Text(aTableName), aId, &aQueryRes, bApk ? 1 : 0);
}
int Native::SQLiteExecute(const std::string& aDBPath, const std::string& aSqlStr) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*), "SQLiteExecute");
    return entry(Text(aDBPath), Text(aSqlStr));
}
int Native::SQLiteExecuteBinary(const std::string& aDBPath, const std::string& aSqlStr, int aBinaryStrCount,
                                const uint8_t* aBinaryStr, int aBinaryStrLength) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, int32_t, const uint8_t*, int32_t), "SQLiteExecuteBinary");
    // The pointer, the count and the length go through as given, so the caller must keep them
    // consistent and the buffer alive for the call.
    return entry(Text(aDBPath), Text(aSqlStr), aBinaryStrCount, aBinaryStr, aBinaryStrLength);
}
int Native::SQLiteGetColumnCount(void* aQueryRes) {
    QV_NATIVE_ENTRY(int32_t(void*), "SQLiteGetColumnCount");
    return entry(aQueryRes);
}
bool Native::SQLiteStep(void* aQueryRes) {
    QV_NATIVE_ENTRY(int32_t(void*), "SQLiteStep");
    // Any non-zero result becomes true, so the number itself is lost here; SQLiteGetQueryStatus
    // returns a full number for the same handle.
    return entry(aQueryRes) != 0;
}
const char* Native::SQLiteGetColumnName(void* aQueryRes, int aColIndex) {
    QV_NATIVE_ENTRY(const char*(void*, int32_t), "SQLiteGetColumnName");
    // The pointer comes straight from the library: it is neither copied nor freed here.
    return entry(aQueryRes, aColIndex);
}
void* Native::SQLiteGetColumnString(void* aQueryRes, int aColIndex, int& aLength, int& aType) {
    QV_NATIVE_ENTRY(void*(void*, int32_t, int32_t*, int32_t*), "SQLiteGetColumnString");
    // The library writes length and type through these addresses. Neither is reset beforehand, so
    // callers should initialise both if they read them after a failed call.
    return entry(aQueryRes, aColIndex, &aLength, &aType);
}
void* Native::SQLiteFinalizeGetColumnString(void* aBuffer, int aType) {
    QV_NATIVE_ENTRY(void*(void*, int32_t), "SQLiteFinalizeGetColumnString");
    // Takes a buffer and a type, the pair that SQLiteGetColumnString hands out.
    return entry(aBuffer, aType);
}
int Native::SQLiteGetColumnType(void* aQueryRes, int aColIndex) {
    QV_NATIVE_ENTRY(int32_t(void*, int32_t), "SQLiteGetColumnType");
    return entry(aQueryRes, aColIndex);
}
void Native::SQLiteFinalize(void* aQueryRes) {
    QV_NATIVE_ENTRY(void(void*), "SQLiteFinalize");
    // The handle goes by value, so the caller's variable still holds the old pointer afterwards.
    entry(aQueryRes);
}
int Native::SQLiteCloseDBPtr(const std::string& aDBPath) {
    QV_NATIVE_ENTRY(int32_t(const char*), "SQLiteCloseDBPtr");
    return entry(Text(aDBPath));
}
int Native::SQLiteCloseAllDBPtr() {
    QV_NATIVE_ENTRY(int32_t(), "SQLiteCloseAllDBPtr");
    return entry();
}

// The two functions below pass an array of the host's type as an array of the library's type. If
// the size or one of these offsets differed, the library would read values from the wrong bytes,
// so the build stops instead. A field added to both structures needs its own offset check here.
static_assert(sizeof(Native::SQLiteValue) == sizeof(QvSqliteValue) &&
                  offsetof(Native::SQLiteValue, integer) == offsetof(QvSqliteValue, integer) &&
                  offsetof(Native::SQLiteValue, real) == offsetof(QvSqliteValue, real) &&
                  offsetof(Native::SQLiteValue, bytes) == offsetof(QvSqliteValue, bytes),
              "the host's bound value has the library's layout");

int Native::SQLiteExecuteValues(const std::string& aDBPath, const std::string& aSqlStr,
                                const std::vector<SQLiteValue>& aValues) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, int32_t, const QvSqliteValue*), "SQLiteExecuteValues");
    // The vector's storage is passed in place, without conversion, and must stay unchanged during
    // the call. An empty vector sends a count of 0, and its data pointer may then be null.
    return entry(Text(aDBPath), Text(aSqlStr), static_cast<int32_t>(aValues.size()),
                 reinterpret_cast<const QvSqliteValue*>(aValues.data()));
}

int Native::SQLiteSelectValues(const std::string& aDBPath, const std::string& aSqlStr,
                               const std::vector<SQLiteValue>& aValues, void*& aQueryRes, bool bApk) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, int32_t, const QvSqliteValue*, void**, int32_t),
                    "SQLiteSelectValues");
    // The same clearing as in SQLiteSelect; the bound values travel as in SQLiteExecuteValues.
    aQueryRes = nullptr;
    return entry(Text(aDBPath), Text(aSqlStr), static_cast<int32_t>(aValues.size()),
                 reinterpret_cast<const QvSqliteValue*>(aValues.data()), &aQueryRes, bApk ? 1 : 0);
}

int Native::SQLiteGetQueryStatus(void* aQueryRes) {
    QV_NATIVE_ENTRY(int32_t(void*), "SQLiteGetQueryStatus");
    return entry(aQueryRes);
}

int Native::LzmaCompressFile(const std::string& inPath, const std::string& outPath, int aLevel) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*, int32_t), "LzmaCompressFile");
    return entry(Text(inPath), Text(outPath), aLevel);
}
int Native::LzmaCompressFileDefault(const std::string& inPath, const std::string& outPath) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*), "LzmaCompressFileDefault");
    // No level is passed, so the choice is left to the library.
    return entry(Text(inPath), Text(outPath));
}
int Native::LzmaUncompressFile(const std::string& inPath, const std::string& outPath) {
    QV_NATIVE_ENTRY(int32_t(const char*, const char*), "LzmaUncompressFile");
    return entry(Text(inPath), Text(outPath));
}

int Native::TrieFilterInit(const std::string& aBlockWordPath, bool aBlockWordInApk, bool aBlockWordInObb,
                           const std::string& aStopWordTxt) {
    QV_NATIVE_ENTRY(int32_t(const char*, int32_t, int32_t, const char*), "TrieFilterInit");
    return entry(Text(aBlockWordPath), aBlockWordInApk ? 1 : 0, aBlockWordInObb ? 1 : 0, Text(aStopWordTxt));
}

Engine::Task<int> Native::TrieFilterInitAsync(const std::string& aBlockWordPath, bool aBlockWordInApk,
                                              bool aBlockWordInObb, const std::string& aStopWordTx) {
    // The captures are copies, because the caller's strings may be gone by the time the task runs.
    // The first binding and the key set-up may then happen on the task's thread, which call_once
    // and the one-time initialisation of local statics allow.
    return Engine::Task<int>::Run([aBlockWordPath, aBlockWordInApk, aBlockWordInObb, aStopWordTx] {
        return TrieFilterInit(aBlockWordPath, aBlockWordInApk, aBlockWordInObb, aStopWordTx);
    });
}

void Native::InitCLog(void (*aCallback)(int32_t aLogLevel, const char* aMsg), int32_t aLevel) {
    QV_NATIVE_ENTRY(void(void (*)(int32_t, const char*), int32_t), "InitCLog");
    // The callback is a plain function pointer without a user-data argument, so a capturing lambda
    // does not fit and the function has to find its own state.
    entry(aCallback, aLevel);
}

void Native::ResetCLog() {
    QV_NATIVE_ENTRY(void(), "ResetCLog");
    entry();
}

void Native::Init() {
    std::function<void()> handler;
    {
        std::lock_guard lock(gInitLock);
        // Copied under the lock and called after it is released, so the handler may itself call
        // SetInitHandler without deadlocking. The copy also stays intact if another thread
        // installs a new handler meanwhile.
        handler = gInitHandler;
    }
    // Without a handler Init does nothing; with one, every call runs it again.
    if (handler) handler();
}

void Native::SetInitHandler(std::function<void()> aHandler) {
    std::lock_guard lock(gInitLock);
    // Replaces the previous handler, and an empty function removes it. An Init that has already
    // taken its copy still runs the old one.
    gInitHandler = std::move(aHandler);
}

void Native::Release() {
    // The status is dropped, so the local files are closed whatever the databases report. The
    // bound entries and the init handler are left in place.
    SQLiteCloseAllDBPtr();
    QV_NATIVE_ENTRY(void(), "CloseAllLocalFile");
    entry();
}

}  // namespace Quorvalin::Framework
