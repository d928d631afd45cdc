#pragma once
// Sound files made on the spot, banks written beside them, and what the loopback output renders.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>
#include <optional>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/sound/SoundEngine.h"

namespace Sound::Testing {

namespace fs = std::filesystem;

constexpr int kRate = 48000;

/// One piece of a test sound: a sine of `hertz` for `seconds`.
struct Tone {
    double hertz;
    double seconds;
};

/// Writes a mono sound of the tones in turn, at amplitude 0.5, as WAV or Ogg Vorbis.
inline void WriteSound(const fs::path& aPath, const std::vector<Tone>& aTones, bool aOgg = false) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = aOgg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(aPath.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples;
    double phase = 0;
    for (const Tone& tone : aTones)
        for (int i = 0; i < static_cast<int>(tone.seconds * kRate); ++i) {
            samples.push_back(static_cast<float>(0.5 * std::sin(phase)));
            phase += 2 * M_PI * tone.hertz / kRate;
        }
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

/// Root-mean-square level of the left channel of interleaved stereo samples.
inline double Level(const std::vector<float>& aSamples) {
    if (aSamples.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < aSamples.size(); i += 2) sum += double(aSamples[i]) * aSamples[i];
    return std::sqrt(sum / double(aSamples.size() / 2));
}

/// Frequency of the left channel, from its rising zero crossings.
inline double Frequency(const std::vector<float>& aSamples) {
    int crossings = 0;
    for (size_t i = 2; i < aSamples.size(); i += 2)
        if (aSamples[i - 2] < 0 && aSamples[i] >= 0) ++crossings;
    return crossings / (double(aSamples.size() / 2) / kRate);
}

/// A fresh engine on the Capture output with a folder of banks; frames are stepped by hand.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::EngineLog::ConsoleOutput(false);
        Engine::FrameLoop::Reset();
        Engine::MainThread::Drain();
        mTemp.emplace("qv-sound-");
        mFolder = mTemp->Path();
        SoundEngine::BankPath(mFolder.string());
        ASSERT_EQ(SoundEngine::Init(SoundOutput::Capture, kRate), SoundResult::Success);
    }

    void TearDown() override {
        SoundEngine::Term();
        Engine::FrameLoop::Reset();
        mTemp.reset();
        Engine::EngineLog::ConsoleOutput(true);
    }

    void WriteText(const std::string& aName, const std::string& aText) { std::ofstream(mFolder / aName) << aText; }

    /// Steps frames until `aDone` holds, at most about two seconds of waiting on the workers.
    template <class F>
    bool FramesUntil(F aDone) {
        for (int i = 0; i < 400 && !aDone(); ++i) {
            Engine::FrameLoop::RunFrame(0.02);
            if (!aDone()) usleep(5000);
        }
        return aDone();
    }

    /// Renders `aSeconds` of output.
    static std::vector<float> Hear(double aSeconds) { return SoundEngine::RenderSamples(int(aSeconds * kRate)); }

    fs::path mFolder;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mFolder
};

}  // namespace Sound::Testing
