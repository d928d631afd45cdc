#include "host/assets/core/Native.h"

#include <mutex>

#include "base/Error.h"
#include "host/core/Encrypt.h"
#include "host/core/NativeLibrary.h"

namespace Quorvalin::AssetManager {
namespace {

using Framework::NativeLibrary;

/// Binds entry `aName` of type F at the call site on first use. The library gets the build's cipher
/// key first, so that no bundle is read with another.
#define QV_FS_ENTRY(F, aName) \
    Ready();                  \
    static auto* const entry = NativeLibrary::Bind<F>(aName)

void Ready() {
    static std::once_flag once;
    std::call_once(once, [] { Framework::Encrypt::SetKey(Framework::Encrypt::EncryptKey); });
}

}  // namespace

void Native::Init(const std::string& aPackageRoot) {
    QV_FS_ENTRY(void(void*), "SetAAssetMgr");
    entry(const_cast<char*>(aPackageRoot.c_str()));
}

int Native::OpenLocalFile(const std::string& aFilePath, int aPermission, bool aEncrypt, bool aInApk, bool aInObb) {
    QV_FS_ENTRY(int32_t(const char*, int32_t, int32_t, int32_t, int32_t), "OpenLocalFile");
    return entry(aFilePath.c_str(), aPermission, aEncrypt ? 1 : 0, aInApk ? 1 : 0, aInObb ? 1 : 0);
}
int Native::CloseLocalFile(int aFileId) {
    QV_FS_ENTRY(int32_t(int32_t), "CloseLocalFile");
    return entry(aFileId);
}
int Native::ReadLocalFile(int aFileId, uint8_t* aBuffer, int aOffset, int aCount) {
    QV_FS_ENTRY(int32_t(int32_t, uint8_t*, int32_t, int32_t), "ReadLocalFile");
    return entry(aFileId, aBuffer, aOffset, aCount);
}
int Native::SeekLocalFile(int aFileId, int aOffset, int aOrigin) {
    QV_FS_ENTRY(int32_t(int32_t, int32_t, int32_t), "SeekLocalFile");
    return entry(aFileId, aOffset, aOrigin);
}
int Native::PositionLocalFile(int aFileId) {
    QV_FS_ENTRY(int32_t(int32_t), "PositionLocalFile");
    return entry(aFileId);
}
int Native::FileSizeLocalFile(int aFileId) {
    QV_FS_ENTRY(int32_t(int32_t), "FileSizeLocalFile");
    return entry(aFileId);
}
void Native::CloseAllLocalFile() {
    QV_FS_ENTRY(void(), "CloseAllLocalFile");
    entry();
}
void Native::FreeAllLocalFileHandler() {
    QV_FS_ENTRY(void(), "FreeAllLocalFileHandler");
    entry();
}
void Native::CleanFileSystem() {
    QV_FS_ENTRY(void(), "CleanFileSystem");
    entry();
}
int Native::GetOpenedFileNum() {
    QV_FS_ENTRY(int32_t(), "GetOpenedFileNum");
    return entry();
}
int Native::GetOpeningFileNum() {
    QV_FS_ENTRY(int32_t(), "GetOpeningFileNum");
    return entry();
}
int Native::GetFileSystemLastError() {
    QV_FS_ENTRY(int32_t(), "GetFileSystemLastError");
    return entry();
}
int Native::FreeFileHandler(int aFileId) {
    QV_FS_ENTRY(int32_t(int32_t), "FreeFileHandler");
    return entry(aFileId);
}
void Native::PrintFileSystemState() {
    QV_FS_ENTRY(void(), "PrintFileSystemState");
    entry();
}
void Native::SetCloseAfterReadApk(bool aEnable) {
    QV_FS_ENTRY(void(int32_t), "SetCloseAfterReadApk");
    entry(aEnable ? 1 : 0);
}
int Native::SetObbPathForFileSystem(const std::string& aObbPath, const std::string& aObbRoot) {
    QV_FS_ENTRY(int32_t(const char*, const char*), "SetObbPath");
    return entry(aObbPath.c_str(), aObbRoot.c_str());
}
int Native::IsFileExistInObb(const std::string& aPath) {
    QV_FS_ENTRY(int32_t(const char*), "IsFileExistInObb");
    return entry(aPath.c_str());
}
void Native::BasicEncrypt(std::vector<uint8_t>& aBuffer, int aLength, int aOffset) {
    if (aLength < 0 || static_cast<size_t>(aLength) > aBuffer.size())
        throw Engine::Error("BasicEncrypt: length " + std::to_string(aLength) + " beyond the buffer of " +
                            std::to_string(aBuffer.size()));
    QV_FS_ENTRY(void(uint8_t*, int32_t, int32_t), "BasicEncrypt");
    entry(aBuffer.data(), aLength, aOffset);
}

}  // namespace Quorvalin::AssetManager
