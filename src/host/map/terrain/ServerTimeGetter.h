#pragma once

#include <memory>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::SlgTerrain {

/// The server clock that the map's animations read, in seconds. Main thread.
class ServerTimeGetter : public Engine::Object {
public:
    /// Made on first use with the device's Unix time.
    QV_PROPERTY static std::shared_ptr<ServerTimeGetter> instance();

    /// The server's time is `aServerTime` now.
    void SyncTime(double aServerTime);
    /// Real time since start-up + TimeStampOffset.
    double GetServerTimeStamp() const;

    QV_PROPERTY double TimeStampOffset() const { return mTimeStampOffset; }
    QV_PROPERTY void TimeStampOffset(double aOffset) { mTimeStampOffset = aOffset; }

private:
    double mTimeStampOffset = 0;
};

}  // namespace Quorvalin::SlgTerrain
