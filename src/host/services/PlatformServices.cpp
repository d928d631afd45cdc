// Platform's telemetry switches and reports, and the url-path download.

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "host/services/DNSReportSender.h"
#include "host/services/Downloader.h"
#include "host/services/JsonText.h"
#include "host/services/Platform.h"
#include "host/services/UDPing.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/Application.h"

namespace fs = std::filesystem;

std::shared_ptr<Downloader> Platform::dl;
std::shared_ptr<DNSReportSender> Platform::dohSender;
std::shared_ptr<DNSReportSender> Platform::sceneSender;
std::shared_ptr<UDPing> Platform::udping;
int32_t Platform::downLoadCount = 0;
int32_t Platform::getVersionStates = 0;

namespace {

using detail::JsonInteger;
using Log = Engine::EngineLog;

std::mutex gDohLock;
std::vector<std::string> dohCacheReport;  // doh reports that came before their reporter
std::mutex gSceneLock;
std::vector<std::string> sceneCacheReport;  // stay-time reports that came before their reporter

std::mutex gPendingLock;
std::map<std::string, int32_t> redownloads;  // pending url paths
std::set<std::string> gRequested;            // pending paths with a request under way

int Draw(int aLimit) {
    if (aLimit <= 2) return 1;
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, aLimit - 1)(random);
}

struct DownloadPaths {
    std::string local, temp, localFolder, tempFolder;
};

/// Where the relative path `aUri` lands: inside the data folder, its temporary file inside the
/// folder "temp" of it. None when the path is empty, names a folder, or climbs out.
std::optional<DownloadPaths> PathsOf(const std::string& aUri) {
    const fs::path root = Engine::Application::DataPath();
    if (root.empty() || aUri.empty() || aUri.back() == '/' || aUri.find('\0') != std::string::npos) return std::nullopt;
    const fs::path relative = fs::path(aUri).relative_path().lexically_normal();
    if (relative.empty() || relative == "." || *relative.begin() == ".." || !relative.has_filename() ||
        relative.filename() == "." || relative.filename() == "..")
        return std::nullopt;
    DownloadPaths paths;
    paths.local = (root / relative).string();
    paths.temp = (root / "temp/" / relative).string();
    paths.localFolder = (root / relative).parent_path().string() + "/";
    paths.tempFolder = (root / "temp/" / relative).parent_path().string() + "/";
    return paths;
}

