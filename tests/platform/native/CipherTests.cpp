/*
 * Enciphers script text and raw byte ranges through the native calls and checks what comes back
 * under right and wrong keys. Both ciphers use the one key set by Encrypt_SetKey, which stays in
 * force between calls and tests. The key must therefore be set before enciphering and be the same
 * again when deciphering.
 */
#include <gtest/gtest.h>

#include <string>

#include "NativeTestSupport.h"
#include "platform/native/NativeApi.h"

using namespace NativeTesting;

namespace {

// Copies the result at once, so it can be compared after later calls. A null result becomes an
// empty vector, which the tests can tell from a coded text because even empty text has coded
// bytes.
std::vector<uint8_t> Encipher(const std::string& aText) {
    int32_t length = 0;
    const uint8_t* out = Encrypt_Coding(reinterpret_cast<const uint8_t*>(aText.data()), int32_t(aText.size()), &length);
    return out ? std::vector<uint8_t>(out, out + length) : std::vector<uint8_t>();
}

class CipherTest : public testing::Test {
protected:
    // The key outlives the test that changed it, so it is put back to one fixed value for whatever
    // runs next.
    void TearDown() override { Encrypt_SetKey(0x51564B31); }
};

}  // namespace

TEST_F(CipherTest, ScriptTextDeciphersInPlaceOnlyWithItsKeyAndIntact) {
    Encrypt_SetKey(7);
    const std::string text = "module.exports = { answer: 42 }; // \xe4\xb8\xad\xe6\x96\x87";
    std::vector<uint8_t> coded = Encipher(text);
    ASSERT_GT(coded.size(), text.size());
    EXPECT_EQ(std::string(coded.begin(), coded.end()).find("answer"), std::string::npos);
    EXPECT_EQ(Encipher(text), coded) << "the same text enciphers to the same bytes";
    EXPECT_NE(Encipher(text + " "), coded);

    std::vector<uint8_t> inPlace = coded;
    const int32_t plain = Encrypt_DecodingNoCopy(inPlace.data(), int32_t(inPlace.size()));
    // The return value is the plain length, shorter than the buffer. Only that many bytes from the
    // front are text, and the rest must be ignored.
    ASSERT_EQ(plain, int32_t(text.size()));
    EXPECT_EQ(std::string(inPlace.begin(), inPlace.begin() + plain), text);

    struct Case {
        const char* what;
        uint32_t key;
        size_t flip;  // index of a flipped byte, or npos
        size_t cut;   // bytes cut from the end
    };
    const Case cases[] = {{"another key", 8, std::string::npos, 0},
                          {"a flipped byte of the cipher text", 7, 20, 0},
                          {"a flipped byte of the tag", 7, coded.size() - 1, 0},
                          {"a cut text", 7, std::string::npos, 5},
                          {"no header", 7, 0, 0}};
    for (const Case& c : cases) {
        // Set for each row, since the first one leaves key 8 behind. With that still in place the
        // later rows would fail because of the key and not because of their own damage.
        Encrypt_SetKey(c.key);
        // A fresh copy for each row, because deciphering works in place and the damage must not
        // add up.
        std::vector<uint8_t> bad = coded;
        if (c.flip != std::string::npos) bad[c.flip] ^= 0x01;
        bad.resize(bad.size() - c.cut);
        EXPECT_EQ(Encrypt_DecodingNoCopy(bad.data(), int32_t(bad.size())), 0) << c.what;
        int32_t length = -1;
        EXPECT_EQ(Encrypt_Decoding(bad.data(), int32_t(bad.size()), &length), nullptr) << c.what;
    }
}

TEST_F(CipherTest, EmptyTextRoundTrips) {
    std::vector<uint8_t> coded = Encipher("");
    ASSERT_FALSE(coded.empty());
    int32_t length = -1;
    // The pointer tells success from refusal here. The in-place call could not, as it returns 0
    // for refused input and an empty text has length 0 too.
    EXPECT_NE(Encrypt_Decoding(coded.data(), int32_t(coded.size()), &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(CipherTest, BundleRangesDecipherAloneFromAnyPosition) {
    const std::vector<uint8_t> plain = Pattern(5000);
    std::vector<uint8_t> whole = plain;
    BasicEncrypt(whole.data(), int32_t(whole.size()), 0);
    EXPECT_NE(whole, plain);
    // Starts and lengths inside, on and across the 16-byte blocks of the counter.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 1},    {1, 15},     {15, 2},  {16, 16},
                                                  {17, 100}, {4095, 905}, {4999, 1}};
    for (auto [start, length] : ranges) {
        std::vector<uint8_t> part(whole.begin() + start, whole.begin() + start + length);
        // The start is the range's position in the whole, which selects the matching part of the
        // key stream. Passing 0 would decipher only ranges that begin at 0.
        BasicDecrypt(part.data(), length, start);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin() + start)) << start << "+" << length;
    }
    Encrypt_SetKey(99);
    std::vector<uint8_t> other = plain;
    BasicEncrypt(other.data(), int32_t(other.size()), 0);
    EXPECT_NE(other, whole) << "the bundle cipher follows the key";
}
