/*
 * Builds JSON text in one growing byte array, where size marks the end of the content and the
 * bytes past it are spare. The text, escape, number and pair methods all end in the raw Append,
 * which makes room before it copies. Reset and Remove only move that end back, except when Reset
 * replaces an oversized array.
 */
#include "host/devtools/automation/ByteBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Velkor {

// The array is sized from aDefSize rather than mDefSize because bytes is declared first and so is
// initialized before it.
ByteBuilder::ByteBuilder(int aDefSize, int aMaxSize)
    : bytes(static_cast<size_t>(std::max(aDefSize, 16))), mDefSize(std::max(aDefSize, 16)), mMaxSize(aMaxSize) {}

void ByteBuilder::Reset() {
    size = 0;
    // A fresh vector is assigned because resizing down would keep the memory. With the defaults,
    // an array of 1048576 bytes stays and one of 2097152 goes back to 2048.
    if (static_cast<int>(bytes.size()) > mMaxSize) bytes = std::vector<uint8_t>(static_cast<size_t>(mDefSize));
}

void ByteBuilder::EnsureFreeSpace(int num) {
    if (FreeSpace() >= num) return;
    // With 2000 of 2048 bytes used, asking for 100 gives 4096, while asking for 5000 gives 7000.
    // Growing may move the array, so earlier results of Bytes and View must not be used
    // afterwards.
    const size_t newSize = std::max(bytes.size() * 2, static_cast<size_t>(size) + static_cast<size_t>(num));
    bytes.resize(newSize);
    Engine::EngineLog::Info("EnsureFreeSpace newSize:" + std::to_string(newSize));
}

void ByteBuilder::Append(const uint8_t* buff, int offset, int num) {
    if (num <= 0) return;
    EnsureFreeSpace(num);
    std::memcpy(bytes.data() + size, buff + offset, static_cast<size_t>(num));
    size += num;
}

void ByteBuilder::Append(std::string_view str) {
    Append(reinterpret_cast<const uint8_t*>(str.data()), 0, static_cast<int>(str.size()));
}

void ByteBuilder::AppendEscaped(std::string_view str) {
    static constexpr char kHex[] = "0123456789abcdef";
    size_t start = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        // The unsigned cast keeps UTF-8 bytes from 0x80 up out of the control range, so they are
        // copied unchanged.
        const auto c = static_cast<unsigned char>(str[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Copies the run of plain bytes before the special one; for a"b that is a, and b follows
        // after the loop.
        Append(str.substr(start, i - start));
        start = i + 1;
        switch (c) {
            case '"':
                Append("\\\"");
                break;
            case '\\':
                Append("\\\\");
                break;
            case '\n':
                Append("\\n");
                break;
            case '\r':
                Append("\\r");
                break;
            case '\t':
                Append("\\t");
                break;
            default: {
                const char code[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                Append(std::string_view(code, sizeof code));
            }
        }
    }
    Append(str.substr(start));
}

void ByteBuilder::AppendNumber(double aValue) {
    if (!std::isfinite(aValue)) {
        Append("null");
        return;
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, aValue);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    Append(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

void ByteBuilder::AppendStringPair(std::string_view aFirst, std::string_view aSecond) {
    Append("[\"");
    AppendEscaped(aFirst);
    Append("\", \"");
    AppendEscaped(aSecond);
    Append("\"]");
}

void ByteBuilder::Remove(int num) { size = num > size ? 0 : size - std::max(num, 0); }

}  // namespace Quorvalin::Velkor
