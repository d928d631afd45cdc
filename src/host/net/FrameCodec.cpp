/*
 * Implements the byte-level steps that NetConnection applies to frames: reading lengths, deriving
 * keys, scrambling, hashing and inflating. No connection state is kept here; callers pass in the
 * generator and the streams, and two threads must not share those. Scramble needs the result of
 * Key, and Digest works on the payload exactly as it is given.
 */
#include "host/net/FrameCodec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "base/Error.h"
#include "host/core/util/LcgRandom.h"
#include "host/net/BufferStream.h"

namespace Quorvalin::Framework::Net {

const int32_t FrameCodec::MaxFrameLength = QV_NET_MAX_FRAME;

const std::array<uint8_t, 8>& FrameCodec::Salt() {
    static const std::array<uint8_t, 8> salt = [] {
        std::array<uint8_t, 8> bytes{};
        std::memcpy(bytes.data(), QV_NET_SALT, 8);
        return bytes;
    }();
    return salt;
}

std::array<uint8_t, 8> FrameCodec::Key(LcgRandom& aRandom, int aSeed) {
    aRandom.SetSeed(static_cast<uint64_t>(aSeed));
    const auto& key = aRandom.NextKey();
    std::array<uint8_t, 8> copy{};
    // The bytes are copied out, so later draws from the generator cannot change a returned key.
    std::memcpy(copy.data(), key.data(), 8);
    return copy;
}

void FrameCodec::Scramble(uint8_t* aBytes, size_t aCount, const std::array<uint8_t, 8>& aKey) {
    uint64_t word = 0;
    std::memcpy(&word, aKey.data(), 8);  // the key in memory order, so whole words line up with bytes
    size_t i = 0;
    // Whole words go first, then the tail: of 11 bytes, 0 to 7 go as one word and 8 to 10 meet key
    // bytes 0 to 2. The memcpy calls allow for an unaligned aBytes.
    for (; i + 8 <= aCount; i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, aBytes + i, 8);
        chunk ^= word;
        std::memcpy(aBytes + i, &chunk, 8);
    }
    for (; i < aCount; ++i) aBytes[i] ^= aKey[i % 8];
}

std::array<uint8_t, 16> FrameCodec::Digest(const std::array<uint8_t, 8>& aSalt, const uint8_t* aPayload,
                                           size_t aCount) {
    if (aCount == 0) throw Engine::Error("a digest needs at least one payload byte");
    std::vector<uint8_t> input(8 + aCount);
    std::memcpy(input.data(), aSalt.data(), 8);
    uint8_t* t = input.data() + 8;
    // A payload of 1, 2, 3 becomes 3, 1, 0: 1^2, then 2^3, then the last byte 3 with the length 3.
    for (size_t i = 0; i + 1 < aCount; ++i) t[i] = aPayload[i] ^ aPayload[i + 1];
    t[aCount - 1] = aPayload[aCount - 1] ^ static_cast<uint8_t>(aCount % 256);
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    if (!EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_md5(), nullptr) || length != 16)
        throw Engine::Error("MD5 digest failed");
    return digest;
}

int32_t FrameCodec::ReadLength(const uint8_t* aBytes) {
    const uint32_t u = (static_cast<uint32_t>(aBytes[0]) << 24) | (static_cast<uint32_t>(aBytes[1]) << 16) |
                       (static_cast<uint32_t>(aBytes[2]) << 8) | static_cast<uint32_t>(aBytes[3]);
    // A set top bit gives a negative length, which CutFrames rejects.
    return static_cast<int32_t>(u);
}

bool FrameCodec::Inflate(const uint8_t* aBytes, size_t aCount, BufferStream& aInput, BufferStream& aOutput,
                         size_t aLimit, std::string& aError) {
    aOutput.Clear();
    if (aCount < 2) {
        aError = "compressed payload of " + std::to_string(aCount) + " bytes has no zlib header";
        return false;
    }
    aInput.SetView(aBytes + 2, static_cast<int>(aCount - 2));

    z_stream z{};
    // Negative window bits select raw deflate, without header or checksum, which is why the two
    // header bytes are skipped above.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        aError = "inflate could not start";
        return false;
    }
    uint8_t in[16384];
    uint8_t out[16384];
    int status = Z_OK;
    size_t produced = 0;
    bool failed = false;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            const int n = aInput.Read(in, 0, static_cast<int>(sizeof in));
            if (n == 0) {
                aError = "compressed payload ends before its deflate stream";
                failed = true;
                break;
            }
            z.next_in = in;
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = out;
        z.avail_out = sizeof out;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            aError = z.msg ? z.msg : "inflate failed (" + std::to_string(status) + ")";
            failed = true;
            break;
        }
        const size_t got = sizeof out - z.avail_out;
        // Checked before the write, so the output never holds more than aLimit bytes. A failure
        // can leave the first part of the data in it.
        if (produced + got > aLimit) {
            aError = "payload inflates past " + std::to_string(aLimit) + " bytes";
            failed = true;
            break;
        }
        aOutput.Write(out, 0, static_cast<int>(got));
        produced += got;
    }
    // Failures leave the loop by break, not return, so that zlib's state is released here.
    inflateEnd(&z);
    return !failed;
}

}  // namespace Quorvalin::Framework::Net
