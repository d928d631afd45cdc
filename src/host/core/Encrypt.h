#pragma once

#include <cstdint>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Framework {

/// The native ciphers: script text and the in-place bundle transform. Main thread.
///
/// Byte arrays are used in place for the call only. A length or offset beyond the array throws
/// Engine::Error before the library is called; so does a missing library or entry.
class QV_NO_SCRIPT Encrypt {
public:
    static constexpr const char* ENCRYPT_DLL = "native";
    /// The build's key (build setting QV_CIPHER_KEY); the script modules of this build are enciphered with it.
    static const uint32_t EncryptKey;

    /// Sets the key of every later cipher call.
    static void SetKey(uint32_t aKey);
    /// Enciphers the first aLength bytes; the result (aResultLength bytes) stays the library's.
    static uint8_t* Coding(std::vector<uint8_t>& aData, int aLength, int& aResultLength);
    /// Deciphers into a buffer of the library; null when the text does not decipher.
    static uint8_t* Decoding(std::vector<uint8_t>& aCodingData, int aLength, int& aResultLength);
    /// Deciphers the first aLength bytes in place and answers the plain length (0 to aLength).
    static int DecodingNoCopy(std::vector<uint8_t>& aCodingData, int aLength);
    static void SafeClear();
    static void FreeMemory();
    /// The bundle transform over aLength bytes in place; aOffset is the position of aData[0] in the file.
    static void BasicEncrypt(std::vector<uint8_t>& aData, int aLength, int aOffset);
    static void BasicDecrypt(std::vector<uint8_t>& aData, int aLength, int aOffset);
};

}  // namespace Quorvalin::Framework
