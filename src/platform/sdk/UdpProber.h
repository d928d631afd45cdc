#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace DesktopSdk {

/// Measures loss and round trip to UDP echo servers: each probe is a small datagram with a
/// sequence number that the target sends back unchanged.
///
/// A cycle (Ping) sends `count` probes to every target, one every `interval` milliseconds, and then
/// waits for late echoes for at most one more interval (at least 200 ms, at most 1 s). Echoes that do
/// not match a probe of this cycle, and repeated ones, are ignored. Any thread; one cycle at a time.
class UdpProber {
public:
    /// Adds a target; false when the host does not resolve or the port is out of range.
    bool AddTarget(const std::string& aHost, int32_t aPort);
    /// Runs one cycle. The number of echoes received over all targets, or -1 when there is no
    /// target, no socket can be made, or the cycle was cut short by AbortAll.
    int Ping(int32_t aCount, int32_t aInterval);
    /// The report of `aHost` from the last cycle:
    /// |_|host=…|_|port=…|_|sent=…|_|received=…|_|loss=…(percent)|_|rtt_min=…|_|rtt_avg=…|_|rtt_max=…
    /// (milliseconds, -1 without echo). None before the first cycle or for an unknown host.
    std::optional<std::string> Report(const std::string& aHost) const;

    /// Cuts every cycle under way short, and refuses new ones until AllowAll. Any thread.
    static void AbortAll();
    static void AllowAll();

private:
    struct Target {
        std::string host;
        int32_t port = 0;
        std::vector<uint8_t> address;  // sockaddr of the resolved host
        int family = 0;
        std::optional<std::string> report;
    };

    mutable std::mutex mLock;
    std::vector<Target> mTargets;
    std::mutex mCycle;  // one cycle at a time
};

}  // namespace DesktopSdk
