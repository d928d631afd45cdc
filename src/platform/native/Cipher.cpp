// Script and bundle ciphers over OpenSSL.
//
// Script text: AES-256-GCM, "QVC1" + nonce (12) + cipher text + tag (16). The nonce is the start of
// an HMAC-SHA-256 of the plain text, so the same text enciphers to the same bytes (packing is
// reproducible) while different texts never share a nonce.
// Bundles: AES-128-CTR whose counter block is the base block plus position / 16, so a range that starts
// anywhere deciphers on its own. The transform is its own inverse.

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

constexpr char kMagic[4] = {'Q', 'V', 'C', '1'};
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;
// 4 + 12 + 16 = 32 bytes, so a text of 100 bytes enciphers to 132.
constexpr size_t kOverhead = sizeof(kMagic) + kNonce + kTag;

struct Keys {
    uint8_t script[32];
    uint8_t bundle[16];
    uint8_t counter[16];
};

// Hashes a label followed by the key's four bytes, lowest first whatever the machine's byte order.
// The two labels give unrelated keys from one number; the bundle digest is split into 16 bytes of
// key and 16 bytes of base counter.
Keys Derive(uint32_t aKey) {
    const uint8_t key[4] = {uint8_t(aKey), uint8_t(aKey >> 8), uint8_t(aKey >> 16), uint8_t(aKey >> 24)};
    auto digest = [&](const char* aLabel, uint8_t* aOut) {
        std::string input(aLabel);
        input.append(reinterpret_cast<const char*>(key), sizeof(key));
        EVP_Digest(input.data(), input.size(), aOut, nullptr, EVP_sha256(), nullptr);
    };
    Keys keys;
    digest("quorvalin script text", keys.script);
    uint8_t bundle[32];
    digest("quorvalin bundle", bundle);
    std::memcpy(keys.bundle, bundle, 16);
    std::memcpy(keys.counter, bundle + 16, 16);
    return keys;
}

std::mutex gKeyLock;
Keys gKeys = Derive(QV_CIPHER_KEY);

// Returns a copy, so a call already running keeps one consistent set of keys while Encrypt_SetKey
// replaces them.
Keys CurrentKeys() {
    std::lock_guard lock(gKeyLock);
    return gKeys;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* aCtx) const { EVP_CIPHER_CTX_free(aCtx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

/// The calling thread's result of Encrypt_Coding and Encrypt_Decoding.
thread_local std::vector<uint8_t> tResult;

// One routine for both directions: aTag is written when enciphering and read when deciphering. GCM
// adds no padding, so aOut receives exactly aLength bytes.
bool Gcm(bool aEncrypt, const Keys& aKeys, const uint8_t* aNonce, const uint8_t* aIn, size_t aLength, uint8_t* aOut,
         uint8_t* aTag) {
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, aKeys.script, aNonce, aEncrypt ? 1 : 0) != 1) {
        return false;
    }
    int n = 0;
    if (aLength > 0 && EVP_CipherUpdate(ctx.get(), aOut, &n, aIn, static_cast<int>(aLength)) != 1) return false;
    // The expected tag has to be in place before the final call, which compares it and fails on a
    // mismatch.
    if (!aEncrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTag, aTag) != 1) return false;
    if (EVP_CipherFinal_ex(ctx.get(), aOut + n, &n) != 1) return false;
    if (aEncrypt && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTag, aTag) != 1) return false;
    return true;
}

/// Plain length of an enciphered text, deciphered to aOut (room for aLength bytes; may be aIn); -1 when it
/// is not a text of the current key.
int64_t Decipher(const uint8_t* aIn, size_t aLength, uint8_t* aOut) {
    // The length check comes first: it keeps memcmp inside the input and the subtraction below
    // from wrapping.
    if (aLength < kOverhead || std::memcmp(aIn, kMagic, sizeof(kMagic)) != 0) return -1;
    const Keys keys = CurrentKeys();
    uint8_t nonce[kNonce], tag[kTag];
    std::memcpy(nonce, aIn + sizeof(kMagic), kNonce);
    const size_t plain = aLength - kOverhead;
    std::memcpy(tag, aIn + aLength - kTag, kTag);
    // Deciphers into a separate buffer, so aOut stays untouched unless the tag matches. This
    // matters when aOut is aIn. The 16 spare bytes keep the buffer non-empty for an empty text.
    std::vector<uint8_t> out(plain + 16);
    if (!Gcm(false, keys, nonce, aIn + sizeof(kMagic) + kNonce, plain, out.data(), tag)) return -1;
    std::memcpy(aOut, out.data(), plain);
    return static_cast<int64_t>(plain);
}

}  // namespace

