#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Engine {

/// The platform's own HTTP client: one blocking exchange on the calling thread (a worker).
class QV_NO_SCRIPT HttpClient {
public:
    struct Response {
        int StatusCode = 0;
        std::string StatusDescription;
        std::vector<uint8_t> Body;
    };
    /// Sends `aMethod` to `aUrl`, waiting at most `aTimeoutSeconds` (0: 100 s, the client's
    /// default). Throws an Error when no answer came.
    static Response Send(const std::string& aMethod, const std::string& aUrl, int aTimeoutSeconds);

    static constexpr int DefaultTimeoutSeconds = 100;
};

}  // namespace Engine