/// The fourth of exactly five parts of `aUri` split at "_" and ".", else empty.
std::string ChecksumOf(const std::string& aUri) {
    std::vector<std::string> parts(1);
    for (char c : aUri) {
        if (c == '_' || c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts.size() == 5 ? parts[3] : "";
}

void Raise(const std::string& aLogText, const std::string& aSeparator, const std::string& aErrornu,
           const std::string& aErrordesc, const std::string& aUrlPath, const std::string& aLocal) {
    const std::string json = Platform::getJsonWithDownResult(aErrornu, aErrordesc, aUrlPath, aLocal);
    Log::Info(aLogText + "44" + aSeparator + json);
    if (Platform::callBack) Platform::callBack(44, json);
}

/// Disposes `aDownloader` once no request of it is pending.
void DisposeWhenIdle(const std::shared_ptr<Downloader>& aDownloader) {
    if (aDownloader && aDownloader->PendingRequests() == 0) aDownloader->Dispose();
}

}  // namespace

// Telemetry.

void Platform::doSwitch(const std::string& jsonString) {
    try {
        const auto switches = nlohmann::json::parse(jsonString);
        const auto& ping = switches.at("ping_sw");
        if (JsonInteger(ping.at("enable")) == 1) {
            if (!udping) udping = std::make_shared<UDPing>();
            udping->setWebInfo(ping.dump());
            udping->startPing();
        }
        const auto& doh = switches.at("doh_sw");
        if (JsonInteger(doh.at("enable")) == 1) {
            if (dohSender) {
                Log::Info("doh采样未命中/已初始化");
            } else {
                dohSender = std::make_shared<DNSReportSender>(DNSReportSender::ActionDoh);
                dohSender->paserWebInfo(doh.dump());
                std::lock_guard guard(gDohLock);
                for (const auto& cached : dohCacheReport) doDohReport(cached);
                dohCacheReport.clear();
            }
        }
        const auto& stay = switches.at("stay_sw");
        if (JsonInteger(stay.at("enable")) != 1) return;
        const int draw = Draw(JsonInteger(stay.at("samprate")));
        if (draw == 1 && !sceneSender) {
            Log::Info("采样命中");
            sceneSender = std::make_shared<DNSReportSender>(DNSReportSender::ActionScene);
            sceneSender->paserWebInfo(stay.dump());
            std::lock_guard guard(gSceneLock);
            for (const auto& cached : sceneCacheReport) addSceneReport(cached);
            sceneCacheReport.clear();
        } else {
            Log::Info("scene采样未命中/已初始化");
        }
    } catch (const std::exception& error) {
        Log::Warning(std::string("---paserWebInfo---Exception =") + error.what());
    }
}

void Platform::doDohReport(const std::string& jsonString) {
    if (dohSender) {
        try {
            const auto event = nlohmann::json::parse(jsonString);
            dohSender->addLine(detail::JsonText(event.at("report")));
        } catch (const std::exception& error) {
            Log::Warning(std::string("---paserWebInfo---Exception =") + error.what());
        }
        return;
    }
    Log::Info("dohSender is null");
    std::lock_guard guard(gDohLock);
    dohCacheReport.push_back(jsonString);
}

std::vector<std::string> Platform::PendingDohReports() {
    std::lock_guard guard(gDohLock);
    return dohCacheReport;
}

void Platform::addSceneReport(const std::optional<std::string>& reportJson) {
    if (!reportJson) {
        Log::Error("report is null!");
        return;
    }
    if (!sceneSender) {
        std::lock_guard guard(gSceneLock);
        sceneCacheReport.push_back(*reportJson);
        return;
    }
    try {
        const auto report = nlohmann::ordered_json::parse(*reportJson);
        std::string line;
        for (const auto& [name, value] : report.items())
            line +=
                DNSReportSender::SEPARATOR + name + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
        sceneSender->addLine(line);
    } catch (const std::exception& error) {
        Log::Warning(std::string("---paserWebInfo---Exception =") + error.what());
    }
}

// The url-path download.

void Platform::doGetVersion(const std::string& jsonString) {
    Log::Info("---doGetVersion" + jsonString);
    versionInfoString = jsonString;
    if (getVersionStates != 1) return;
    getVersionStates = 0;  // the answer resumes the waiting call once
    downLoadCUrlPath(urlPathJsonString.value_or(""), scriptVersionString.value_or(""),
                     packageVersionString.value_or(""));
}

std::string Platform::getJsonWithDownResult(const std::string& errornu, const std::string& errordesc,
                                            const std::string& urlPath, const std::string& localUrlPath) {
    nlohmann::ordered_json result;
    result["errornu"] = errornu;
    result["errordesc"] = errordesc;
    result["urlPath"] = urlPath;
    result["localUrlPath"] = localUrlPath;
    const std::string text = result.dump();
    Log::Info("---getJsonWithDownResult" + text);
    return text;
}

void Platform::downLoadCUrlPath(const std::string& urlPathJsonStr, const std::string& scriptVersion,
                                const std::string& packageVersion) {
    // The downloader it replaces ends once its own requests have.
    if (auto previous = std::exchange(dl, std::make_shared<Downloader>())) previous->Dispose();
    dl->set_max_speed(0xA00000);
    urlPathJsonString = urlPathJsonStr;
    scriptVersionString = scriptVersion;
    packageVersionString = packageVersion;
    if (versionInfoString) {
        if (!dl->setVersionInfo(*versionInfoString)) {
            Raise("sdkCallBack ActionType= ", "|_|resultJson=", "1", "getCDNFaild", "", "");
            return;
        }
        const auto table = NameShuffle(urlPathJsonStr);
        dl->set_max_connections(5);
        dl->set_timeout(30);
        dl->set_fatal_callback([] { onDownloadFatalCallBack(); });
        if (dl->start() == 1) {
            Raise("sdkCallBack ActionType4= ", "|_|resultJson=", "1", "downloader start failed", "", "");
            return;
        }
        goDownload(table);
        return;
    }
    if (getVersionStates != 0) {
        Raise("sdkCallBack ActionType= ", "|_|resultJson=", "1", "getCDNFaild", "", "");
        getVersionStates = 0;
        return;
    }
    nlohmann::ordered_json request;
    request["scriptVersion"] = scriptVersion;
    request["packageVersion"] = packageVersion;
    Log::Info("---login onCallBack getVersionInfo = " + request.dump());
    getVersionStates = 1;
    getVersionInfo(request.dump());
}

std::map<std::string, int32_t> Platform::NameShuffle(const std::string& str) {
    std::vector<std::string> paths(1);
    for (char c : str) {
        if (c == ',')
            paths.emplace_back();
        else
            paths.back() += c;
    }
    std::set<std::string> seen;
    for (const auto& path : paths)
        if (!seen.insert(path).second) throw Engine::Error("the path list names \"" + path + "\" twice");
    for (const auto& path : paths) {
        bool repeated;
        {
            std::lock_guard guard(gPendingLock);
            repeated = !redownloads.emplace(path, 0).second;
        }
        if (repeated) {
            Log::Info("---repeatUri");
            Raise("sdkCallBack ActionType6= ", "|_|resultJson=", "99", "repeat uri", path, "");
        }
    }
    std::lock_guard guard(gPendingLock);
    return redownloads;
}

void Platform::removeAlreadyDownloaded(const std::string& uri) {
    std::lock_guard guard(gPendingLock);
    redownloads.erase(uri);
    gRequested.erase(uri);
}

void Platform::goDownload(const std::map<std::string, int32_t>& table) {
    std::vector<std::string> paths;
    paths.reserve(table.size());
    for (const auto& [path, value] : table) paths.push_back(path);
    downLoadCount = static_cast<int32_t>(paths.size());
    const auto downloader = dl;
    for (const auto& u : paths) {
        Log::Info("---filePath =" + u);
        const auto where = PathsOf(u);
        if (!where) {
            Log::Warning("---filePath refused: outside the data folder or no file");
            removeAlreadyDownloaded(u);
            Raise("sdkCallBack ActionType5= ", "|_|resultJson=", "1", "invalid path", u, "");
            continue;
        }
        std::error_code error;
        if (fs::is_regular_file(where->local, error)) {
            Log::Info("---filePath exists");
            Raise("sdkCallBack ActionType1= ", "|_|resultJson=", "0", "download success", u, where->local);
            removeAlreadyDownloaded(u);
            continue;
        }
        {
            // A path whose request is under way (in this run's downloader or an earlier one) is not
            // requested twice: one file, one writer.
            std::lock_guard guard(gPendingLock);
            if (!gRequested.insert(u).second) continue;
        }
        Log::Info("---filePath not exists");
        fs::create_directories(where->localFolder, error);
        fs::create_directories(where->tempFolder, error);
        const std::string checksum = ChecksumOf(u);
        Log::Info("exec_request filePathTemDer = " + where->tempFolder + " filePathDer = " + where->localFolder +
                  " filePathTem = " + where->temp + " filePath = " + where->local + " md5=" + checksum);
        int32_t back = 1;
        try {
            back = downloader->exec_request(
                u, where->temp, where->local,
                [downloader](std::string aUri, int32_t aCode) {
                    struct IdleCheck {
                        const std::shared_ptr<Downloader>& owner;
                        ~IdleCheck() { DisposeWhenIdle(owner); }
                    } check{downloader};
                    onDownloadCallBack(aUri, aCode);
                },
                checksum, 0, 1);
        } catch (const std::exception& failure) {
            Log::Warning(std::string("---Exception =") + failure.what());
        }
        if (back != 0) {
            Log::Info("---downloader not start or exception");
            removeAlreadyDownloaded(u);
            Raise("sdkCallBack ActionType5= ", "|_|resultJson=", "1", "downloader not start or exception", u, "");
        }
        Log::Info("back = " + std::to_string(back));
    }
    DisposeWhenIdle(downloader);
}

void Platform::onDownloadCallBack(const std::string& uri, int32_t code) {
    if (code != 0) {
        Log::Info("---download failed, need again");
        Raise("sdkCallBack ActionType2= ", "|_|resultJson=", std::to_string(code), "download failed", uri, "");
    } else {
        const auto where = PathsOf(uri);
        Raise("sdkCallBack ActionType3= ", "resultJson=", "0", "download success", uri, where ? where->local : "");
        Log::Info("---download success");
    }
    removeAlreadyDownloaded(uri);
    ++count;
}

void Platform::onDownloadFatalCallBack() {
    Log::Error(" 出现curl错误, 需要重新start");
    try {
        if (!dl) return;
        dl->start();
        std::map<std::string, int32_t> pending;
        {
            std::lock_guard guard(gPendingLock);
            pending = redownloads;
        }
        goDownload(pending);
    } catch (const std::exception& error) {
        Log::Warning(std::string("---Exception =") + error.what());
    }
}

void Platform::StopServices() {
    try {
        OnApplicationQuit();
    } catch (const std::exception& error) {
        Log::Warning(std::string("---Exception =") + error.what());
    }
    Downloader::CancelAll();
}
