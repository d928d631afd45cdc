#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Framework::Core {

/// A growable byte buffer with UTF-8 text append.
///
/// The first Length bytes of the storage are in use; the storage's size is the capacity. When an
/// append does not fit, the storage grows to the larger of twice the capacity and the size needed.
/// Main thread only: there is no lock.
class ByteBuilder : public Engine::Object {
public:
    /// Capacity of a builder made without a size.
    static int DefaultSize;

    ByteBuilder();
    /// An empty builder of capacity `defSize` (0 or more).
    explicit ByteBuilder(int defSize);

    /// The storage itself (for scripts, a copy of it); only the first Length bytes are valid.
    QV_PROPERTY const std::vector<uint8_t>& Bytes() const { return bytes; }
    /// Bytes in use. The setter stores the value as given: the caller keeps it within 0..Capcity.
    QV_PROPERTY int Length() const { return size; }
    QV_PROPERTY void Length(int aLength) { size = aLength; }
    QV_PROPERTY int FreeSpace() const { return Capcity() - size; }
    QV_PROPERTY int Capcity() const { return static_cast<int>(bytes.size()); }

    /// Length 0; the capacity stays.
    void Reset() { size = 0; }
    /// Grows the storage when fewer than `num` bytes are free; the bytes in use are kept.
    void EnsureFreeSpace(int num);
    /// Appends `num` bytes of `buff` from `offset`. Throws when that range is not inside `buff`.
    void Append(const std::vector<uint8_t>& buff, int offset, int num);
    /// Appends `str` as UTF-8; invalid sequences become U+FFFD.
    void Append(const std::string& str);
    /// Removes `num` bytes from the end, or all of them when there are fewer.
    void Remove(int num);

    /// The storage, for host code that writes into it directly.
    QV_NO_SCRIPT uint8_t* Data() { return bytes.data(); }

private:
    void AppendRaw(const uint8_t* aData, int aCount);

    std::vector<uint8_t> bytes;
    int size = 0;
    std::vector<uint8_t> encodeBuff;  // scratch for encoding; it only grows
};

}  // namespace Quorvalin::Framework::Core
