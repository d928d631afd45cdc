#pragma once

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section UtilsConf: developer tools.
class UtilsConfig : public Engine::Object {
public:
    /// TCP port of the UI-automation server; 0 or less: not started. Default 0.
    QV_PROPERTY int VelkorPort() const { return mVelkorPort; }
    QV_PROPERTY void VelkorPort(int aValue) { mVelkorPort = aValue; }

private:
    int mVelkorPort = 0;
};

}  // namespace Quorvalin::Game
