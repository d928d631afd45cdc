/*
 * Tells release builds by their version text: "1.2_rc3" counts, "1.2-rc3" does not.
 */
#include "host/settings/VersionInfo.h"

namespace Quorvalin::Game {

bool VersionInfo::IsRelease() const {
    return mAppVersion.starts_with("rc") || mAppVersion.find("_rc") != std::string::npos;
}

}  // namespace Quorvalin::Game
