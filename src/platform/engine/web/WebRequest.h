#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"
#include "platform/engine/web/CurlTransfer.h"

namespace Engine {

class WebRequestAsyncOperation;

/// One HTTP request of the engine: set it up, send it once, read its outcome when it is done.
///
/// The transfer runs on a pool worker; the outcome is filled in and the operation completes on the
/// main thread. Set-up and reading belong to the main thread.
class WebRequest : public Object {
public:
    /// A request of `aMethod` ("GET", "POST", ...) for `aUrl` (http or https).
    WebRequest(const std::string& aUrl, const std::string& aMethod);

    static std::shared_ptr<WebRequest> Get(const std::string& aUrl);

    /// Whole seconds the transfer may take; 0 (default): no limit.
    QV_PROPERTY int timeout() const { return mRequest.timeoutSeconds; }
    QV_PROPERTY void timeout(int aSeconds) { mRequest.timeoutSeconds = aSeconds; }
    QV_PROPERTY std::string url() const { return mRequest.url; }
    QV_PROPERTY std::string method() const { return mRequest.method; }
    /// Bytes sent as the body; their type is application/octet-stream unless SetContentType says.
    QV_NO_SCRIPT void SetUploadData(std::vector<uint8_t> aBytes) { mRequest.body = std::move(aBytes); }
    QV_NO_SCRIPT void SetContentType(const std::string& aType) { mRequest.contentType = aType; }

    /// Starts the transfer; a second call returns the same operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    /// Ends the transfer early; it fails with "Request aborted".
    void Abort();

    QV_PROPERTY bool isDone() const { return mDone; }
    /// Empty while running and on success; otherwise the reason: "Cannot resolve destination
    /// host", "Cannot connect to destination host", "Request timeout", "Request aborted", or the
    /// status line ("HTTP/1.1 404 Not Found") for an error status.
    QV_PROPERTY std::string error() const { return mError; }
    /// The HTTP status; 0 without an answer.
    QV_PROPERTY int responseCode() const { return static_cast<int>(mResponse.status); }
    /// The body received.
    QV_NO_SCRIPT const std::vector<uint8_t>& DownloadedBytes() const { return mResponse.body; }
    /// Share of the body received, 0 to 1.
    QV_PROPERTY float downloadProgress() const { return mProgress.load(); }

    /// The error text the engine gives for a transfer's outcome; empty on success.
    QV_NO_SCRIPT static std::string ErrorText(const CurlTransfer::Response& aResponse);

private:
    void Finish(CurlTransfer::Response aResponse);

    CurlTransfer::Request mRequest;
    CurlTransfer::Response mResponse;
    std::shared_ptr<WebRequestAsyncOperation> mOperation;  // held while the transfer runs
    std::weak_ptr<WebRequestAsyncOperation> mFinished;     // once done: the operation holds the request
    std::shared_ptr<std::atomic<bool>> mAbort = std::make_shared<std::atomic<bool>>(false);
    std::atomic<float> mProgress{0};
    bool mDone = false;
    std::string mError;
};

}  // namespace Engine
