#pragma once

#include <memory>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"

namespace Engine {

class WebRequest;

/// A web request under way, as its sender watches it.
class WebRequestAsyncOperation : public Object {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> aRequest) : mRequest(std::move(aRequest)) {}

    QV_PROPERTY bool isDone() const;
    /// Share done, 0 to 1.
    QV_PROPERTY float progress() const;
    QV_PROPERTY std::shared_ptr<WebRequest> webRequest() const { return mRequest; }
    /// Runs once on the main thread when the request is done (at once when it already is).
    QV_NO_SCRIPT void OnCompleted(Delegate<void()> aAction);

private:
    friend class WebRequest;
    void Complete();

    std::shared_ptr<WebRequest> mRequest;
    Delegate<void()> mCompleted;
};

}  // namespace Engine
