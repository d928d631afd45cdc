// The native file system: handles over disk files, files of the package (a folder, or a zip with the
// files under "assets/") and files of the asset pack (a zip and a root folder inside it).
//
// A handle keeps its path and position apart from the system file behind it, so the system file can be
// given back at any time (FreeAllLocalFileHandler, or when the system refuses a new descriptor) and
// reopened at the next read. Locks: the table lock, then a file's lock, then an archive's lock.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

thread_local int tLastError = 0;

/// A zip opened read-only; its zip_t is given back with the system files and reopened on demand.
struct Archive {
    explicit Archive(std::string aPath) : path(std::move(aPath)) {}
    ~Archive() { Close(); }

    /// Opens the zip when it is closed; false with tLastError set on failure. Holds `lock`.
    bool Ensure() {
        if (zip) return true;
        int error = 0;
        zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
        if (zip) return true;
        zip_error_t detail;
        zip_error_init_with_code(&detail, error);
        tLastError = zip_error_code_system(&detail) != 0 ? zip_error_code_system(&detail) : ENOENT;
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS) tLastError = EINVAL;
        zip_error_fini(&detail);
        return false;
    }
    void Close() {
        if (zip) zip_discard(zip);
        zip = nullptr;
    }

    const std::string path;
    std::mutex lock;
    zip_t* zip = nullptr;
    int openEntries = 0;  // entries opened and not yet closed; the zip stays open while any is
};

struct Roots {
    std::mutex lock;
    std::string package;  // folder or zip
    std::shared_ptr<Archive> packageZip;
    std::string packFile;
    std::string packRoot;  // folder inside the pack, ending with '/' unless empty
    std::shared_ptr<Archive> packZip;
};
Roots gRoots;

std::atomic<bool> gCloseAfterArchiveRead{false};

bool IsDirectory(const std::string& aPath) {
    struct stat st{};
    return ::stat(aPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// A relative path that stays inside its root: no leading '/', no ".." that climbs out. Normalised
/// ("a/./b//c" -> "a/b/c"); empty when it leaves the root.
std::optional<std::string> InsideRoot(const std::string& aPath) {
    if (aPath.empty() || aPath[0] == '/') return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= aPath.size()) {
        size_t end = aPath.find('/', start);
        if (end == std::string::npos) end = aPath.size();
        std::string part = aPath.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : "/") + part;
    return out;
}

/// Where the bytes of a path lie: a disk file, or an entry of an archive.
struct Location {
    std::string diskPath;
    std::shared_ptr<Archive> archive;
    std::string entry;
};

std::optional<Location> Locate(const std::string& aPath, Place aPlace) {
    if (aPlace == Place::Disk) {
        if (aPath.empty()) return std::nullopt;
        return Location{aPath, nullptr, {}};
    }
    auto inside = InsideRoot(aPath);
    if (!inside) {
        tLastError = EACCES;
        return std::nullopt;
    }
    std::lock_guard lock(gRoots.lock);
    if (aPlace == Place::Pack) {
        if (!gRoots.packZip) {
            tLastError = ENOENT;
            return std::nullopt;
        }
        return Location{{}, gRoots.packZip, gRoots.packRoot + *inside};
    }
    if (gRoots.packageZip) return Location{{}, gRoots.packageZip, "assets/" + *inside};
    if (gRoots.package.empty()) {
        tLastError = ENOENT;
        return std::nullopt;
    }
    return Location{gRoots.package + "/" + *inside, nullptr, {}};
}

/// One open file. Its system file (descriptor or archive entry) may be absent and is opened on demand.
struct File {
    std::mutex lock;
    Location where;
    std::string path;  // as given
    bool encrypt = false;
    int64_t size = 0;
    int64_t position = 0;
    int fd = -1;
    zip_uint64_t index = 0;
    bool stored = false;  // archive entry kept uncompressed: zip_fseek works on it
    zip_file_t* entry = nullptr;
    int64_t entryPosition = 0;

    bool Held() const { return fd >= 0 || entry != nullptr; }

    /// Holds `lock` and the archive's lock.
    void CloseEntry() {
        if (!entry) return;
        zip_fclose(entry);
        entry = nullptr;
        --where.archive->openEntries;
    }

    /// Gives back the system file. Holds `lock`.
    void Release() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (entry) {
            std::lock_guard archiveLock(where.archive->lock);
            CloseEntry();
        }
    }
};

