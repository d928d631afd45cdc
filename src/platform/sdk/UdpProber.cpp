#include "platform/sdk/UdpProber.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

namespace DesktopSdk {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> gAborted{false};

constexpr uint8_t kMagic[4] = {'Q', 'V', 'P', 'R'};
constexpr size_t kProbeSize = 24;  // magic, cycle, sequence, padding

void Put32(uint8_t* aOut, uint32_t aValue) {
    for (int i = 0; i < 4; ++i) aOut[i] = static_cast<uint8_t>(aValue >> (24 - 8 * i));
}
uint32_t Get32(const uint8_t* aIn) {
    return uint32_t(aIn[0]) << 24 | uint32_t(aIn[1]) << 16 | uint32_t(aIn[2]) << 8 | uint32_t(aIn[3]);
}

std::string Milliseconds(double aValue) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", aValue);
    return text;
}

struct Probe {
    int socket = -1;
    std::vector<Clock::time_point> sent;
    std::vector<double> rtt;  // milliseconds; negative: no echo yet
    ~Probe() {
        if (socket >= 0) ::close(socket);
    }
};

}  // namespace

void UdpProber::AbortAll() { gAborted = true; }
void UdpProber::AllowAll() { gAborted = false; }

bool UdpProber::AddTarget(const std::string& aHost, int32_t aPort) {
    if (aHost.empty() || aPort <= 0 || aPort > 65535) return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (getaddrinfo(aHost.c_str(), std::to_string(aPort).c_str(), &hints, &found) != 0 || !found) return false;
    Target target;
    target.host = aHost;
    target.port = aPort;
    target.family = found->ai_family;
    const auto* bytes = reinterpret_cast<const uint8_t*>(found->ai_addr);
    target.address.assign(bytes, bytes + found->ai_addrlen);
    freeaddrinfo(found);
    std::lock_guard guard(mLock);
    mTargets.push_back(std::move(target));
    return true;
}

int UdpProber::Ping(int32_t aCount, int32_t aInterval) {
    std::lock_guard cycle(mCycle);
    std::vector<Target> targets;
    {
        std::lock_guard guard(mLock);
        targets = mTargets;
    }
    if (targets.empty() || gAborted) return -1;
    const int count = std::clamp(aCount, 0, 1000);
    const auto interval = std::chrono::milliseconds(std::clamp(aInterval, 0, 60000));
    const auto linger = std::clamp(interval, std::chrono::milliseconds(200), std::chrono::milliseconds(1000));
    const uint32_t cycleId = std::random_device{}();

    std::vector<Probe> probes(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        auto& probe = probes[i];
        probe.socket = ::socket(targets[i].family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (probe.socket < 0) return -1;
        if (::connect(probe.socket, reinterpret_cast<const sockaddr*>(targets[i].address.data()),
                      static_cast<socklen_t>(targets[i].address.size())) != 0) {
            ::close(probe.socket);
            probe.socket = -1;  // unreachable at once: every probe of it is lost
        }
        probe.sent.resize(count);
        probe.rtt.assign(count, -1);
    }

    const auto start = Clock::now();
    int sent = 0;
    int received = 0;
    const int expected = count * static_cast<int>(targets.size());
    auto deadline = start + interval * std::max(count - 1, 0) + linger;
    while (true) {
        if (gAborted) return -1;
        const auto now = Clock::now();
        while (sent < count && now >= start + interval * sent) {
            uint8_t packet[kProbeSize] = {};
            std::memcpy(packet, kMagic, 4);
            Put32(packet + 4, cycleId);
            Put32(packet + 8, static_cast<uint32_t>(sent));
            for (auto& probe : probes) {
                probe.sent[sent] = Clock::now();
                if (probe.socket >= 0) ::send(probe.socket, packet, sizeof packet, MSG_NOSIGNAL);
            }
            ++sent;
        }
        if ((sent == count && received == expected) || now >= deadline) break;
        auto wake = deadline;
        if (sent < count) wake = std::min(wake, start + interval * sent);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
        std::vector<pollfd> fds;
        fds.reserve(probes.size());
        for (auto& probe : probes) fds.push_back({probe.socket, POLLIN, 0});
        ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<int64_t>(wait, 0, 20)));
        for (size_t i = 0; i < probes.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            uint8_t packet[64];
            ssize_t size;
            while ((size = ::recv(probes[i].socket, packet, sizeof packet, 0)) >= 0) {
                if (size != static_cast<ssize_t>(kProbeSize) || std::memcmp(packet, kMagic, 4) != 0 ||
                    Get32(packet + 4) != cycleId)
                    continue;
                const uint32_t sequence = Get32(packet + 8);
                if (sequence >= static_cast<uint32_t>(sent) || probes[i].rtt[sequence] >= 0) continue;
                probes[i].rtt[sequence] =
                    std::chrono::duration<double, std::milli>(Clock::now() - probes[i].sent[sequence]).count();
                ++received;
            }
        }
    }

    std::lock_guard guard(mLock);
    for (size_t i = 0; i < probes.size() && i < mTargets.size(); ++i) {
        int echoes = 0;
        double low = -1, high = -1, sum = 0;
        for (double rtt : probes[i].rtt) {
            if (rtt < 0) continue;
            ++echoes;
            sum += rtt;
            low = low < 0 ? rtt : std::min(low, rtt);
            high = std::max(high, rtt);
        }
        const int loss = count ? (count - echoes) * 100 / count : 0;
        mTargets[i].report = "|_|host=" + targets[i].host + "|_|port=" + std::to_string(targets[i].port) +
                             "|_|sent=" + std::to_string(count) + "|_|received=" + std::to_string(echoes) +
                             "|_|loss=" + std::to_string(loss) + "|_|rtt_min=" + Milliseconds(low) +
                             "|_|rtt_avg=" + Milliseconds(echoes ? sum / echoes : -1) +
                             "|_|rtt_max=" + Milliseconds(high);
    }
    return received;
}

std::optional<std::string> UdpProber::Report(const std::string& aHost) const {
    std::lock_guard guard(mLock);
    for (const auto& target : mTargets)
        if (target.host == aHost) return target.report;
    return std::nullopt;
}

}  // namespace DesktopSdk
