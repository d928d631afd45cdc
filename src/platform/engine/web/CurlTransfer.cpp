#include "platform/engine/web/CurlTransfer.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace Engine {

namespace {

std::atomic<unsigned> gAbortGeneration{0};

struct Exchange {
    unsigned generation = 0;
    CurlTransfer::Response* response = nullptr;
    const std::atomic<bool>* abort = nullptr;
    std::atomic<float>* progress = nullptr;
};

size_t TakeBody(char* aData, size_t aSize, size_t aCount, void* aExchange) {
    auto& body = static_cast<Exchange*>(aExchange)->response->body;
    body.insert(body.end(), aData, aData + aSize * aCount);
    return aSize * aCount;
}

/// The reason phrase of each status line; the last one (after redirects and 100 Continue) stays.
size_t TakeHeader(char* aData, size_t aSize, size_t aCount, void* aExchange) {
    const std::string line(aData, aSize * aCount);
    if (line.starts_with("HTTP/")) {
        auto& text = static_cast<Exchange*>(aExchange)->response->statusText;
        const size_t code = line.find(' ');
        const size_t reason = code == std::string::npos ? std::string::npos : line.find(' ', code + 1);
        text = reason == std::string::npos ? std::string() : line.substr(reason + 1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    }
    return aSize * aCount;
}

int Progress(void* aExchange, curl_off_t aTotal, curl_off_t aNow, curl_off_t, curl_off_t) {
    auto* exchange = static_cast<Exchange*>(aExchange);
    if (exchange->progress && aTotal > 0)
        exchange->progress->store(static_cast<float>(static_cast<double>(aNow) / static_cast<double>(aTotal)));
    if (gAbortGeneration.load() != exchange->generation) return 1;
    return exchange->abort && exchange->abort->load() ? 1 : 0;
}

}  // namespace

CurlTransfer::Response CurlTransfer::Run(const Request& aRequest, const std::atomic<bool>* aAbort,
                                         std::atomic<float>* aProgress) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Response response;
    Exchange exchange{gAbortGeneration.load(), &response, aAbort, aProgress};
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.result = CURLE_FAILED_INIT;
        response.resultText = curl_easy_strerror(CURLE_FAILED_INIT);
        return response;
    }
    curl_slist* headers = nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, aRequest.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(std::max(0, aRequest.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, TakeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
    if (aRequest.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, aRequest.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aRequest.body.size()));
    } else if (aRequest.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, aRequest.method.c_str());
    }
    // A body with no type of its own goes out as bytes, not as a form.
    const std::string type = "Content-Type: " + (aRequest.contentType.empty() && aRequest.method == "POST"
                                                     ? std::string("application/octet-stream")
                                                     : aRequest.contentType);
    if (aRequest.method == "POST" || !aRequest.contentType.empty()) headers = curl_slist_append(headers, type.c_str());
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    response.result = code;
    response.resultText = curl_easy_strerror(code);
    if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (aProgress && code == CURLE_OK) aProgress->store(1);
    return response;
}

void CurlTransfer::AbortAll() { gAbortGeneration.fetch_add(1); }

}  // namespace Engine
