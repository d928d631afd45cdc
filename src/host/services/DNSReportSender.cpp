#include "host/services/DNSReportSender.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "host/services/JsonText.h"
#include "host/services/Platform.h"
#include "platform/engine/core/EngineLog.h"

#ifndef QV_TELEMETRY_URL
#define QV_TELEMETRY_URL ""
#endif

const std::string DNSReportSender::SEPARATOR = "|_|";
const std::string DNSReportSender::ROWSEPARATOR = ",,,,";
const std::string DNSReportSender::ActionTiming = "timing";
const std::string DNSReportSender::ActionUDPing = "udping";
const std::string DNSReportSender::ActionDoh = "doh";
const std::string DNSReportSender::ActionScene = "staytime";

namespace {

using detail::JsonInteger;
using detail::JsonText;

/// Posts forms one after another on a thread of its own. HTTP time-outs are whole seconds; a post
/// under way is cut short when the poster stops, at the end of the process.
class FormPoster {
public:
    static FormPoster& Get() {
        static FormPoster poster;
        return poster;
    }
    ~FormPoster() {
        {
            std::lock_guard guard(mLock);
            mStopping = true;
        }
        mChanged.notify_all();
        if (mThread.joinable()) mThread.join();
    }

    void Post(std::string aUrl, std::string aBody) {
        std::lock_guard guard(mLock);
        if (mStopping) return;
        mQueue.emplace_back(std::move(aUrl), std::move(aBody));
        ++mQueued;
        if (!mThread.joinable()) mThread = std::thread([this] { Run(); });
        mChanged.notify_all();
    }
    void Finish() {
        std::unique_lock guard(mLock);
        const uint64_t target = mQueued;
        mChanged.wait(guard, [&] { return mDone >= target || mStopping; });
    }

private:
    static constexpr long kTimeoutSeconds = 10;

    void Run() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        std::unique_lock guard(mLock);
        while (true) {
            mChanged.wait(guard, [this] { return mStopping || !mQueue.empty(); });
            if (mStopping) return;
            auto [url, body] = std::move(mQueue.front());
            mQueue.pop_front();
            guard.unlock();
            Send(url, body);
            guard.lock();
            ++mDone;
            mChanged.notify_all();
        }
    }

    static int Progress(void* aSelf, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* self = static_cast<FormPoster*>(aSelf);
        std::lock_guard guard(self->mLock);
        return self->mStopping ? 1 : 0;
    }
    static size_t Discard(char*, size_t aSize, size_t aCount, void*) { return aSize * aCount; }

