/*
 * Runs HTTP requests and turns their outcome into one callback shape: a body with no error, or an
 * error with no body. A GET reports from the operation's completion event and falls back to a
 * second HTTP client when the host could not be resolved. A script POST is instead awaited by a
 * routine on the main loop, and a log POST reports a status number and error text.
 */
#include "host/net/NetworkUtil.h"

#include <exception>

#include "base/Error.h"
#include "base/Task.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/log/Log.h"
#include "platform/engine/routine/Routine.h"
#include "platform/engine/web/HttpClient.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/web/WebRequestAsyncOperation.h"

namespace Quorvalin::Framework::Net {

namespace {

using Callback = JsIntegration::ActionDownloadHandlerWithError;

// Division truncates and negatives are clamped: 1500 gives 1, 999 gives 0, -5 gives 0.
int WholeSeconds(int aTimeOutMs) { return std::max(0, aTimeOutMs / 1000); }

std::string StackOf(const std::exception& aError) {
    if (const auto* error = dynamic_cast<const Engine::Error*>(&aError)) {
        if (!error->StackTrace().empty()) return std::string(aError.what()) + "\n" + error->StackTrace();
    }
    return aError.what();
}

/// What a GET's completion hands on. It keeps the callback until the completion has been handled;
/// an error raised meanwhile, the callback's own included, reaches the callback once more.
struct GetCompletion {
    std::string url;
    int timeoutSeconds = 0;
    // Copies of this struct share one callback slot, so clearing it in any copy releases the
    // callback for them all.
    std::shared_ptr<Callback> callback;

    // Runs `aStep` with the callback and turns an exception from either into a logged warning and
    // an error call. A callback that throws while handling a body is therefore called a second
    // time, with the exception's text. The slot is emptied afterwards, so Report must run only
    // once per GET.
    void Report(const std::function<void(const Callback&)>& aStep) const {
        try {
            aStep(*callback);
        } catch (const std::exception& e) {
            Log::Warn("get url:" + url + " exception:" + StackOf(e));
            if (*callback) (*callback)(std::nullopt, std::string(e.what()));
        }
        *callback = nullptr;
    }

    void Done(const Engine::WebRequest& aRequest) const {
        // Leaves before Report, which would empty the slot the retry still needs.
        if (aRequest.error() == NetworkUtil::UnresolvedHost) return Retry();
        Report([&](const Callback& aCallback) {
            if (!aCallback) return;
            if (aRequest.error().empty()) {
                aCallback(Engine::ScriptBuffer(aRequest.DownloadedBytes()), std::nullopt);
            } else {
                aCallback(std::nullopt, aRequest.error());
            }
        });
    }

    void Retry() const {
        // The task outlives this call, so its lambdas carry a copy instead of `this`. The retry
        // gets the full timeout again.
        const GetCompletion self = *this;
        Engine::Task<Engine::HttpClient::Response>::Run([self] {
            return Engine::HttpClient::Send("GET", self.url, self.timeoutSeconds);
        }).Then([self](const Engine::Task<Engine::HttpClient::Response>& aTask) {
            self.Report([&](const Callback& aCallback) {
                // Rethrowing inside the step lets Report's catch log the failure and pass it on.
                // It comes before the null check, so a failure is logged even without a callback.
                if (aTask.IsFaulted()) std::rethrow_exception(aTask.Exception());
                const auto& answer = aTask.Result();
                if (!aCallback) return;
                // Only 200 counts as success here: a 204 reaches the callback as an error carrying
                // its status description.
                if (answer.StatusCode != 200) {
                    aCallback(std::nullopt, answer.StatusDescription);
                } else {
                    aCallback(Engine::ScriptBuffer(answer.Body), std::nullopt);
                }
            });
        });
    }
};

// Both parameters are taken by value because the coroutine frame must own them across the wait;
// references could dangle once HttpPost returns.
Engine::Routine PostRoutine(std::shared_ptr<Engine::WebRequest> aRequest, Callback aCallback) {
    const auto operation = aRequest->SendWebRequest();
    // The frame keeps the operation; the wait only looks at it.
    co_await Engine::Routine::Until([done = operation.get()] { return done->isDone(); });
    if (!aCallback) co_return;
    if (!aRequest->error().empty()) {
        aCallback(std::nullopt, aRequest->error());
    } else {
        aCallback(Engine::ScriptBuffer(aRequest->DownloadedBytes()), std::nullopt);
    }
}

}  // namespace

std::shared_ptr<Engine::WebRequestAsyncOperation> NetworkUtil::HttpGet(const std::string& aUrl,
                                                                       const Callback& aCallback, int aTimeOutMs) {
    auto request = Engine::WebRequest::Get(aUrl);
    request->timeout(WholeSeconds(aTimeOutMs));
    auto operation = request->SendWebRequest();
    GetCompletion completion{aUrl, WholeSeconds(aTimeOutMs), std::make_shared<Callback>(aCallback)};
    // The completion handler doesn't keep the request alive; if it is gone by then, the callback
    // isn't called.
    std::weak_ptr<Engine::WebRequest> weak = request;
    operation->OnCompleted([completion, weak] {
        if (auto done = weak.lock()) completion.Done(*done);
    });
    return operation;
}

void NetworkUtil::HttpPost(const std::string& aUrl, const std::string& aContentType, const Engine::ScriptBuffer& aData,
                           const Callback& aCallback, int aTimeOutMs) {
    auto request = std::make_shared<Engine::WebRequest>(aUrl, "POST");
    request->SetUploadData(aData.Bytes());
    if (!aContentType.empty()) request->SetContentType(aContentType);
    request->timeout(WholeSeconds(aTimeOutMs));
    MainLoop::Instance().StartRoutine(PostRoutine(std::move(request), aCallback));
}

void NetworkUtil::PostForLog(const std::string& aUrl, const std::string& aContentType,
                             const std::vector<uint8_t>& aBody, const Log::HttpDone& aDone) {
    auto request = std::make_shared<Engine::WebRequest>(aUrl, "POST");
    request->SetUploadData(aBody);
    request->SetContentType(aContentType);
    auto operation = request->SendWebRequest();
    if (!aDone) return;
    // Capturing the request keeps it alive until its response code and error are read.
    operation->OnCompleted([request, aDone] {
        const int status = request->responseCode();
        // Error text goes along only when there is no status: a 404 gives (404, ""), while status
        // 0 gives the request's error.
        aDone(status, status == 0 ? request->error() : std::string());
    });
}

}  // namespace Quorvalin::Framework::Net
