#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Object.h"

/// One telemetry reporter, for one kind of measurement (its action): it samples the lines it is
/// given, decorates each kept line with the device and identity fields, and posts them in batches
/// of `buffer` lines to reportUrl + "/api/timing" as one form: action, gn, data (the lines joined
/// by ",,,,", raw deflate, Base64) and zip "1".
///
/// addLine may be called from any thread; a full batch is posted from the thread that filled it,
/// and the post completes on a worker of its own. A failed post loses its batch. Without a report
/// address (the build's default) nothing is posted. Settings are written on the main thread.
class DNSReportSender : public Engine::Object {
public:
    static const std::string SEPARATOR;     // "|_|", between the fields of a line
    static const std::string ROWSEPARATOR;  // ",,,,", between the lines of a batch
    static const std::string ActionTiming;
    static const std::string ActionUDPing;
    static const std::string ActionDoh;
    static const std::string ActionScene;

    explicit DNSReportSender(const std::string& aAction);

    /// Bytes 4 to 11 of the MD5 of the UTF-8 text, as 16 upper-case hexadecimal digits.
    static std::string MD5(const std::string& str);
    /// UTF-8, raw deflate (no zlib or gzip wrapper), standard Base64 with padding.
    static std::string MicrosoftCompress(const std::string& data);

    /// Takes the action's settings from `info` (stopping at the first member missing or no integer)
    /// and refreshes the device and identity fields from the SDK.
    void paserWebInfo(const std::string& info);
    /// Samples, decorates and queues `line`; posts a full batch. An empty line is ignored.
    void addLine(const std::string& line);

    QV_PROPERTY std::string action() const { return mAction; }
    /// Sampling divisor: a line is kept with the odds of one in samprate − 1 (every line at 1 or 2).
    QV_PROPERTY int32_t samprate() const;
    /// Lines per batch.
    QV_PROPERTY int32_t buffer() const;
    /// Report interval in seconds, as configured; batches go out by size alone.
    QV_PROPERTY int32_t rep_interval() const;
    QV_PROPERTY std::string reportUrl() const;
    QV_PROPERTY std::string SDKVersion() const;
    QV_PROPERTY std::string AppVersion() const;
    QV_PROPERTY std::string PackageName() const;
    QV_PROPERTY std::string DeviceType() const;
    QV_PROPERTY std::string LibraryArch() const;
    QV_PROPERTY std::string Model() const;

    /// Waits until every batch handed to the poster so far is posted or failed. Any thread but the
    /// poster's.
    QV_NO_SCRIPT static void FinishPosts();

private:
    void ReadSettings(const std::string& aInfo);
    void RefreshDevice();
    std::string Decorate(const std::string& aLine) const;
    void Post(std::vector<std::string> aBatch) const;

    mutable std::mutex mSettingsLock;  // the settings and the device fields
    int32_t mSamprate = 1;
    int32_t mBuffer = 10;
    int32_t mRepInterval = 60;
    std::string network, carrierName, os, mSDKVersion, mAppVersion, mPackageName, mDeviceType, mLibraryArch, mModel;
    std::string uuid, os_version;
    std::string mReportUrl;
    std::mutex mLineLock;
    std::vector<std::string> lineList;
    std::string mAction;
};
