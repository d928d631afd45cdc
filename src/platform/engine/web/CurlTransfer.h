#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Engine {

/// One HTTP exchange over libcurl, run to its end on the calling thread. The engine's web request
/// and the platform's HTTP client are both made of it.
class QV_NO_SCRIPT CurlTransfer {
public:
    struct Request {
        std::string url;
        std::string method = "GET";
        std::vector<uint8_t> body;
        std::string contentType;  ///< empty: none is sent
        int timeoutSeconds = 0;   ///< 0: none
    };
    struct Response {
        int result = 0;          ///< libcurl's code; 0 when the server answered
        std::string resultText;  ///< libcurl's text for the code
        long status = 0;         ///< the HTTP status; 0 without an answer
        std::string statusText;  ///< the status line's reason phrase
        std::vector<uint8_t> body;
    };

    /// Runs `aRequest`. `aAbort`, when set meanwhile, ends the transfer early; `aProgress` (may be
    /// null) receives the share downloaded, 0 to 1, as it moves.
    static Response Run(const Request& aRequest, const std::atomic<bool>* aAbort, std::atomic<float>* aProgress);
    /// Ends every transfer under way now (the application's quit); later ones run as usual.
    static void AbortAll();
};

}  // namespace Engine
