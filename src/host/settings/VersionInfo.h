#pragma once

#include <string>

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section VersionInfo: version texts. Only the settings file sets them.
class VersionInfo : public Engine::Object {
public:
    /// Default "0.0.0".
    QV_PROPERTY std::string AppVersion() const { return mAppVersion; }
    /// Default "0.0.0".
    QV_PROPERTY std::string ConfVersion() const { return mConfVersion; }
    /// A release build: AppVersion starts with "rc" or contains "_rc".
    QV_PROPERTY bool IsRelease() const;

private:
    std::string mAppVersion = "0.0.0";
    std::string mConfVersion = "0.0.0";
};

}  // namespace Quorvalin::Game
