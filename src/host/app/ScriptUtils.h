#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ScriptBuffer.h"

namespace Quorvalin::Framework {

/// Bytes between the host and the scripts, and their digest.
class ScriptUtils {
public:
    /// The host byte array inside the buffer.
    static std::vector<uint8_t> ToBytes(const Engine::ScriptBuffer& aBuffer);
    /// A new script byte buffer over the array.
    static Engine::ScriptBuffer ToArrayBuffer(const std::vector<uint8_t>& aBytes);
    /// MD5 of the buffer's bytes as 32 lower-case hexadecimal digits.
    static std::string ComputeMD5(const Engine::ScriptBuffer& aBuffer);
    /// MD5 of the bytes as 32 lower-case hexadecimal digits.
    static std::string ComputeMD5(const std::vector<uint8_t>& aBytes);
};

}  // namespace Quorvalin::Framework
