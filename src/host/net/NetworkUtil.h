#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/core/JsIntegration.h"
#include "host/core/log/Log.h"
#include "platform/engine/web/WebRequestAsyncOperation.h"

namespace Quorvalin::Framework::Net {

/// One-shot web requests for the scripts. Both start on the main thread and call back there, with
/// the body and an empty error on success or an empty body and the error text on failure. A null
/// callback is allowed: the request then runs unreported. Time-outs are `aTimeOutMs` / 1000 whole
/// seconds; below 1000 ms there is none.
class NetworkUtil {
public:
    /// A GET. When the engine cannot resolve the host, the GET is tried once more with the
    /// platform's HTTP client, on a worker. Returns the request's operation, to watch its progress.
    static std::shared_ptr<Engine::WebRequestAsyncOperation> HttpGet(
        const std::string& aUrl, const JsIntegration::ActionDownloadHandlerWithError& aCallback, int aTimeOutMs);
    /// A POST of `aData` as the raw body, of type `aContentType` (empty: the engine's default,
    /// application/octet-stream), waited for frame by frame on MainLoop's component.
    static void HttpPost(const std::string& aUrl, const std::string& aContentType, const Engine::ScriptBuffer& aData,
                         const JsIntegration::ActionDownloadHandlerWithError& aCallback, int aTimeOutMs);

    /// The log's POST (Log::SetHttpPost): an engine web request; `aDone` (may be null) gets the
    /// status and, only when no answer came, the error text, on the main thread.
    QV_NO_SCRIPT static void PostForLog(const std::string& aUrl, const std::string& aContentType,
                                        const std::vector<uint8_t>& aBody, const Log::HttpDone& aDone);

    /// The engine's error text for a host name that did not resolve.
    QV_NO_SCRIPT static constexpr const char* UnresolvedHost = "Cannot resolve destination host";
};

}  // namespace Quorvalin::Framework::Net
