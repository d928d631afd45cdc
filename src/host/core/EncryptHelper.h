#pragma once

#include <cstdint>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Framework {

/// Byte-array helpers over Encrypt for the script loader and the tools. Main thread.
class QV_NO_SCRIPT EncryptHelper {
public:
    /// A new array with the enciphered text.
    static std::vector<uint8_t> EncryptCodeStr(std::vector<uint8_t>& aCodeStr);
    /// Deciphers the argument in place and answers a copy of its plain bytes.
    static std::vector<uint8_t> DecryptCodeStr(std::vector<uint8_t>& aEncodedCodeStr);
    /// Deciphers in place without changing the length: the bytes after the plain text become line feeds,
    /// which the script engine reads as blank lines.
    static void DecryptCodeStrNoCopy(std::vector<uint8_t>& aEncodedCodeStr);
    /// The bundle transform over the whole array, in place.
    static void EncryptBundleNoCopy(std::vector<uint8_t>& aData);
    static void DecryptBundleNoCopy(std::vector<uint8_t>& aData);
};

}  // namespace Quorvalin::Framework
