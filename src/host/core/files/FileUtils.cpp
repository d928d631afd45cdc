/*
 * Reads whole files into memory, from disk or through a replaceable packaged reader, and turns
 * them into text, bytes or script buffers. Writes fill a neighbouring file and rename it over the
 * target, which readers therefore see either old or new. The install step chains the LZMA
 * unpacking of Native, the MD5 check and MoveOverwrite, and stops at the first one that fails. The
 * packaged reader is the state the calls share, and ReaderLock guards it.
 */
#include "host/core/files/FileUtils.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "base/Error.h"
#include "base/Format.h"
#include "host/core/Native.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework {

namespace fs = std::filesystem;

namespace {

// Takes the size by seeking to the end, then reads everything in one call. An empty file gives an
// empty vector, not nullopt, so callers must test the optional and not the byte count. aError is
// set on each path that returns nullopt.
std::optional<std::vector<uint8_t>> ReadDisk(const std::string& aPath, std::string& aError) {
    std::error_code error;
    if (!fs::is_regular_file(aPath, error)) {
        // A folder opens as a stream too, and claims a size it cannot give.
        aError = fs::exists(aPath, error) ? "not a file: " + aPath : "Could not find file '" + aPath + "'";
        return std::nullopt;
    }
    std::ifstream in(aPath, std::ios::binary);
    if (!in) {
        aError = "cannot open " + aPath;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        aError = "cannot read " + aPath;
        return std::nullopt;
    }
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        aError = "cannot read " + aPath;
        return std::nullopt;
    }
    return bytes;
}

std::mutex& ReaderLock() {
    static std::mutex lock;
    return lock;
}

// The current packaged reader, ReadDisk until another is set. Touch it only while holding
// ReaderLock.
FileUtils::PackagedRead& Reader() {
    static FileUtils::PackagedRead reader = &ReadDisk;
    return reader;
}

// Copies the reader under the lock and calls it outside, so a slow read holds up no other thread
// and a reader may itself call SetPackagedReader without a deadlock. A read already under way
// finishes with the reader it copied.
std::optional<std::vector<uint8_t>> ReadPackaged(const std::string& aPath, std::string& aError) {
    FileUtils::PackagedRead reader;
    {
        std::lock_guard guard(ReaderLock());
        reader = Reader();
    }
    return reader(aPath, aError);
}

