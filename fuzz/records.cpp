// Record decoding: a configuration row's payload read as a record of a type that the first byte
// picks among every record type, and a record that decodes encodes again.

#include <google/protobuf/message.h>

#include "FuzzSupport.h"
#include "base/Error.h"
#include "host/records/RecordCodec.h"

using namespace Quorvalin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    static const auto types = Records::RecordCodec::All();
    if (aSize < 1 || types.empty()) return 0;
    auto record = Records::RecordCodec::New(*types[aData[0] % types.size()]);
    try {
        Records::RecordCodec::Decode(Fuzz::Text(aData + 1, aSize - 1), *record);
    } catch (const Engine::Error&) {
        return 0;
    }
    try {
        Records::RecordCodec::Encode(*record);
    } catch (const Engine::Error&) {
        // A payload may leave a required member unset, which only the encoder refuses.
    }
    return 0;
}
