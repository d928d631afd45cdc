#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Velkor {

/// The reply buffer: JSON text written in place, kept between requests up to a size limit.
/// One thread at a time.
class QV_NO_SCRIPT ByteBuilder {
public:
    static constexpr int DefaultSize = 2048;
    static constexpr int DefaultMaxSize = 1048576;

    /// `aDefSize` is the first array length; Reset drops an array that grew past `aMaxSize`.
    explicit ByteBuilder(int aDefSize = DefaultSize, int aMaxSize = DefaultMaxSize);

    const uint8_t* Bytes() const { return bytes.data(); }
    int Length() const { return size; }
    int FreeSpace() const { return static_cast<int>(bytes.size()) - size; }
    /// The content as text (UTF-8).
    std::string_view View() const { return {reinterpret_cast<const char*>(bytes.data()), static_cast<size_t>(size)}; }

    void Reset();
    /// Grows the array, when fewer than `num` bytes are free, to the larger of twice its length
    /// and the length needed.
    void EnsureFreeSpace(int num);
    void Append(const uint8_t* buff, int offset, int num);
    /// Appends UTF-8 text as it is.
    void Append(std::string_view str);
    /// Appends `str` as the body of a JSON string: quotes, backslashes and control characters
    /// escaped; the quotes around it are the caller's.
    void AppendEscaped(std::string_view str);
    /// Appends a number in JSON form: the shortest text that reads back, null when not finite.
    void AppendNumber(double aValue);
    /// Appends the two-string array ["first", "second"] that the text-reply methods answer with,
    /// both escaped and one blank after the comma.
    void AppendStringPair(std::string_view aFirst, std::string_view aSecond);
    /// Shortens the content by `num` bytes, to nothing when it holds fewer.
    void Remove(int num);

private:
    std::vector<uint8_t> bytes;
    int size = 0;
    int mDefSize;
    int mMaxSize;
};

}  // namespace Quorvalin::Velkor
