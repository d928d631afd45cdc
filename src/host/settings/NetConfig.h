#pragma once

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section NetConf: game-server connection values. Only the settings file sets them.
class NetConfig : public Engine::Object {
public:
    /// Milliseconds a connect attempt may take. Default 3000.
    QV_PROPERTY int ConnectTimeout() const { return mConnectTimeout; }
    /// Milliseconds between reconnect attempts. Default 5000.
    QV_PROPERTY int ReconnectInterval() const { return mReconnectInterval; }
    /// Milliseconds a send may take. Default 30000.
    QV_PROPERTY int SendTimeout() const { return mSendTimeout; }
    /// Received packets handed to the scripts per frame at most. Default 1000.
    QV_PROPERTY int MaxReceivePackageNumOneFrame() const { return mMaxReceivePackageNumOneFrame; }

private:
    int mConnectTimeout = 3000;
    int mReconnectInterval = 5000;
    int mSendTimeout = 30000;
    int mMaxReceivePackageNumOneFrame = 1000;
};

}  // namespace Quorvalin::Game
