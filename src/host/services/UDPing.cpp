/*
 * Runs a ping loop on a background thread and passes the results to a reporter shared by all
 * probers. Settings reach the loop through atomics and new hosts through a locked queue, which
 * Cycle drains before it pings. startPing and stopPing own the thread handle and the stop flag
 * under mThreadLock, and the condition variable cuts the pause between cycles short.
 */
#include "host/services/UDPing.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "host/services/DNSReportSender.h"
#include "host/services/JsonText.h"
#include "host/services/SdkLibrary.h"
#include "platform/engine/core/EngineLog.h"

std::atomic<int32_t> UDPing::sSamprate{10};

namespace {

std::mutex gSenderLock;
std::shared_ptr<DNSReportSender> gSender;  // the "udping" reporter, made by the first prober

void* Handle(int64_t aValue) { return reinterpret_cast<void*>(static_cast<intptr_t>(aValue)); }

}  // namespace

UDPing::UDPing() {
    mDl = static_cast<int64_t>(reinterpret_cast<intptr_t>(QV_SDK(make_simple_ping)()));
    std::lock_guard guard(gSenderLock);
    if (!gSender) gSender = std::make_shared<DNSReportSender>(DNSReportSender::ActionUDPing);
}

// The thread uses this object, and destroying a std::thread that is still joinable terminates the
// process, so it is joined first.
UDPing::~UDPing() { stopPing(); }

std::shared_ptr<DNSReportSender> UDPing::getSender() {
    std::lock_guard guard(gSenderLock);
    return gSender;
}

std::vector<std::string> UDPing::hosts() const {
    std::lock_guard guard(mHostsLock);
    return mHosts;
}

bool UDPing::setWebInfo(const std::string& info) {
    // The reporter reads the same text first, whether or not the parsing below succeeds.
    if (auto sender = getSender()) sender->paserWebInfo(info);
    try {
        const auto document = nlohmann::json::parse(info);
        mPort = detail::JsonInteger(document.at("port"));
        // Given in seconds and kept in milliseconds: 60 becomes 60000.
        mPeriod = detail::JsonInteger(document.at("period")) * 1000;
        mCount = detail::JsonInteger(document.at("count"));
        mInterval = detail::JsonInteger(document.at("interval"));
        sSamprate = detail::JsonInteger(document.at("samprate"));
        const auto& hosts = document.at("hosts");
        if (!hosts.is_array()) return false;
        for (const auto& host : hosts) addTarget(detail::JsonText(host));
        return true;
    } catch (const std::exception& error) {
        Engine::EngineLog::Error(std::string("---paserWebInfo---Exception =") + error.what());
        return false;
    }
}

void UDPing::addTarget(const std::string& host) {
    std::lock_guard guard(mQueueLock);
    queueHosts.push_back(host);
}

void UDPing::startPing() {
    std::thread ended;
    {
        std::lock_guard guard(mThreadLock);
        if (childThread.joinable() && mRunning.load()) return;
        // A thread that has left Run stays joinable, and assigning over it would terminate the
        // process. It is moved out here and joined below.
        ended = std::move(childThread);
        mStop = false;
        // Set before the thread exists, so a second startPing right after this one sees it as
        // running.
        mRunning = true;
        childThread = std::thread([this] { Run(); });
    }
    if (ended.joinable()) ended.join();
}

void UDPing::stopPing() {
    std::thread thread;
    {
        std::lock_guard guard(mThreadLock);
        if (!childThread.joinable()) return;
        Engine::EngineLog::Info("UDPING.stopping");
        // Changed under the lock the sleeping thread waits with, so the wake-up cannot fall
        // between its check of the flag and its sleep.
        mStop = true;
        thread = std::move(childThread);
    }
    mWake.notify_all();
    // Joined with the lock released, because the thread needs that lock to read mStop and leave.
    thread.join();
}

void UDPing::Dispose() {
    Engine::EngineLog::Info("---Destroy Dispose--- ");
    stopPing();
    mDl = 0;  // the SDK has no entry that releases a prober
}

void UDPing::Run() {
    // Clears the running flag on every way out of Run, exceptions included, which lets startPing
    // replace the thread.
    struct Leaving {
        std::atomic<bool>& running;
        ~Leaving() { running = false; }
    } leaving{mRunning};
    try {
        while (true) {
            {
                std::lock_guard guard(mThreadLock);
                if (mStop) return;
            }
            Cycle();
            std::unique_lock guard(mThreadLock);
            // The wait releases the lock while sleeping and returns the flag: true on a stop,
            // false when the period has passed.
            if (mWake.wait_for(guard, std::chrono::milliseconds(mPeriod.load()), [this] { return mStop; })) return;
        }
    } catch (...) {
        // Any failure ends the prober's thread quietly.
    }
}

void UDPing::Cycle() {
    const int64_t prober = mDl.load();
    {
        std::lock_guard guard(mQueueLock);
        for (const auto& host : queueHosts)
            if (QV_SDK(dl_add_target)(Handle(prober), host.c_str(), mPort.load()) == 1) {
                std::lock_guard hostsGuard(mHostsLock);
                mHosts.push_back(host);
            }
        // Hosts the library did not accept are dropped here as well and are not tried again.
        queueHosts.clear();
    }
    const int32_t limit = sSamprate.load();
    // The exception ends the thread through the handler in Run.
    if (limit <= 0) throw std::invalid_argument("samprate must be positive");
    thread_local std::mt19937 random{std::random_device{}()};
    // A limit of 10 draws from 1 to 9, so one cycle in nine pings. Limits 1 and 2 skip the draw;
    // for 1 the range would be empty.
    const int draw = limit <= 2 ? 1 : std::uniform_int_distribution<int>(1, limit - 1)(random);
    Engine::EngineLog::Info("udping number:" + std::to_string(draw));
    if (draw != 1) return;
    const int32_t count = mCount.load();
    const int32_t ret = QV_SDK(dl_ping)(Handle(prober), count, mInterval.load());
    {
        // The ping can take long, so a stop requested meanwhile ends the cycle before anything is
        // reported.
        std::lock_guard guard(mThreadLock);
        if (mStop) return;
    }
    auto sender = getSender();
    for (const auto& host : hosts()) {
        const std::string report = dl_get_reportF(prober, host);
        // Also catches the empty string that dl_get_reportF returns for a null result.
        if (report.size() < 5) {
            Engine::EngineLog::Info("udping丢弃空report");
            continue;
        }
        sender->addLine(report + "|_|count=" + std::to_string(count) + "|_|ret=" + std::to_string(ret));
    }
}

std::string UDPing::dl_get_reportF(int64_t aProber, const std::string& aHost) {
    char* text = QV_SDK(dl_get_report)(Handle(aProber), aHost.c_str());
    if (!text) return "";
    // Copied first, because the library's text is handed back to its own freeStr.
    std::string copy(text);
    QV_SDK(freeStr)(text);
    return copy;
}
