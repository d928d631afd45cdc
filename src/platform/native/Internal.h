#pragma once

// What the parts of the library share. Nothing here is exported.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace Quorvalin::NativeLib {

enum LogLevel : int32_t { kDebug = 0, kInfo = 1, kWarn = 2, kFatal = 3 };

/// Sends one message to the installed log callback (or standard error). Any thread.
void Log(int32_t aLevel, const std::string& aMessage);

/// The bundle transform in place; `aPosition` is the position of aData[0] within the enciphered file.
void BundleCrypt(uint8_t* aData, size_t aLength, uint64_t aPosition);

/// Where a file lies.
enum class Place { Disk, Package, Pack };
Place PlaceOf(bool aInApk, bool aInObb);

/// The whole content of a file, deciphered with the bundle cipher when `aEncrypt`; empty when it cannot
/// be read (the file layer's last error tells why).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& aPath, Place aPlace, bool aEncrypt);
/// Whether a file exists at the place.
bool FileExists(const std::string& aPath, Place aPlace);
/// The disk path of a packaged file when the package (or pack) is a folder; empty when it lies in a zip
/// or the path leaves its root.
std::string DiskPathOf(const std::string& aPath, Place aPlace);

/// Prepares a statement on the connection of a path (packaged: read-only, from the package or pack).
/// SQLite's result code, with its message in aError; the statement is the caller's to finalize.
int32_t SqlitePrepare(const std::string& aPath, const std::string& aSql, bool aPackaged, sqlite3_stmt** aOut,
                      std::string& aError);

/// LZMA of bytes in memory: compression writes the .lzma format, decompression reads .lzma and .xz.
/// liblzma's code (0 success).
int32_t LzmaCompress(const std::vector<uint8_t>& aIn, int32_t aLevel, std::vector<uint8_t>& aOut);
int32_t LzmaDecompress(const std::vector<uint8_t>& aIn, std::vector<uint8_t>& aOut);

/// The word filter: whether a text holds a block word, and the text with every block word masked.
bool FilterReady();
bool FilterContains(const std::string& aText);
std::string FilterReplace(const std::string& aText, char32_t aMask);

/// Decodes UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& aText);
std::string EncodeUtf8(const std::u32string& aText);

}  // namespace Quorvalin::NativeLib