struct Table {
    std::mutex lock;
    std::map<int32_t, std::shared_ptr<File>> files;
    int32_t next = 1;
};
Table gTable;

/// Gives back the system files of every handle but `aKeep`, and closes archives with no entry open.
/// A reader passes its own file (whose lock it holds) and skips files that other threads are using.
void ReleaseAll(const File* aKeep) {
    std::vector<std::shared_ptr<File>> files;
    {
        std::lock_guard lock(gTable.lock);
        for (auto& [id, file] : gTable.files) files.push_back(file);
    }
    for (auto& file : files) {
        if (file.get() == aKeep) continue;
        std::unique_lock lock(file->lock, std::defer_lock);
        if (aKeep) {
            if (!lock.try_lock()) continue;
        } else {
            lock.lock();
        }
        file->Release();
    }
    std::shared_ptr<Archive> archives[2];
    {
        std::lock_guard lock(gRoots.lock);
        archives[0] = gRoots.packageZip;
        archives[1] = gRoots.packZip;
    }
    for (auto& archive : archives) {
        if (!archive) continue;
        std::lock_guard lock(archive->lock);
        if (archive->openEntries == 0) archive->Close();
    }
}

/// Times a reader gives back the others' descriptors before it gives up: readers on other threads may
/// take the ones it freed before its own open runs again.
constexpr int kReleaseAttempts = 8;

