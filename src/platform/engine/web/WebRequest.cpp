/*
 * Runs an HTTP transfer on a pool worker and hands its outcome back to the main thread.
 * SendWebRequest queues the job, the job posts the response, and Finish stores it before
 * completing the operation, so callbacks find the result ready. Between the threads, the abort
 * flag and the progress value are atomics, while the other results are written only in Finish.
 */
#include "platform/engine/web/WebRequest.h"

#include <curl/curl.h>

#include "base/Dispatch.h"
#include "platform/engine/web/WebRequestAsyncOperation.h"

namespace Engine {

WebRequest::WebRequest(const std::string& aUrl, const std::string& aMethod) {
    mRequest.url = aUrl;
    mRequest.method = aMethod;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& aUrl) {
    return std::make_shared<WebRequest>(aUrl, "GET");
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (mOperation) return mOperation;
    // The finished operation is held only weakly, because it owns this request and a strong
    // pointer back would keep both alive forever. If the caller has dropped it, the next branch
    // builds a new one that is already done.
    if (auto finished = mFinished.lock()) return finished;
    if (mDone)
        return std::make_shared<WebRequestAsyncOperation>(std::static_pointer_cast<WebRequest>(shared_from_this()));
    auto self = std::static_pointer_cast<WebRequest>(shared_from_this());
    mOperation = std::make_shared<WebRequestAsyncOperation>(self);
    // The job copies the settings, so later setter calls don't reach a running transfer. Holding
    // self keeps mProgress valid for the worker.
    const bool queued = ThreadPool::Shared().Submit([self, request = mRequest, abort = mAbort] {
        CurlTransfer::Response response = CurlTransfer::Run(request, abort.get(), &self->mProgress);
        MainThread::Post([self, response = std::move(response)]() mutable { self->Finish(std::move(response)); });
    });
    if (!queued) {
        CurlTransfer::Response refused;
        refused.result = CURLE_ABORTED_BY_CALLBACK;
        MainThread::Post([self, refused] { self->Finish(refused); });
    }
    return mOperation;
}

void WebRequest::Abort() { mAbort->store(true); }

std::string WebRequest::ErrorText(const CurlTransfer::Response& aResponse) {
    switch (aResponse.result) {
        case CURLE_OK:
            if (aResponse.status < 400) return {};
            return "HTTP/1.1 " + std::to_string(aResponse.status) +
                   (aResponse.statusText.empty() ? std::string() : " " + aResponse.statusText);
        case CURLE_COULDNT_RESOLVE_HOST:
            return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_ABORTED_BY_CALLBACK:
            return "Request aborted";
        default:
            return aResponse.resultText;
    }
}

void WebRequest::Finish(CurlTransfer::Response aResponse) {
    mError = ErrorText(aResponse);
    mResponse = std::move(aResponse);
    mDone = true;
    // Emptying mOperation breaks the ownership cycle, while the local pointer keeps the operation
    // alive through its callbacks.
    auto operation = std::move(mOperation);
    mOperation = nullptr;
    mFinished = operation;
    if (operation) operation->Complete();
}

bool WebRequestAsyncOperation::isDone() const { return mRequest->isDone(); }

float WebRequestAsyncOperation::progress() const { return mRequest->isDone() ? 1.0f : mRequest->downloadProgress(); }

void WebRequestAsyncOperation::OnCompleted(Delegate<void()> aAction) {
    if (mRequest->isDone()) {
        if (aAction) aAction();
        return;
    }
    mCompleted += aAction;
}

void WebRequestAsyncOperation::Complete() {
    // Moved out first, so the stored actions run once; actions added from now on run at once,
    // since the request is done.
    auto completed = std::move(mCompleted);
    mCompleted = nullptr;
    if (completed) completed();
}

}  // namespace Engine
