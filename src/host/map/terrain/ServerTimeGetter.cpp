/*
 * Keeps server time as an offset from the engine's real time since start-up, so the time stamp
 * runs on between calls of SyncTime.
 */
#include "host/map/terrain/ServerTimeGetter.h"

#include <chrono>

#include "platform/engine/time/Time.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<ServerTimeGetter> ServerTimeGetter::instance() {
    static auto getter = [] {
        auto made = std::make_shared<ServerTimeGetter>();
        auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        made->mTimeStampOffset = static_cast<double>(now) / 1000.0 - Engine::Time::RealTimeSinceStartup();
        return made;
    }();
    return getter;
}

// With 50 s since start-up, SyncTime(1000) stores 950; 10 s later the time stamp reads 60 + 950 =
// 1010.
void ServerTimeGetter::SyncTime(double aServerTime) {
    mTimeStampOffset = aServerTime - Engine::Time::RealTimeSinceStartup();
}

double ServerTimeGetter::GetServerTimeStamp() const { return Engine::Time::RealTimeSinceStartup() + mTimeStampOffset; }

}  // namespace Quorvalin::SlgTerrain
