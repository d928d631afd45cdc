#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "host/core/JsIntegration.h"

class Downloader;

namespace Quorvalin::Game::SDK {

using Framework::JsIntegration::ActionStringInt;
using Framework::JsIntegration::ActionVoid;

/// Lets the scripts drive a Downloader with script functions as callbacks. Main thread only.
///
/// Each request gets a handle of its own; its callback runs once. Dispose forgets every pending
/// callback and numbers afresh, and a request made before it never reaches a callback made after.
class DownloaderWrap {
public:
    /// The scripts' fatal-error handler.
    static ActionVoid DownloaderFatalCallback;

    /// Keeps `aCallback` as the fatal handler and makes `aDownloader` report fatal errors to it.
    static void SetDownloadrFatalCallback(Downloader& aDownloader, const ActionVoid& aCallback);
    /// A request whose `aCallback(uri, code)` runs once; the result of exec_request.
    static int32_t DownloaderRequest(Downloader& aDownloader, const std::string& aUrl, const std::string& aTmpPath,
                                     const std::string& aLocalPath, const ActionStringInt& aCallback,
                                     const std::string& aCheckSum, uint32_t aPrio, uint32_t aRetryCount);
    /// Forgets the fatal handler and every pending callback; disposes no downloader.
    static void Dispose();

private:
    static std::map<int32_t, ActionStringInt> DownloaderHandleDict;
    static int32_t DownloaderHandleIndex;
    static uint32_t mGeneration;  // raised by Dispose, so that older handles find nothing
};

}  // namespace Quorvalin::Game::SDK
