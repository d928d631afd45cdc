#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

class DNSReportSender;

/// Measures the reachability of hosts with the platform SDK's UDP prober, on a thread of its own,
/// and reports one line per host to the "udping" telemetry reporter.
///
/// Each cycle adds the hosts queued since the last one as targets, draws whether it is sampled
/// (one cycle in samprate − 1; every one at 1 or 2) and, if so, pings every target `count` times
/// and reports "<the prober's report>|_|count=<count>|_|ret=<result>" per host; then it waits
/// `period` milliseconds. Settings are written on the main thread and read by each cycle.
class UDPing : public Engine::Object {
public:
    UDPing();
    ~UDPing() override;

    QV_PROPERTY int32_t count() const { return mCount; }
    /// Handed to the prober as is: milliseconds between pings.
    QV_PROPERTY int32_t interval() const { return mInterval; }
    /// Milliseconds between cycles.
    QV_PROPERTY int32_t period() const { return mPeriod; }
    QV_PROPERTY int32_t port() const { return mPort; }
    QV_PROPERTY static int32_t samprate() { return sSamprate; }
    /// The native prober; 0 after Dispose.
    QV_PROPERTY int64_t dl() const { return mDl.load(); }
    /// Hosts accepted as targets, in order. The prober's thread adds to it.
    QV_PROPERTY std::vector<std::string> hosts() const;

    /// Configures the reporter and the prober from the switch member "ping_sw"; false when "hosts"
    /// is no array or a member is missing or no integer (members read before it keep their values).
    bool setWebInfo(const std::string& info);
    /// Queues `host` for the next cycle.
    void addTarget(const std::string& host);
    /// Starts the prober's thread unless one runs; one that has ended by itself (a failed cycle)
    /// is replaced.
    void startPing();
    /// Stops the prober's thread and waits for it: at once when it sleeps, right after the native
    /// call when it pings.
    void stopPing();
    /// Stops the thread and forgets the native prober.
    virtual void Dispose();
    /// The "udping" reporter.
    std::shared_ptr<DNSReportSender> getSender();

private:
    void Run();
    void Cycle();
    static std::string dl_get_reportF(int64_t aProber, const std::string& aHost);

    std::atomic<int32_t> mCount{10};
    std::atomic<int32_t> mInterval{999};
    std::atomic<int32_t> mPeriod{60000};
    std::atomic<int64_t> mDl{0};
    std::atomic<int32_t> mPort{8080};
    static std::atomic<int32_t> sSamprate;

    mutable std::mutex mHostsLock;
    std::vector<std::string> mHosts;
    std::mutex mQueueLock;
    std::vector<std::string> queueHosts;

    std::mutex mThreadLock;  // the thread and its stop flag
    std::condition_variable mWake;
    bool mStop = false;
    std::atomic<bool> mRunning{false};  // the thread has not left Run
    std::thread childThread;
};
