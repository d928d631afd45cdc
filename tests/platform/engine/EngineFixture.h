#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/core/LogType.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// A fresh engine for each test: a stepped clock, no console output, and the log captured.
class EngineTest : public testing::Test {
protected:
    struct Message {
        std::string text;
        std::string stack;
        LogType type;
    };

    void SetUp() override;
    void TearDown() override;

    /// Runs `aCount` frames of `aDelta` seconds, advancing the clock by as much.
    void Frames(int aCount, double aDelta = 0.02);
    /// Messages of `aType` logged so far.
    std::vector<Message> Logged(LogType aType) const;

    void Capture(std::string aText, std::string aStack, LogType aType);

    double mClock = 100;
    mutable std::mutex mLogLock;  // messages may come from any thread
    std::vector<Message> mLog;
};

/// A component that writes each step it takes into a shared journal as "name:Step".
class JournalComponent : public Component {
public:
    static std::vector<std::string>& Journal();
    std::string mLabel = "c";

protected:
    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnFirstFrame() override { Note("FirstFrame"); }
    void OnPhysicsStep() override { Note("Physics"); }
    void OnFrame() override { Note("Frame"); }
    void OnLateFrame() override { Note("Late"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnDestroyed() override { Note("Destroyed"); }
    void OnPause(bool aPaused) override { Note(aPaused ? "Pause" : "Resume"); }
    void OnQuit() override { Note("Quit"); }

private:
    void Note(const char* aStep) { Journal().push_back(mLabel + ":" + aStep); }
};

/// Saves the screen of `aWidth` x `aHeight` pixels, four times enlarged, as `aName`.png in the folder
/// that QUORVALIN_TEST_PICTURES names; nothing without it.
void SaveScreenPicture(const std::string& aName, int aWidth, int aHeight);

}  // namespace Engine
