#include "host/core/Encrypt.h"

#include <string>

#include "base/Error.h"
#include "host/core/NativeLibrary.h"

namespace Quorvalin::Framework {
namespace {

uint8_t* Checked(std::vector<uint8_t>& aData, int aLength, int aOffset = 0) {
    if (aLength < 0 || aOffset < 0 || size_t(aLength) > aData.size()) {
        throw Engine::Error("length " + std::to_string(aLength) + " does not fit an array of " +
                            std::to_string(aData.size()) + " bytes");
    }
    return aData.empty() ? nullptr : aData.data();
}

}  // namespace

const uint32_t Encrypt::EncryptKey = QV_CIPHER_KEY;

void Encrypt::SetKey(uint32_t aKey) {
    static auto* const entry = NativeLibrary::Bind<void(uint32_t)>("Encrypt_SetKey");
    entry(aKey);
}

uint8_t* Encrypt::Coding(std::vector<uint8_t>& aData, int aLength, int& aResultLength) {
    static auto* const entry = NativeLibrary::Bind<uint8_t*(const uint8_t*, int32_t, int32_t*)>("Encrypt_Coding");
    return entry(Checked(aData, aLength), aLength, &aResultLength);
}

uint8_t* Encrypt::Decoding(std::vector<uint8_t>& aCodingData, int aLength, int& aResultLength) {
    static auto* const entry = NativeLibrary::Bind<uint8_t*(const uint8_t*, int32_t, int32_t*)>("Encrypt_Decoding");
    return entry(Checked(aCodingData, aLength), aLength, &aResultLength);
}

int Encrypt::DecodingNoCopy(std::vector<uint8_t>& aCodingData, int aLength) {
    static auto* const entry = NativeLibrary::Bind<int32_t(uint8_t*, int32_t)>("Encrypt_DecodingNoCopy");
    return entry(Checked(aCodingData, aLength), aLength);
}

void Encrypt::SafeClear() {
    static auto* const entry = NativeLibrary::Bind<void()>("Encrypt_SafeClear");
    entry();
}

void Encrypt::FreeMemory() {
    static auto* const entry = NativeLibrary::Bind<void()>("Encrypt_FreeMemory");
    entry();
}

void Encrypt::BasicEncrypt(std::vector<uint8_t>& aData, int aLength, int aOffset) {
    static auto* const entry = NativeLibrary::Bind<void(uint8_t*, int32_t, int32_t)>("BasicEncrypt");
    entry(Checked(aData, aLength, aOffset), aLength, aOffset);
}

void Encrypt::BasicDecrypt(std::vector<uint8_t>& aData, int aLength, int aOffset) {
    static auto* const entry = NativeLibrary::Bind<void(uint8_t*, int32_t, int32_t)>("BasicDecrypt");
    entry(Checked(aData, aLength, aOffset), aLength, aOffset);
}

}  // namespace Quorvalin::Framework