// Transforms aData in place; aPosition is where its first byte lies in the whole bundle. Reading a
// bundle in pieces gives the same bytes as reading it at once, provided each piece passes its true
// position.
void BundleCrypt(uint8_t* aData, size_t aLength, uint64_t aPosition) {
    if (!aData || aLength == 0) return;
    thread_local Ctx ctx(EVP_CIPHER_CTX_new());
    const Keys keys = CurrentKeys();
    uint8_t counter[16];
    std::memcpy(counter, keys.counter, 16);
    // counter += position / 16, as one 128-bit big-endian number
    uint64_t add = aPosition / 16;
    // Adds byte by byte from the last one, carrying upwards. At position 16, add is 1; if the last
    // counter byte is 0xff, the sum is 0x100, so that byte becomes 0 and 1 carries into the byte
    // before it.
    for (int i = 15; i >= 0 && add != 0; --i) {
        uint64_t sum = uint64_t(counter[i]) + (add & 0xff);
        counter[i] = uint8_t(sum);
        add = (add >> 8) + (sum >> 8);
    }
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, keys.bundle, counter, 1) != 1) return;
    int n = 0;
    // A start inside a block must first use up that block's earlier key stream. Position 35 gives
    // counter offset 2 and skip 3, so three bytes are spent on pad and the data starts with the
    // fourth.
    if (size_t skip = aPosition % 16) {
        uint8_t pad[16] = {};
        EVP_CipherUpdate(ctx.get(), pad, &n, pad, static_cast<int>(skip));
    }
    while (aLength > 0) {
        // OpenSSL takes the length as an int, hence the chunks. The context carries its counter on
        // from one chunk to the next.
        const int chunk = static_cast<int>(std::min<size_t>(aLength, 1 << 30));
        EVP_CipherUpdate(ctx.get(), aData, &n, aData, chunk);
        aData += chunk;
        aLength -= static_cast<size_t>(chunk);
    }
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

void Encrypt_SetKey(uint32_t aKey) {
    // Derived before taking the lock, so other threads wait only for the copy.
    Keys keys = Derive(aKey);
    std::lock_guard lock(gKeyLock);
    gKeys = keys;
}

// The returned pointer belongs to the calling thread's tResult: the caller must not free it, and
// it lasts until that thread's next Encrypt_Coding, Encrypt_Decoding or clearing call. On failure
// the result is null and the length 0.
uint8_t* Encrypt_Coding(const uint8_t* aData, int32_t aLength, int32_t* aResultLength) {
    if (aResultLength) *aResultLength = 0;
    // The upper bound leaves room for the 32 added bytes, so the result length still fits an
    // int32_t.
    if (aLength < 0 || (!aData && aLength > 0) || aLength > INT32_MAX - int32_t(kOverhead)) return nullptr;
    const Keys keys = CurrentKeys();
    uint8_t mac[32];
    unsigned macLength = 0;
    static const uint8_t kEmpty = 0;
    HMAC(EVP_sha256(), keys.script, sizeof(keys.script), aLength ? aData : &kEmpty, size_t(aLength), mac, &macLength);
    tResult.assign(size_t(aLength) + kOverhead, 0);
    uint8_t* out = tResult.data();
    std::memcpy(out, kMagic, sizeof(kMagic));
    // Only the first 12 of the 32 HMAC bytes are stored; Gcm below reads the same 12 from mac as
    // its nonce.
    std::memcpy(out + sizeof(kMagic), mac, kNonce);
    if (!Gcm(true, keys, mac, aData, size_t(aLength), out + sizeof(kMagic) + kNonce, out + tResult.size() - kTag)) {
        tResult.clear();
        return nullptr;
    }
    if (aResultLength) *aResultLength = static_cast<int32_t>(tResult.size());
    return out;
}

uint8_t* Encrypt_Decoding(const uint8_t* aData, int32_t aLength, int32_t* aResultLength) {
    if (aResultLength) *aResultLength = 0;
    if (!aData || aLength <= 0) return nullptr;
    // Sized for the whole input, which is more than the plain text needs, then cut to the plain
    // length once the tag has matched.
    tResult.assign(size_t(aLength), 0);
    const int64_t plain = Decipher(aData, size_t(aLength), tResult.data());
    if (plain < 0) {
        tResult.clear();
        return nullptr;
    }
    tResult.resize(size_t(plain));
    if (aResultLength) *aResultLength = static_cast<int32_t>(plain);
    return tResult.data();
}

// Deciphers over the input: the plain text starts at aData[0], and the bytes after the returned
// length keep their old content. An enciphered empty text also returns 0, but without the warning.
int32_t Encrypt_DecodingNoCopy(uint8_t* aData, int32_t aLength) {
    if (!aData || aLength <= 0) return 0;
    const int64_t plain = Decipher(aData, size_t(aLength), aData);
    if (plain < 0) {
        Log(kWarn, "Encrypt_DecodingNoCopy: " + std::to_string(aLength) +
                       " bytes are not a text enciphered with the current key");
        return 0;
    }
    return static_cast<int32_t>(plain);
}

void Encrypt_SafeClear() {
    // OPENSSL_cleanse is used because a plain memset just before the memory is freed may be
    // optimised away.
    OPENSSL_cleanse(tResult.data(), tResult.size());
    std::vector<uint8_t>().swap(tResult);
}

// Swapping with an empty vector gives the storage back, whereas clear() would keep the capacity.
// Only the calling thread's result is affected.
void Encrypt_FreeMemory() { std::vector<uint8_t>().swap(tResult); }

void BasicEncrypt(uint8_t* aData, int32_t aLength, int32_t aOffset) {
    if (aLength <= 0 || aOffset < 0) return;
    // aOffset is the position in the bundle, not an index into aData; the transform starts at
    // aData[0] whatever its value.
    BundleCrypt(aData, size_t(aLength), uint64_t(aOffset));
}

void BasicDecrypt(uint8_t* aData, int32_t aLength, int32_t aOffset) { BasicEncrypt(aData, aLength, aOffset); }
