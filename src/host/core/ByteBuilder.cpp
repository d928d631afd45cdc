#include "host/core/ByteBuilder.h"

#include <algorithm>
#include <cstring>

#include "base/Error.h"

namespace Quorvalin::Framework::Core {

namespace {

/// Length of the valid UTF-8 sequence at `aText[aAt]`, or 0 when none starts there.
size_t ValidSequence(const std::string& aText, size_t aAt) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(aText[i]); };
    uint8_t lead = byte(aAt);
    size_t left = aText.size() - aAt;
    auto continuation = [&](size_t i) { return (byte(aAt + i) & 0xC0) == 0x80; };
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(1) || !continuation(2)) return 0;
        uint8_t second = byte(aAt + 1);
        if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
        if (lead == 0xED && second > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(1) || !continuation(2) || !continuation(3)) return 0;
        uint8_t second = byte(aAt + 1);
        if (lead == 0xF0 && second < 0x90) return 0;  // overlong
        if (lead == 0xF4 && second > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

int ByteBuilder::DefaultSize = 2048;

ByteBuilder::ByteBuilder() : ByteBuilder(DefaultSize) {}

ByteBuilder::ByteBuilder(int defSize) {
    if (defSize < 0) throw Engine::Error("ByteBuilder: negative size " + std::to_string(defSize));
    bytes.resize(static_cast<size_t>(defSize));
}

void ByteBuilder::EnsureFreeSpace(int num) {
    if (Capcity() - size >= num) return;
    size_t grown = std::max(bytes.size() * 2, static_cast<size_t>(size) + static_cast<size_t>(num));
    std::vector<uint8_t> storage(grown);
    std::memcpy(storage.data(), bytes.data(), static_cast<size_t>(std::clamp(size, 0, Capcity())));
    bytes.swap(storage);
}

void ByteBuilder::AppendRaw(const uint8_t* aData, int aCount) {
    if (aCount <= 0) return;
    EnsureFreeSpace(aCount);
    std::memcpy(bytes.data() + size, aData, static_cast<size_t>(aCount));
    size += aCount;
}

void ByteBuilder::Append(const std::vector<uint8_t>& buff, int offset, int num) {
    if (offset < 0 || num < 0 || static_cast<size_t>(offset) + static_cast<size_t>(num) > buff.size())
        throw Engine::Error("ByteBuilder.Append: range " + std::to_string(offset) + "+" + std::to_string(num) +
                            " outside " + std::to_string(buff.size()) + " bytes");
    AppendRaw(buff.data() + offset, num);
}

void ByteBuilder::Append(const std::string& str) {
    // The worst case: every byte is invalid and becomes the three bytes of U+FFFD.
    size_t worst = (str.size() + 1) * 3;
    if (encodeBuff.size() < worst) encodeBuff.resize(worst);
    size_t out = 0;
    for (size_t at = 0; at < str.size();) {
        size_t n = ValidSequence(str, at);
        if (n == 0) {
            encodeBuff[out++] = 0xEF;
            encodeBuff[out++] = 0xBF;
            encodeBuff[out++] = 0xBD;
            ++at;
            continue;
        }
        std::memcpy(encodeBuff.data() + out, str.data() + at, n);
        out += n;
        at += n;
    }
    AppendRaw(encodeBuff.data(), static_cast<int>(out));
}

void ByteBuilder::Remove(int num) { size = num > size ? 0 : size - num; }

}  // namespace Quorvalin::Framework::Core