// Writes one code point as one to four bytes, six bits in each continuation byte. For example,
// 0x20AC takes the three-byte branch and gives E2 82 AC. Surrogate values are not checked here;
// FromUtf16 replaces them before the call.
void AppendUtf8(std::string& aOut, uint32_t aCode) {
    if (aCode < 0x80) {
        aOut += static_cast<char>(aCode);
    } else if (aCode < 0x800) {
        aOut += static_cast<char>(0xC0 | (aCode >> 6));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else if (aCode < 0x10000) {
        aOut += static_cast<char>(0xE0 | (aCode >> 12));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    } else {
        aOut += static_cast<char>(0xF0 | (aCode >> 18));
        aOut += static_cast<char>(0x80 | ((aCode >> 12) & 0x3F));
        aOut += static_cast<char>(0x80 | ((aCode >> 6) & 0x3F));
        aOut += static_cast<char>(0x80 | (aCode & 0x3F));
    }
}

// Decodes from aStart, which skips the byte-order mark. An odd last byte is dropped, because the
// loop needs two bytes for a unit.
std::string FromUtf16(const std::vector<uint8_t>& aBytes, size_t aStart, bool aBigEndian) {
    std::string out;
    auto unit = [&](size_t i) -> uint32_t {
        return aBigEndian ? (aBytes[i] << 8 | aBytes[i + 1]) : (aBytes[i + 1] << 8 | aBytes[i]);
    };
    for (size_t i = aStart; i + 1 < aBytes.size(); i += 2) {
        uint32_t code = unit(i);
        // A high surrogate with no full unit after it fails this test and falls to the branch
        // below, which replaces it like a lone low surrogate.
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < aBytes.size()) {
            uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The extra step of i skips the low half, which would otherwise be
                // decoded again as a lone surrogate.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Only the high half is replaced and i stays, so the next unit is decoded on its
                // own: D800 0041 gives U+FFFD and then "A".
                code = 0xFFFD;
            }
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

/// Text from a file's bytes: the encoding of a byte-order mark, UTF-8 otherwise.
std::string DecodeText(const std::vector<uint8_t>& aBytes) {
    // The mark itself is left out of the text. Without a mark the bytes pass through as they are,
    // with no check that they are valid UTF-8.
    if (aBytes.size() >= 3 && aBytes[0] == 0xEF && aBytes[1] == 0xBB && aBytes[2] == 0xBF)
        return {aBytes.begin() + 3, aBytes.end()};
    if (aBytes.size() >= 2 && aBytes[0] == 0xFF && aBytes[1] == 0xFE) return FromUtf16(aBytes, 2, false);
    if (aBytes.size() >= 2 && aBytes[0] == 0xFE && aBytes[1] == 0xFF) return FromUtf16(aBytes, 2, true);
    return {aBytes.begin(), aBytes.end()};
}

// Two digits a byte, high half first, so 0x0A becomes "0a" and the 16 bytes of an MD5 become 32
// characters.
std::string Md5Hex(const std::vector<uint8_t>& aBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(aBytes.data(), aBytes.size(), digest, &length, EVP_md5(), nullptr))
        throw Engine::Error("MD5 failed");
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

/// Replaces `aTarget` by a copy of `aSource` in one rename, so a failed copy leaves it as it was.
void CopyOver(const fs::path& aSource, const fs::path& aTarget) {
    // The staging file lies in the target's own folder because a rename cannot cross file systems,
    // which is the very case this function is called for.
    fs::path staging = aTarget;
    staging += ".moving";
    fs::copy_file(aSource, staging, fs::copy_options::overwrite_existing);
    std::error_code error;
    fs::rename(staging, aTarget, error);
    if (error) {
        fs::remove(staging);
        throw fs::filesystem_error("cannot replace", aTarget, error);
    }
}

// Loops because write may take fewer bytes than it is given. A call interrupted by a signal before
// it wrote anything is repeated. On false, errno holds the reason for the caller.
bool WriteAll(int aFile, const char* aData, size_t aSize) {
    for (size_t done = 0; done < aSize;) {
        const ssize_t n = ::write(aFile, aData + done, aSize - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno. Without this value WriteWhole could read 0 as its
        // reason and take the failed write for a success.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

/// Makes `aPath` a file of `aSize` bytes at `aData`. The bytes go to a file beside it that is then
/// renamed over it, so that a write that fails half-way (a full disk) or a process killed meanwhile
/// leaves the old file whole; where only the folder refuses new files, the file is written in place. A link is
/// written through. Empty on success, else the reason.
std::string WriteWhole(const std::string& aPath, const char* aData, size_t aSize) {
    std::error_code error;
    std::string target = aPath;
    // Renaming over a link would replace the link itself, so the path it leads to becomes the
    // target.
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) target = resolved.string();
    }
    const std::string staging = target + ".writing";
    int file = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // errno is read before another call can change it. Other failures, such as a missing folder,
    // do not fall back to writing in place and are returned as the reason.
    const bool inPlace = file < 0 && (errno == EACCES || errno == EPERM);
    if (inPlace) file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return std::strerror(errno);
    struct stat old{};
    // The rename puts a new file in the old one's place, so the old permissions are copied first.
    // The mask removes the file type bits: 0100755 becomes 0755.
    if (!inPlace && ::stat(target.c_str(), &old) == 0) ::fchmod(file, old.st_mode & 07777);
    int reason = WriteAll(file, aData, aSize) ? 0 : errno;
    // close can report a write error that came late, so it is checked before the rename. An
    // earlier reason is kept, being the first cause.
    if (::close(file) != 0 && reason == 0) reason = errno;
    if (reason == 0 && !inPlace && ::rename(staging.c_str(), target.c_str()) != 0) reason = errno;
    if (reason != 0 && !inPlace) ::unlink(staging.c_str());
    return reason == 0 ? "" : std::strerror(reason);
}

// file_clock may count from an epoch of its own; to_sys shifts the time to the Unix epoch before
// it is cut to milliseconds.
int64_t MillisecondsSinceEpoch(fs::file_time_type aTime) {
    auto system = std::chrono::file_clock::to_sys(aTime);
    return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

}  // namespace

// An empty function puts ReadDisk back, so ReadPackaged never calls an empty reader, which would
// throw.
void FileUtils::SetPackagedReader(PackagedRead aReader) {
    std::lock_guard guard(ReaderLock());
    Reader() = aReader ? std::move(aReader) : PackagedRead(&ReadDisk);
}

// The packaged check reads the whole file and drops the bytes, so it costs as much as loading it.
// A folder does not count as a file on disk.
bool FileUtils::IsFileExist(const std::string& aFilePath, bool aInApk) {
    if (aInApk) {
        std::string error;
        return ReadPackaged(aFilePath, error).has_value();
    }
    std::error_code error;
    return fs::is_regular_file(aFilePath, error);
}

// A failed disk read gives null without a log line; LoadFileByPath is the variant that logs it.
std::optional<std::string> FileUtils::LoadFile(const std::string& aFilePath, bool aInApk) {
    std::string error;
    if (aInApk) {
        auto bytes = ReadPackaged(aFilePath, error);
        if (!bytes) {
            Log::Warn(Engine::Format("File {0} load failed: {1}", aFilePath, error));
            return std::nullopt;
        }
        return DecodeText(*bytes);
    }
    auto bytes = ReadDisk(aFilePath, error);
    if (!bytes) return std::nullopt;
    return DecodeText(*bytes);
}

std::optional<std::vector<uint8_t>> FileUtils::LoadBytes(const std::string& aFilePath, bool aInApk) {
    std::string error;
    if (aInApk) {
        auto bytes = ReadPackaged(aFilePath, error);
        if (!bytes) Log::Fatal(Engine::Format("File {0} load failed: {1}", aFilePath, error));
        return bytes;
    }
    return ReadDisk(aFilePath, error);
}

// A failed read and an empty file both give a buffer without bytes. A caller that must tell them
// apart needs LoadBytes.
Engine::ScriptBuffer FileUtils::LoadBytesTs(const std::string& aFilePath, bool aInApk) {
    auto bytes = LoadBytes(aFilePath, aInApk);
    return bytes ? Engine::ScriptBuffer(std::move(*bytes)) : Engine::ScriptBuffer();
}

bool FileUtils::WriteBytes(const std::string& aFilePath, const Engine::ScriptBuffer& aContent) {
    const auto& bytes = aContent.Bytes();
    return WriteWhole(aFilePath, reinterpret_cast<const char*>(bytes.data()), bytes.size()).empty();
}

// The size is compared first because it is cheap and spares reading and hashing a file that is
// already wrong. file_size throws when the file is missing, and the catch turns that into the
// returned text.
std::optional<std::string> FileUtils::CheckFileIntegrity(const std::string& aPath, int64_t aSize,
                                                         const std::string& aHash) {
    try {
        if (aSize >= 1) {
            auto length = static_cast<int64_t>(fs::file_size(aPath));
            if (length != aSize) return Engine::Format("{0} size mismatch {1} {2}", aPath, aSize, length);
        }
        std::string error;
        auto bytes = ReadDisk(aPath, error);
        if (!bytes) return "CheckFileIntegrity:" + error;
        std::string hash = Md5Hex(*bytes);
        if (hash == aHash) return std::nullopt;
        return aPath + " hash mismatch " + aHash + " " + hash;
    } catch (const std::exception& aError) {
        return std::string("CheckFileIntegrity:") + aError.what();
    }
}

std::optional<std::string> FileUtils::LoadFileByPath(const std::string& aPath) {
    std::string error;
    auto bytes = ReadDisk(aPath, error);
    if (!bytes) {
        Log::Warn("LoadFileByPath:" + error);
        return std::nullopt;
    }
    return DecodeText(*bytes);
}

void FileUtils::CreateDirectory(const std::string& aDirPath) {
    std::error_code error;
    fs::create_directories(aDirPath, error);
    if (error) Log::Warn("failed to CreateDirectory dir at path " + aDirPath + ":" + error.message());
}

// For "a/b/c.txt" this makes "a/b". A bare file name has no directory part, so there is nothing to
// create.
void FileUtils::EnsureDir(const std::string& aPath) {
    fs::path dir = fs::path(aPath).parent_path();
    if (dir.empty()) return;
    std::error_code error;
    if (fs::is_directory(dir, error)) return;
    fs::create_directories(dir, error);
    if (error) Log::Warn("failed to ensure dir at path " + dir.string() + ":" + error.message());
}

std::optional<std::string> FileUtils::MoveOverwrite(const std::string& aSrc, const std::string& aTar) {
    // One rename replaces the target atomically; when it fails the target is untouched. Across
    // file systems the source is copied beside the target first and renamed over it.
    std::error_code error;
    fs::rename(aSrc, aTar, error);
    if (!error) return std::nullopt;
    // Only a move between file systems is worth a copy; any other error is returned at once.
    if (error != std::errc::cross_device_link) return "MoveOverwrite:" + error.message();
    try {
        CopyOver(aSrc, aTar);
        // The source goes last, once the target is complete, so a failed copy still leaves it in
        // place.
        fs::remove(aSrc);
        return std::nullopt;
    } catch (const std::exception& aError) {
        return std::string("MoveOverwrite:") + aError.what();
    }
}

void FileUtils::DeleteFile(const std::string& aFilePath) {
    std::error_code error;
    // fs::remove would also delete an empty directory, so directories are refused first.
    if (fs::is_directory(aFilePath, error)) throw Engine::Error("DeleteFile: " + aFilePath + " is a directory");
    fs::remove(aFilePath);
}

void FileUtils::DeleteDir(const std::string& aDirPath) {
    if (fs::is_directory(aDirPath)) fs::remove_all(aDirPath);
}

void FileUtils::Write(const std::string& path, const std::string& content) {
    if (auto reason = WriteWhole(path, content.data(), content.size()); !reason.empty())
        throw Engine::Error("Write: cannot write " + path + ": " + reason);
}

Engine::ScriptBuffer FileUtils::CompressBytes(const Engine::ScriptBuffer& aBuffer) {
    const auto& in = aBuffer.Bytes();
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 selects a gzip header and trailer instead of zlib's
    // own.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Engine::Error("CompressBytes: cannot start gzip");
    // deflateBound gives the largest size the output can reach with these settings, so it must
    // follow deflateInit2. With that much room a single deflate call with Z_FINISH can complete
    // the stream.
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(in.size())));
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // The stream is released before the result is tested, so the throw below does not leak it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw Engine::Error("CompressBytes: gzip failed");
    return Engine::ScriptBuffer(std::move(out));
}

Engine::ScriptBuffer FileUtils::DecompressBytes(const Engine::ScriptBuffer& aBuffer) {
    const auto& in = aBuffer.Bytes();
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw Engine::Error("DecompressBytes: cannot start gzip");
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    // The unpacked size is not known beforehand, so output is gathered in pieces of up to 16384
    // bytes. For 40000 bytes the rounds add 16384, 16384 and 7232, and the last one returns
    // Z_STREAM_END.
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Input that is empty or cut short runs out with Z_BUF_ERROR, and damaged input gives a data
    // error. All of these end the loop and arrive here, so no partial content is returned.
    if (result != Z_STREAM_END) throw Engine::Error("DecompressBytes: not a whole gzip stream");
    return Engine::ScriptBuffer(std::move(out));
}

std::optional<std::string> FileUtils::DecompressFile(const std::string& aSource, const std::string& aTarget,
                                                     const std::string& aCheckSum, bool aDeleteSource) {
    // Unpacking beside the target keeps the final move within one folder and leaves the old target
    // alone until the new content has passed its check.
    const std::string out = aTarget + ".uncompress";
    int code = Native::LzmaUncompressFile(aSource, out);
    if (aDeleteSource) {
        std::error_code error;
        fs::remove(aSource, error);
    }
    if (code != 0) return Engine::Format("LzmaUncompressFile {0} With Ret:{1}", aSource, code);
    // Removes the unpacked file and passes the text through. Its own removal error is ignored, so
    // the caller sees the first cause.
    auto failed = [&](std::optional<std::string> aText) {
        std::error_code error;
        fs::remove(out, error);
        return aText;
    };
    if (!aCheckSum.empty()) {
        // Size 0 switches the size test off. The checksum is that of the unpacked content, not of
        // the LZMA file.
        if (auto mismatch = CheckFileIntegrity(out, 0, aCheckSum)) return failed(mismatch);
    }
    if (auto moveError = MoveOverwrite(out, aTarget)) return failed(moveError);
    return std::nullopt;
}

Engine::Task<std::optional<std::string>> FileUtils::DecompressFileAsync(const std::string& aSource,
                                                                        const std::string& aTarget,
                                                                        const std::string& aCheckSum,
                                                                        bool aDeleteSource) {
    // The lambda captures copies, because the parameters are references to the caller's strings,
    // which may be gone when the pool thread runs.
    return Engine::Task<std::optional<std::string>>::Run(
        [=] { return DecompressFile(aSource, aTarget, aCheckSum, aDeleteSource); });
}

// Entries come in the order the file system gives them, which is unspecified; sort them where
// order matters.
std::vector<FileInformation> FileUtils::GetFileInfos(const std::string& aPath) {
    std::vector<FileInformation> files;
    if (!fs::is_directory(aPath)) return files;
    for (const auto& entry : fs::directory_iterator(aPath)) {
        if (!entry.is_regular_file()) continue;
        FileInformation info;
        info.Name = entry.path().filename().string();
        info.FullName = entry.path().string();
        info.Length = static_cast<int64_t>(entry.file_size());
        info.LastWriteTime = MillisecondsSinceEpoch(entry.last_write_time());
        files.push_back(std::move(info));
    }
    return files;
}

}  // namespace Quorvalin::Framework
