#pragma once

#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Game {

/// Settings section StartConf: start-up switches.
class StartConfig : public Engine::Object {
public:
    /// Frames per second that start-up asks the engine for. Default 30.
    QV_PROPERTY int TargetFramerate() const { return mTargetFramerate; }
    QV_PROPERTY void TargetFramerate(int aValue) { mTargetFramerate = aValue; }
    /// Start the developer console. Default false.
    QV_PROPERTY bool EnableConsole() const { return mEnableConsole; }
    QV_PROPERTY void EnableConsole(bool aValue) { mEnableConsole = aValue; }

private:
    int mTargetFramerate = 30;
    bool mEnableConsole = false;
};

}  // namespace Quorvalin::Game
