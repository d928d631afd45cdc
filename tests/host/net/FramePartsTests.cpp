// The pieces of the frame path: frame buffers, packets, the inflation streams and the frame rules.

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <numeric>

#include "LoopbackServer.h"
#include "base/Error.h"
#include "host/core/util/LcgRandom.h"
#include "host/net/Buffer.h"
#include "host/net/BufferStream.h"
#include "host/net/FrameCodec.h"
#include "host/net/NetworkMgr.h"
#include "host/net/Packet.h"

namespace Quorvalin::Framework::Net::Testing {
namespace {

TEST(NetBuffer, ConsumeExpandWriteAndRecycle) {
    Buffer b;
    // A new buffer already holds 1600 bytes, so asking for 1000 changes nothing.
    b.ExpandTo(1000);
    EXPECT_EQ(b.Capcity(), 1600) << "never shrinks";
    b.WriteInt(0x01020304);
    b.WriteInt(-2);
    b.WriteBytes({9, 8, 7, 6});
    ASSERT_EQ(b.Size, 12);
    // Integers are written high byte first, and -2 is FF FF FF FE in two's complement.
    EXPECT_EQ(Bytes(b.Bytes.begin(), b.Bytes.begin() + 8), (Bytes{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFE}));
    // Consuming moves the rest to the front: of 12 bytes, 7 stay, the last three of -2 and the
    // four written after it.
    b.Consume(5);
    EXPECT_EQ(b.Size, 7);
    EXPECT_EQ(Bytes(b.Bytes.begin(), b.Bytes.begin() + 7), (Bytes{0xFF, 0xFF, 0xFE, 9, 8, 7, 6}));
    EXPECT_THROW(b.Consume(8), Engine::Error);

    b.ExpandTo(3200);
    EXPECT_EQ(b.Capcity(), 3200);
    EXPECT_EQ(b.FreeSpace(), 3193);
    EXPECT_EQ(b.Bytes[6], 6) << "contents stay";
    b.ExpandTo(6400);
    b.Recycle();
    EXPECT_EQ(b.Capcity(), 1600);
    EXPECT_EQ(b.Size, 0);

    Buffer full;
    // Sets the size by hand to 1597, which leaves 3 bytes for a 4-byte integer. The free space is
    // still 3 after the throw, so a refused write leaves the size alone.
    full.Size = full.Capcity() - 3;
    EXPECT_THROW(full.WriteInt(1), Engine::Error) << "writes never grow the buffer";
    EXPECT_EQ(full.FreeSpace(), 3);
}

TEST(NetBuffer, APooledBufferComesBackEmptyAndShrunk) {
    auto& pool = NetworkMgr::BufferObjectPool();
    // The pool outlives a single test, so it is emptied first. Otherwise New could hand out a
    // buffer returned earlier, and the pointer check below would fail.
    pool.Clear();
    auto b = pool.New();
    b->ExpandTo(6400);
    b->Size = 6000;
    Buffer* raw = b.get();
    NetworkMgr::RestoreBuffer(std::move(b));
    auto again = pool.New();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Capcity(), 1600);
    EXPECT_EQ(again->Size, 0);
    EXPECT_FALSE(again->Valid());

