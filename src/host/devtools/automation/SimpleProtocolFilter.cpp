#include "host/devtools/automation/SimpleProtocolFilter.h"

#include <cstring>

#include "host/devtools/automation/ByteBuilder.h"

namespace Quorvalin::Velkor {

namespace {

int32_t ReadLength(const uint8_t* aBytes) {
    const uint32_t value =
        uint32_t{aBytes[0]} | uint32_t{aBytes[1]} << 8 | uint32_t{aBytes[2]} << 16 | uint32_t{aBytes[3]} << 24;
    return static_cast<int32_t>(value);
}

void WriteLength(uint8_t* aBytes, uint32_t aLength) {
    for (int i = 0; i < 4; ++i) aBytes[i] = static_cast<uint8_t>(aLength >> (8 * i));
}

}  // namespace

ObjectPool<Packet> Packet::sPool([](Packet& aPacket) {
    aPacket.size = 0;
    aPacket.tcpClient.reset();
});

bool SimpleProtocolFilter::input(const Packet& aPacket) {
    std::lock_guard lock(mLock);
    auto& pending = pendingPacket;
    // Only the bytes of frames not yet complete stay, so the array grows to one frame at most.
    pending.ExpandTo(pending.size + aPacket.size);
    std::memcpy(pending.bytes.data() + pending.size, aPacket.bytes.data(), static_cast<size_t>(aPacket.size));
    pending.size += aPacket.size;

    int start = 0;
    while (pending.size - start >= HEADER_SIZE) {
        const int32_t length = ReadLength(pending.bytes.data() + start);
        if (length < 0 || length > MaxFrameSize) return false;
        // A header alone waits for one more byte, even when it announces an empty payload.
        if (pending.size - start == HEADER_SIZE || pending.size - start - HEADER_SIZE < length) break;
        msgs.emplace_back(reinterpret_cast<const char*>(pending.bytes.data() + start + HEADER_SIZE),
                          static_cast<size_t>(length));
        start += HEADER_SIZE + length;
    }
    if (start > 0) {
        std::memmove(pending.bytes.data(), pending.bytes.data() + start, static_cast<size_t>(pending.size - start));
        pending.size -= start;
    }
    // A long frame still coming may have grown the array; once it is framed, a small one will do.
    if (pending.size <= Packet::DefaultSize && pending.bytes.size() > 4u * Packet::DefaultSize) {
        pending.bytes.resize(Packet::DefaultSize);
        pending.bytes.shrink_to_fit();
    }
    return true;
}

std::vector<std::string> SimpleProtocolFilter::swap_msgs() {
    std::lock_guard lock(mLock);
    std::vector<std::string> out;
    out.swap(msgs);
    return out;
}

std::unique_ptr<Packet> SimpleProtocolFilter::pack(const ByteBuilder& aContent) {
    auto packet = Packet::sPool.New();
    const int length = aContent.Length();
    packet->ExpandTo(length + HEADER_SIZE);
    WriteLength(packet->bytes.data(), static_cast<uint32_t>(length));
    if (length > 0) std::memcpy(packet->bytes.data() + HEADER_SIZE, aContent.Bytes(), static_cast<size_t>(length));
    packet->size = length + HEADER_SIZE;
    return packet;
}

}  // namespace Quorvalin::Velkor