    void Send(const std::string& aUrl, const std::string& aBody) {
        CURL* easy = curl_easy_init();
        if (!easy) return;
        char error[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(easy, CURLOPT_URL, aUrl.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, aBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(aBody.size()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        const CURLcode result = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(easy);
        // A time-out or a stop ends the post quietly; the batch is dropped either way.
        if (result == CURLE_OPERATION_TIMEDOUT || result == CURLE_ABORTED_BY_CALLBACK) return;
        if (result != CURLE_OK)
            Engine::EngineLog::Warning(std::string("---send---Exception =") +
                                       (error[0] ? error : curl_easy_strerror(result)));
        else if (status < 200 || status > 299)
            Engine::EngineLog::Warning("---send---Exception =the server answered " + std::to_string(status));
    }

    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<std::pair<std::string, std::string>> mQueue;
    uint64_t mQueued = 0, mDone = 0;
    bool mStopping = false;
    std::thread mThread;
};

std::string FormValue(const std::string& aText) {
    std::string out;
    static const char* kHex = "0123456789ABCDEF";
    for (unsigned char c : aText) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// A draw from 1 up to but not including `aLimit`; 1 when the range is empty.
int Draw(int aLimit) {
    if (aLimit <= 2) return 1;
    thread_local std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, aLimit - 1)(random);
}

std::string LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

DNSReportSender::DNSReportSender(const std::string& aAction) : mReportUrl(QV_TELEMETRY_URL), mAction(aAction) {}

std::string DNSReportSender::MD5(const std::string& str) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(str.data(), str.size(), digest, &size, EVP_md5(), nullptr);
    static const char* kHex = "0123456789ABCDEF";
    std::string text;
    for (int i = 4; i < 12; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

std::string DNSReportSender::MicrosoftCompress(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    std::string text(4 * ((packed.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(packed.data()), static_cast<int>(packed.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

void DNSReportSender::paserWebInfo(const std::string& info) {
    if (info.empty())
        Engine::EngineLog::Info("---paseWebInfo--- error = ");
    else
        ReadSettings(info);
    RefreshDevice();
}

void DNSReportSender::ReadSettings(const std::string& aInfo) {
    try {
        const auto document = nlohmann::json::parse(aInfo);
        std::lock_guard guard(mSettingsLock);
        if (mAction == ActionTiming) {
            const auto& settings = document.at("cdn_info");
            mReportUrl = JsonText(settings.at("reportUrl"));
            mSamprate = JsonInteger(settings.at("samprate"));
            mBuffer = JsonInteger(settings.at("buffer"));
            mRepInterval = JsonInteger(settings.at("rep_interval"));
        } else if (mAction == ActionUDPing) {
            mReportUrl = JsonText(document.at("reportUrl"));
            mSamprate = 1;
            mBuffer = JsonInteger(document.at("buffer"));
            mRepInterval = JsonInteger(document.at("rep_interval"));
        } else if (mAction == ActionDoh) {
            mReportUrl = JsonText(document.at("reportUrl"));
            mSamprate = JsonInteger(document.at("samprate"));
            mBuffer = JsonInteger(document.at("buffer"));
        } else if (mAction == ActionScene) {
            mSamprate = 1;
            mBuffer = JsonInteger(document.at("buffer"));
            mRepInterval = JsonInteger(document.at("rep_interval"));
            mReportUrl = JsonText(document.at("reportUrl"));
        } else {
            Engine::EngineLog::Warning("---paseWebInfo--- error = no support type");
        }
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("---paserWebInfo---Exception =") + error.what());
    }
}

void DNSReportSender::RefreshDevice() {
    try {
        const auto device = nlohmann::json::parse(Platform::getDeviceInfoF(), nullptr, false);
        const std::string os = Platform::getOSF(), version = Platform::getSDKVersionF(), id = Platform::getUUIDF();
        std::lock_guard guard(mSettingsLock);
        auto take = [&](const char* aKey, std::string& aField) {
            if (device.is_object() && device.contains(aKey)) aField = JsonText(device[aKey]);
        };
        take("Network", network);
        take("CarrierName", carrierName);
        take("SystemVersion", os_version);
        take("AppVersion", mAppVersion);
        take("PackageName", mPackageName);
        take("Model", mModel);
        take("DeviceType", mDeviceType);
        take("LibraryArch", mLibraryArch);
        this->os = os;
        mSDKVersion = version;
        uuid = id;
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("---paserWebInfo---Exception =") + error.what());
    }
}

void DNSReportSender::addLine(const std::string& line) {
    if (line.empty()) return;
    int limit;
    {
        std::lock_guard guard(mSettingsLock);
        if (mSamprate <= 0) mSamprate = 1;
        limit = mSamprate;
    }
    const int draw = Draw(limit);
    Engine::EngineLog::Info(LocalNow() + "---addLine---  number:" + std::to_string(draw) + " line :" + line);
    if (draw != 1) return;
    const std::string decorated = Decorate(line);
    std::vector<std::string> batch;
    {
        std::lock_guard guard(mLineLock);
        lineList.push_back(decorated);
        if (static_cast<int64_t>(lineList.size()) >= buffer()) batch.swap(lineList);
    }
    if (!batch.empty()) Post(std::move(batch));
}

std::string DNSReportSender::Decorate(const std::string& aLine) const {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::lock_guard guard(mSettingsLock);
    const std::string& s = SEPARATOR;
    return aLine + s + "network=" + network + s + "carrierName=" + carrierName + s + "sdkVersion=" + mSDKVersion + s +
           "uuid=" + uuid + s + "os=" + os + s + "os_version=" + os_version + s + "ctime=" + std::to_string(now) + s +
           "traceid=" + Platform::traceID + s + "AppVersion=" + mAppVersion + s + "PackageName=" + mPackageName + s +
           "Model=" + mModel + s + "DeviceType=" + mDeviceType + s + "LibraryArch=" + mLibraryArch;
}

void DNSReportSender::Post(std::vector<std::string> aBatch) const {
    std::string joined;
    for (size_t i = 0; i < aBatch.size(); ++i) joined += (i ? ROWSEPARATOR : "") + aBatch[i];
    const std::string url = reportUrl();
    if (url.empty()) return;  // no report address: nothing leaves the machine
    std::string gn;
    try {
        gn = Platform::getGNF();
    } catch (const std::exception& error) {
        Engine::EngineLog::Warning(std::string("---send---Exception =") + error.what());
        return;
    }
    const std::string body = "action=" + FormValue(mAction) + "&gn=" + FormValue(gn) +
                             "&data=" + FormValue(MicrosoftCompress(joined)) + "&zip=1";
    FormPoster::Get().Post(url + "/api/timing", body);
}

void DNSReportSender::FinishPosts() { FormPoster::Get().Finish(); }

int32_t DNSReportSender::samprate() const {
    std::lock_guard guard(mSettingsLock);
    return mSamprate;
}
int32_t DNSReportSender::buffer() const {
    std::lock_guard guard(mSettingsLock);
    return mBuffer;
}
int32_t DNSReportSender::rep_interval() const {
    std::lock_guard guard(mSettingsLock);
    return mRepInterval;
}
std::string DNSReportSender::reportUrl() const {
    std::lock_guard guard(mSettingsLock);
    return mReportUrl;
}
std::string DNSReportSender::SDKVersion() const {
    std::lock_guard guard(mSettingsLock);
    return mSDKVersion;
}
std::string DNSReportSender::AppVersion() const {
    std::lock_guard guard(mSettingsLock);
    return mAppVersion;
}
std::string DNSReportSender::PackageName() const {
    std::lock_guard guard(mSettingsLock);
    return mPackageName;
}
std::string DNSReportSender::DeviceType() const {
    std::lock_guard guard(mSettingsLock);
    return mDeviceType;
}
std::string DNSReportSender::LibraryArch() const {
    std::lock_guard guard(mSettingsLock);
    return mLibraryArch;
}
std::string DNSReportSender::Model() const {
    std::lock_guard guard(mSettingsLock);
    return mModel;
}
