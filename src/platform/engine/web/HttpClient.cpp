#include "platform/engine/web/HttpClient.h"

#include "base/Error.h"
#include "platform/engine/web/CurlTransfer.h"

namespace Engine {

HttpClient::Response HttpClient::Send(const std::string& aMethod, const std::string& aUrl, int aTimeoutSeconds) {
    CurlTransfer::Request request;
    request.url = aUrl;
    request.method = aMethod;
    request.timeoutSeconds = aTimeoutSeconds > 0 ? aTimeoutSeconds : DefaultTimeoutSeconds;
    CurlTransfer::Response answer = CurlTransfer::Run(request, nullptr, nullptr);
    if (answer.result != 0) throw Error(aMethod + " " + aUrl + ": " + answer.resultText);
    return {static_cast<int>(answer.status), answer.statusText, std::move(answer.body)};
}

}  // namespace Engine