/// Opens the disk file of `aFile`; with `aRetry`, gives back the others' descriptors when the system
/// has none left and tries again. Holds the file's lock.
bool OpenDisk(File& aFile, bool aRetry) {
    for (int attempt = 0;; ++attempt) {
        aFile.fd = ::open(aFile.where.diskPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (aFile.fd >= 0) return true;
        tLastError = errno;
        if (tLastError != EMFILE || !aRetry || attempt == kReleaseAttempts) return false;
        if (attempt > 0) std::this_thread::yield();
        ReleaseAll(&aFile);
    }
}

/// Opens the archive entry of `aFile` at its start. Holds the file's lock and the archive's lock.
bool OpenEntry(File& aFile, bool aLookUp) {
    Archive& archive = *aFile.where.archive;
    if (!archive.Ensure()) return false;
    if (aLookUp) {
        zip_stat_t st;
        zip_int64_t index = zip_name_locate(archive.zip, aFile.where.entry.c_str(), 0);
        if (index < 0 || zip_stat_index(archive.zip, zip_uint64_t(index), 0, &st) != 0) {
            tLastError = ENOENT;
            return false;
        }
        aFile.index = zip_uint64_t(index);
        aFile.size = static_cast<int64_t>(st.size);
        aFile.stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE &&
                       (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE);
    }
    aFile.entry = zip_fopen_index(archive.zip, aFile.index, 0);
    aFile.entryPosition = 0;
    if (!aFile.entry) {
        tLastError = EIO;
        return false;
    }
    ++archive.openEntries;
    return true;
}

bool Ensure(File& aFile) {
    if (aFile.Held()) return true;
    if (!aFile.where.archive) return OpenDisk(aFile, true);
    std::unique_lock archiveLock(aFile.where.archive->lock);
    if (OpenEntry(aFile, false)) return true;
    if (tLastError != EMFILE) return false;
    archiveLock.unlock();
    ReleaseAll(&aFile);
    archiveLock.lock();
    return OpenEntry(aFile, false);
}

/// Reads from the file's position. Holds the file's lock.
int64_t ReadAt(File& aFile, uint8_t* aBuffer, size_t aCount) {
    if (aFile.position >= aFile.size || aCount == 0) return 0;
    aCount = static_cast<size_t>(std::min<int64_t>(int64_t(aCount), aFile.size - aFile.position));
    if (!Ensure(aFile)) return -1;
    int64_t got = 0;
    if (aFile.fd >= 0) {
        while (got < int64_t(aCount)) {
            ssize_t n = ::pread(aFile.fd, aBuffer + got, aCount - size_t(got), aFile.position + got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                tLastError = errno;
                return -1;
            }
            if (n == 0) break;
            got += n;
        }
    } else {
        std::lock_guard archiveLock(aFile.where.archive->lock);
        if (aFile.entryPosition != aFile.position) {
            if (aFile.stored && zip_fseek(aFile.entry, aFile.position, SEEK_SET) == 0) {
                aFile.entryPosition = aFile.position;
            } else {
                if (aFile.entryPosition > aFile.position) {
                    aFile.CloseEntry();
                    if (!OpenEntry(aFile, false)) return -1;
                }
                uint8_t skip[16384];
                while (aFile.entryPosition < aFile.position) {
                    auto step = std::min<int64_t>(sizeof(skip), aFile.position - aFile.entryPosition);
                    zip_int64_t n = zip_fread(aFile.entry, skip, zip_uint64_t(step));
                    if (n <= 0) {
                        tLastError = EIO;
                        return -1;
                    }
                    aFile.entryPosition += n;
                }
            }
        }
        while (got < int64_t(aCount)) {
            zip_int64_t n = zip_fread(aFile.entry, aBuffer + got, aCount - size_t(got));
            if (n < 0) {
                tLastError = EIO;
                return -1;
            }
            if (n == 0) break;
            got += n;
        }
        aFile.entryPosition += got;
        if (gCloseAfterArchiveRead.load(std::memory_order_relaxed)) aFile.CloseEntry();
    }
    if (aFile.encrypt) BundleCrypt(aBuffer, size_t(got), uint64_t(aFile.position));
    aFile.position += got;
    return got;
}

/// Opens a file and learns its size; the system file stays held. A refused descriptor is reported (24),
/// not worked around: the caller decides whether to give back the others.
std::shared_ptr<File> OpenFile(const std::string& aPath, Place aPlace, bool aEncrypt) {
    auto where = Locate(aPath, aPlace);
    if (!where) return nullptr;
    auto file = std::make_shared<File>();
    file->where = std::move(*where);
    file->path = aPath;
    file->encrypt = aEncrypt;
    std::lock_guard lock(file->lock);
    if (!file->where.archive) {
        if (!OpenDisk(*file, false)) return nullptr;
        struct stat st{};
        if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            tLastError = S_ISDIR(st.st_mode) ? EISDIR : errno;
            file->Release();
            return nullptr;
        }
        file->size = st.st_size;
        return file;
    }
    std::lock_guard archiveLock(file->where.archive->lock);
    return OpenEntry(*file, true) ? file : nullptr;
}

std::shared_ptr<File> Find(int32_t aFileId) {
    std::lock_guard lock(gTable.lock);
    auto it = gTable.files.find(aFileId);
    if (it == gTable.files.end()) {
        tLastError = EBADF;
        return nullptr;
    }
    return it->second;
}

int32_t Clamp(int64_t aValue) { return static_cast<int32_t>(std::min<int64_t>(aValue, INT32_MAX)); }

}  // namespace

