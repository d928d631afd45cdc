/*
 * Gives each engine test a known starting state and takes its hooks out again afterwards. Setup
 * points the engine's clock and log at members of the fixture, and the frame helper then moves
 * that clock and the frame loop together. The picture helper stands apart and writes the screen to
 * disk on request.
 */
#include "EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Engine {

// One list for the whole process, made at first use. It survives from test to test, which is why
// setup has to clear it.
std::vector<std::string>& JournalComponent::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void EngineTest::SetUp() {
    EngineLog::ConsoleOutput(false);
    Time::SetClock([this] { return mClock; });
    FrameLoop::SetSleeper(nullptr);
    FrameLoop::Reset();
    MainThread::Drain();
    // Cleared after the reset and the drain, so that entries written during either do not reach
    // the test.
    JournalComponent::Journal().clear();
    EngineLog::MessageLogged.Add(Delegate<void(std::string, std::string, LogType)>::Bind(this, &EngineTest::Capture));
}

void EngineTest::TearDown() {
    FrameLoop::Reset();
    // The clock and this handler both refer to the fixture, so they must be removed before it is
    // destroyed.
    EngineLog::MessageLogged.Clear();
    Time::SetClock(nullptr);
    FrameLoop::SetSleeper(nullptr);
    EngineLog::ConsoleOutput(true);
}

void EngineTest::Capture(std::string aText, std::string aStack, LogType aType) {
    std::lock_guard guard(mLogLock);
    mLog.push_back({std::move(aText), std::move(aStack), aType});
}

void EngineTest::Frames(int aCount, double aDelta) {
    for (int i = 0; i < aCount; ++i) {
        // The clock moves first, so code inside the frame already sees the time at which that
        // frame takes place.
        mClock += aDelta;
        FrameLoop::RunFrame(aDelta);
    }
}

std::vector<EngineTest::Message> EngineTest::Logged(LogType aType) const {
    // Copies are returned, so the caller can read them without holding the lock.
    std::lock_guard guard(mLogLock);
    std::vector<Message> out;
    for (const auto& m : mLog)
        if (m.type == aType) out.push_back(m);
    return out;
}

void SaveScreenPicture(const std::string& aName, int aWidth, int aHeight) {
    const char* folder = std::getenv("QUORVALIN_TEST_PICTURES");
    if (!folder || !*folder) return;
    const auto pixels = GraphicsDevice::ReadScreenPixels();
    constexpr int kScale = 4;  // big enough to look at
    Texture2D picture(aWidth * kScale, aHeight * kScale);
    for (int y = 0; y < aHeight * kScale; ++y)
        for (int x = 0; x < aWidth * kScale; ++x) {
            // Maps an enlarged pixel back to its source, four bytes each. With a width of 10, x =
            // 9 and y = 5 fall on column 2 of row 1: (1 * 10 + 2) * 4 = 48.
            const size_t at =
                (static_cast<size_t>(y / kScale) * static_cast<size_t>(aWidth) + static_cast<size_t>(x / kScale)) * 4;
            picture.SetPixel(x, y, Color(pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, 1));
        }
    const auto png = picture.EncodeToPNG();
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / (aName + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace Engine