    // A buffer someone still holds is not handed out again: a new one takes its place.
    again->MarkQueued();
    // A second owner keeps the buffer alive across the return. Handing it out again would let two
    // users write into the same bytes.
    auto held = again;
    NetworkMgr::RestoreBuffer(std::move(again));
    auto next = pool.New();
    EXPECT_NE(next.get(), held.get());
    EXPECT_FALSE(held->Valid());
    EXPECT_EQ(next->Capcity(), 1600);
}

TEST(NetPacket, CopyGrowsOnlyWhenShort) {
    Packet p;
    const Bytes source{1, 2, 3, 4, 5, 6};
    // The arguments are source, offset and count: 4 bytes from offset 1 are 2, 3, 4, 5.
    p.Copy(source, 1, 4);
    EXPECT_EQ(p.Length, 4);
    EXPECT_EQ(Bytes(p.Payload.begin(), p.Payload.begin() + 4), (Bytes{2, 3, 4, 5}));
    p.Copy(source, 0, 2);
    EXPECT_EQ(p.Length, 2);
    EXPECT_EQ(p.Payload.size(), 4u) << "the array is kept";
    // 4 + 3 runs past the 6 source bytes.
    EXPECT_THROW(p.Copy(source, 4, 3), Engine::Error);
    p.IsPing = p.IsPong = true;
    // Recycle clears the flags but leaves the length, so a reused packet gets its new length from
    // Copy.
    p.Recycle();
    EXPECT_FALSE(p.IsPing || p.IsPong);
    EXPECT_EQ(p.Length, 2);
}

TEST(NetBufferStream, WritesDoubleFrom4096AndViewsReadWhatIsLeft) {
    BufferStream out;
    EXPECT_EQ(out.Capacity(), 0);
    EXPECT_EQ(out.Free(), 0);
    Bytes big(5000, 7);
    // 5000 bytes do not fit in 4096, so one doubling gives 8192.
    out.Write(big.data(), 0, 5000);
    EXPECT_EQ(out.Capacity(), 8192);
    EXPECT_EQ(out.Length(), 5000);
    const auto* array = out.GetBuffer().get();
    out.Clear();
    out.Write(big.data(), 0, 10);
    EXPECT_EQ(out.GetBuffer().get(), array) << "Clear keeps the array";
    EXPECT_EQ(out.ToArray(), Bytes(10, 7));
    EXPECT_TRUE(out.CanWrite());
    EXPECT_FALSE(out.CanRead() || out.CanSeek());
    EXPECT_THROW(out.Seek(0, 0), Engine::Error);
    EXPECT_THROW(out.Flush(), Engine::Error);
    EXPECT_THROW(out.SetLength(1), Engine::Error);

    BufferStream in;
    // The view starts at offset 1 and is 3 long, so the bytes 1 and 5 stay out of reach. A read
    // gets what is left, and 0 once nothing is.
    in.SetBuffer(std::make_shared<Bytes>(Bytes{1, 2, 3, 4, 5}), 1, 3);
    EXPECT_TRUE(in.CanRead());
    EXPECT_EQ(in.Length(), 3);
    uint8_t got[8] = {};
    EXPECT_EQ(in.Read(got, 0, 8), 3);
    EXPECT_EQ(Bytes(got, got + 3), (Bytes{2, 3, 4}));
    EXPECT_EQ(in.Read(got, 0, 8), 0);
    EXPECT_THROW(in.Clear(), Engine::Error);
    EXPECT_THROW(in.SetBuffer(std::make_shared<Bytes>(Bytes{1}), 0, 2), Engine::Error);
}

TEST(NetFrameRules, KeysDigestsAndScrambling) {
    LcgRandom random;
    EXPECT_EQ(FrameCodec::Key(random, 5), SeedKey(5));
    // Moves the generator on. The same key afterwards means that its earlier state does not enter
    // the key.
    random.Next();
    EXPECT_EQ(FrameCodec::Key(random, 5), SeedKey(5)) << "the key depends on the seed alone";
    EXPECT_NE(SeedKey(5), SeedKey(6));

    // A single byte has no neighbour to be mixed with, and 300 does not fit in a byte, so there
    // the last byte is mixed with 300 mod 256 = 44.
    for (const Bytes& payload : {Bytes{0x41}, Text("hello, server"), Bytes(300, 0xAB)}) {
        EXPECT_EQ(FrameCodec::Digest(FrameCodec::Salt(), payload.data(), payload.size()), ExpectedDigest(payload));
        Bytes scrambled = payload;
        FrameCodec::Scramble(scrambled.data(), scrambled.size(), SeedKey(9));
        EXPECT_EQ(scrambled, Xor(payload, SeedKey(9)));
        FrameCodec::Scramble(scrambled.data(), scrambled.size(), SeedKey(9));
        EXPECT_EQ(scrambled, payload);
    }
    // One byte b: the MD5 of the salt and b XOR 1.
    const auto oneByte = [] {
        // Built by hand without the helper's loop, so that ExpectedDigest itself is checked: 8
        // salt bytes, then 0x41 ^ 1 = 0x40.
        const std::string salt = QV_NET_SALT;
        Bytes manual(9);
        std::copy(salt.begin(), salt.end(), manual.begin());
        manual[8] = 0x41 ^ 1;
        std::array<uint8_t, 16> digest{};
        EVP_Digest(manual.data(), manual.size(), digest.data(), nullptr, EVP_md5(), nullptr);
        return digest;
    }();
    EXPECT_EQ(ExpectedDigest({0x41}), oneByte);
    EXPECT_THROW(FrameCodec::Digest(FrameCodec::Salt(), nullptr, 0), Engine::Error);
}

TEST(NetFrameRules, InflateSkipsTheHeaderIgnoresTheChecksumAndStopsAtTheLimit) {
    Bytes payload(100000);
    // The values wrap after 255, so the content repeats every 256 bytes and compresses well.
    std::iota(payload.begin(), payload.end(), 0);
    Bytes zipped = Compress(payload);
    zipped.back() ^= 0xFF;  // a wrong checksum is not looked at
    BufferStream in;
    BufferStream out;
    std::string error;
    ASSERT_TRUE(FrameCodec::Inflate(zipped.data(), zipped.size(), in, out, 1 << 20, error)) << error;
    EXPECT_EQ(out.ToArray(), payload);

    // One byte below the real size of 100000, so a limit that is off by one would show.
    EXPECT_FALSE(FrameCodec::Inflate(zipped.data(), zipped.size(), in, out, 99999, error));
    EXPECT_NE(error.find("inflates past 99999"), std::string::npos) << error;
    EXPECT_LT(out.Capacity(), 1 << 18) << "nothing much past the limit was allocated";

    // A valid zlib header followed by a deflate block of the reserved type.
    const Bytes junk{0x78, 0x9C, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(FrameCodec::Inflate(junk.data(), junk.size(), in, out, 1 << 20, error));
    // Correct as far as it goes but without its end, which must come back as a failure and not as
    // a short payload.
    const Bytes cut(zipped.begin(), zipped.begin() + 20);
    EXPECT_FALSE(FrameCodec::Inflate(cut.data(), cut.size(), in, out, 1 << 20, error));
    EXPECT_NE(error.find("ends before"), std::string::npos) << error;
}

}  // namespace
}  // namespace Quorvalin::Framework::Net::Testing