Place PlaceOf(bool aInApk, bool aInObb) { return aInObb ? Place::Pack : aInApk ? Place::Package : Place::Disk; }

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& aPath, Place aPlace, bool aEncrypt) {
    auto file = OpenFile(aPath, aPlace, aEncrypt);
    if (!file && tLastError == EMFILE) {
        ReleaseAll(nullptr);
        file = OpenFile(aPath, aPlace, aEncrypt);
    }
    if (!file) return std::nullopt;
    std::lock_guard lock(file->lock);
    std::vector<uint8_t> bytes(static_cast<size_t>(file->size));
    int64_t got = ReadAt(*file, bytes.data(), bytes.size());
    file->Release();
    if (got != file->size) return std::nullopt;
    return bytes;
}

bool FileExists(const std::string& aPath, Place aPlace) {
    auto where = Locate(aPath, aPlace);
    if (!where) return false;
    if (!where->archive) {
        struct stat st{};
        return ::stat(where->diskPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    std::lock_guard lock(where->archive->lock);
    return where->archive->Ensure() && zip_name_locate(where->archive->zip, where->entry.c_str(), 0) >= 0;
}

std::string DiskPathOf(const std::string& aPath, Place aPlace) {
    auto where = Locate(aPath, aPlace);
    return where && !where->archive ? where->diskPath : std::string();
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

int32_t OpenLocalFile(const char* aFilePath, int32_t /*aPermission*/, int32_t aEncrypt, int32_t aInApk,
                      int32_t aInObb) {
    tLastError = 0;
    if (!aFilePath) {
        tLastError = EINVAL;
        return -1;
    }
    auto file = OpenFile(aFilePath, PlaceOf(aInApk != 0, aInObb != 0), aEncrypt != 0);
    if (!file) return -1;
    std::lock_guard lock(gTable.lock);
    while (gTable.files.count(gTable.next) || gTable.next <= 0) gTable.next = gTable.next <= 0 ? 1 : gTable.next + 1;
    const int32_t id = gTable.next++;
    gTable.files.emplace(id, std::move(file));
    return id;
}

int32_t CloseLocalFile(int32_t aFileId) {
    std::shared_ptr<File> file;
    {
        std::lock_guard lock(gTable.lock);
        auto it = gTable.files.find(aFileId);
        if (it == gTable.files.end()) return -1;
        file = std::move(it->second);
        gTable.files.erase(it);
    }
    std::lock_guard lock(file->lock);
    file->Release();
    return 0;
}

int32_t ReadLocalFile(int32_t aFileId, uint8_t* aBuffer, int32_t aOffset, int32_t aCount) {
    if (!aBuffer || aOffset < 0 || aCount < 0) {
        tLastError = EINVAL;
        return -1;
    }
    auto file = Find(aFileId);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    return static_cast<int32_t>(ReadAt(*file, aBuffer + aOffset, size_t(aCount)));
}

int32_t SeekLocalFile(int32_t aFileId, int32_t aOffset, int32_t aOrigin) {
    auto file = Find(aFileId);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    int64_t base = aOrigin == 0 ? 0 : aOrigin == 1 ? file->position : aOrigin == 2 ? file->size : -1;
    if (base < 0 || base + aOffset < 0) {
        tLastError = EINVAL;
        return -1;
    }
    file->position = base + aOffset;
    return Clamp(file->position);
}

int32_t PositionLocalFile(int32_t aFileId) {
    auto file = Find(aFileId);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    return Clamp(file->position);
}

int32_t FileSizeLocalFile(int32_t aFileId) {
    auto file = Find(aFileId);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    return Clamp(file->size);
}

void CloseAllLocalFile() {
    std::map<int32_t, std::shared_ptr<File>> files;
    {
        std::lock_guard lock(gTable.lock);
        files.swap(gTable.files);
    }
    for (auto& [id, file] : files) {
        std::lock_guard lock(file->lock);
        file->Release();
    }
}

void FreeAllLocalFileHandler() { ReleaseAll(nullptr); }

void CleanFileSystem() {
    CloseAllLocalFile();
    std::lock_guard lock(gRoots.lock);
    gRoots.package.clear();
    gRoots.packageZip.reset();
    gRoots.packFile.clear();
    gRoots.packRoot.clear();
    gRoots.packZip.reset();
}

int32_t GetOpenedFileNum() {
    std::lock_guard lock(gTable.lock);
    return static_cast<int32_t>(gTable.files.size());
}

int32_t GetOpeningFileNum() {
    std::vector<std::shared_ptr<File>> files;
    {
        std::lock_guard lock(gTable.lock);
        for (auto& [id, file] : gTable.files) files.push_back(file);
    }
    int32_t held = 0;
    for (auto& file : files) {
        std::lock_guard lock(file->lock);
        held += file->Held() ? 1 : 0;
    }
    return held;
}

int32_t GetFileSystemLastError() { return tLastError; }

int32_t FreeFileHandler(int32_t aFileId) {
    auto file = Find(aFileId);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    file->Release();
    return 0;
}

void PrintFileSystemState() {
    std::string text = "file system: " + std::to_string(GetOpenedFileNum()) + " handles, " +
                       std::to_string(GetOpeningFileNum()) + " system files held";
    {
        std::lock_guard lock(gRoots.lock);
        text += ", package: " + (gRoots.package.empty() ? std::string("none") : gRoots.package);
        text += ", pack: " + (gRoots.packFile.empty() ? std::string("none") : gRoots.packFile + ":" + gRoots.packRoot);
    }
    std::vector<std::pair<int32_t, std::shared_ptr<File>>> files;
    {
        std::lock_guard lock(gTable.lock);
        for (auto& entry : gTable.files) files.push_back(entry);
    }
    for (auto& [id, file] : files) {
        std::lock_guard lock(file->lock);
        text += "\n  " + std::to_string(id) + " " + file->path + " at " + std::to_string(file->position) + "/" +
                std::to_string(file->size) + (file->Held() ? "" : " (released)");
    }
    Log(kInfo, text);
}

void SetCloseAfterReadApk(int32_t aEnable) { gCloseAfterArchiveRead.store(aEnable != 0); }

int32_t SetObbPath(const char* aObbPath, const char* aObbRoot) {
    if (!aObbPath) return -1;
    auto archive = std::make_shared<Archive>(aObbPath);
    {
        std::lock_guard lock(archive->lock);
        if (!archive->Ensure()) return -1;
    }
    std::string root = aObbRoot ? aObbRoot : "";
    while (!root.empty() && root[0] == '/') root.erase(0, 1);
    if (!root.empty() && root.back() != '/') root += '/';
    std::lock_guard lock(gRoots.lock);
    gRoots.packFile = aObbPath;
    gRoots.packRoot = root;
    gRoots.packZip = std::move(archive);
    return 0;
}

int32_t IsFileExistInObb(const char* aPath) { return aPath && FileExists(aPath, Place::Pack) ? 1 : 0; }

void SetAAssetMgr(void* aAssetMgr) {
    std::string root = aAssetMgr ? static_cast<const char*>(aAssetMgr) : "";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::shared_ptr<Archive> zip;
    if (!root.empty() && !IsDirectory(root)) zip = std::make_shared<Archive>(root);
    std::lock_guard lock(gRoots.lock);
    gRoots.package = root;
    gRoots.packageZip = std::move(zip);
}

int32_t ReadFileContent(const char* aFilePath, int32_t aEncrypt, int32_t aInApk, int32_t aInObb, uint8_t* aBuffer,
                        int32_t aOffset, int32_t aCount) {
    if (!aFilePath || !aBuffer || aOffset < 0 || aCount < 0) return -1;
    auto file = OpenFile(aFilePath, PlaceOf(aInApk != 0, aInObb != 0), aEncrypt != 0);
    if (!file) return -1;
    std::lock_guard lock(file->lock);
    int64_t got = ReadAt(*file, aBuffer + aOffset, size_t(aCount));
    file->Release();
    return static_cast<int32_t>(got);
}
