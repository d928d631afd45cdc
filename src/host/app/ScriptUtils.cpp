/*
 * Copies bytes between host arrays and script buffers and writes their MD5 as text; the buffer
 * overload of ComputeMD5 passes its bytes to the array one.
 */
#include "host/app/ScriptUtils.h"

#include <openssl/evp.h>

namespace Quorvalin::Framework {

std::vector<uint8_t> ScriptUtils::ToBytes(const Engine::ScriptBuffer& aBuffer) { return aBuffer.Bytes(); }

Engine::ScriptBuffer ScriptUtils::ToArrayBuffer(const std::vector<uint8_t>& aBytes) {
    return Engine::ScriptBuffer(aBytes);
}

std::string ScriptUtils::ComputeMD5(const Engine::ScriptBuffer& aBuffer) { return ComputeMD5(aBuffer.Bytes()); }

std::string ScriptUtils::ComputeMD5(const std::vector<uint8_t>& aBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(aBytes.data(), aBytes.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    // The high half of each byte comes first: 0xa7 gives "a", then "7". MD5 yields 16 bytes, so
    // the text has 32 digits.
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

}  // namespace Quorvalin::Framework
