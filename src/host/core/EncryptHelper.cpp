#include "host/core/EncryptHelper.h"

#include <algorithm>

#include "host/core/Encrypt.h"

namespace Quorvalin::Framework {

std::vector<uint8_t> EncryptHelper::EncryptCodeStr(std::vector<uint8_t>& aCodeStr) {
    int length = 0;
    const uint8_t* out = Encrypt::Coding(aCodeStr, static_cast<int>(aCodeStr.size()), length);
    if (!out || length <= 0) return {};
    return std::vector<uint8_t>(out, out + length);
}

std::vector<uint8_t> EncryptHelper::DecryptCodeStr(std::vector<uint8_t>& aEncodedCodeStr) {
    const int plain = Encrypt::DecodingNoCopy(aEncodedCodeStr, static_cast<int>(aEncodedCodeStr.size()));
    return std::vector<uint8_t>(aEncodedCodeStr.begin(), aEncodedCodeStr.begin() + plain);
}

void EncryptHelper::DecryptCodeStrNoCopy(std::vector<uint8_t>& aEncodedCodeStr) {
    const int plain = Encrypt::DecodingNoCopy(aEncodedCodeStr, static_cast<int>(aEncodedCodeStr.size()));
    std::fill(aEncodedCodeStr.begin() + plain, aEncodedCodeStr.end(), uint8_t('\n'));
}

void EncryptHelper::EncryptBundleNoCopy(std::vector<uint8_t>& aData) {
    Encrypt::BasicEncrypt(aData, static_cast<int>(aData.size()), 0);
}

void EncryptHelper::DecryptBundleNoCopy(std::vector<uint8_t>& aData) {
    Encrypt::BasicDecrypt(aData, static_cast<int>(aData.size()), 0);
}

}  // namespace Quorvalin::Framework
