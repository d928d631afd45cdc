#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "host/core/log/Log.h"
#include "host/core/log/LogFileWriter.h"
#include "host/core/log/SDKLogInfo.h"
#include "platform/engine/core/LogType.h"

namespace Quorvalin::Framework {

/// What Log keeps for the process: the text lock and line builder, the file writer, and the error
/// reports on their way to the main thread. Made on Log's first use and never freed, so that
/// threads may still log while the process exits.
class QV_NO_SCRIPT LogState {
public:
    static LogState& Get();

    /// Subscribes the engine console capture, unless it is subscribed.
    void HookConsole();
    /// Subscribes the writer's stop to MainLoop.OnAppExit (on the main thread, now or soon).
    static void HookExit();
    /// Rate-limited queueing of one report; any thread.
    static void Report(const std::string& aEnv, const std::string& aName, const std::string& aMsg);

    /// Re-entrant: a console write under it comes back through the capture on the same thread.
    std::recursive_mutex textLock;
    std::string builder;  // text lock
    LogFileWriter writer;
    Engine::Delegate<void(std::string, std::string, Engine::LogType)> capture;

    /// A report waiting for the main thread: a node of a lock-free stack, newest on top.
    struct Node {
        SDKLogInfo info;
        Node* next = nullptr;
    };
    std::atomic<Node*> mUploadLogCache{nullptr};
    /// Takes the newest report; the main thread only (the one popper).
    Node* PopReport();
    void PushReport(Node* aNode);

    std::mutex reportLock;  // taken after the text lock, never before it
    std::unordered_map<std::string, int64_t> mUploadTimeCache;

    std::mutex sinkLock;
    Engine::Delegate<void(const std::string&)> reportSink;
    Engine::Delegate<std::string()> scriptVersion;
    Log::HttpPost httpPost;

    std::string deviceInfoStr;  // main thread, made once
    std::vector<uint8_t> deviceInfoBytes;

private:
    LogState();
};

}  // namespace Quorvalin::Framework
