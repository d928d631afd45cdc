#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Markers.h"
#include "platform/sound/SoundResult.h"

namespace Sound {

/// A piecewise-linear map from a game parameter's value to a factor; outside its points the
/// nearest end holds.
struct QV_NO_SCRIPT Curve {
    uint32_t parameter = 0;  // 0: no curve
    std::vector<std::pair<float, float>> points;

    bool Active() const { return parameter != 0 && !points.empty(); }
    float At(float aValue) const;
};

enum class QV_NO_SCRIPT ChoiceKind { Plain, State, Switch };

/// One event of a bank: how it picks its sound and how the sound plays.
struct QV_NO_SCRIPT EventDef {
    ChoiceKind choice = ChoiceKind::Plain;
    std::string sound;                      // Plain
    uint32_t group = 0;                     // State, Switch: the group's id
    uint32_t fallback = 0;                  // the value used when the group's is not listed
    std::map<uint32_t, std::string> cases;  // value id -> sound name
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    Curve volumeCurve;
    Curve pitchCurve;
};

struct QV_NO_SCRIPT ParameterDef {
    float min = 0;
    float max = 1;
    float def = 0;
};

/// One sound of a bank: its samples (16-bit, interleaved) once decoded, or its file's bytes until
/// then, and the buffer of the audio device once uploaded.
struct QV_NO_SCRIPT SoundData {
    SoundData() = default;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;
    ~SoundData();

    /// Decodes (when not yet) and uploads (when not yet); false when either fails. Main thread.
    bool Ready();
    /// Uploads the decoded samples. Main thread.
    bool Upload();

    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;
    bool decoded = false;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
    uint32_t buffer = 0;
};

struct QV_NO_SCRIPT BankData {
    std::map<std::string, std::shared_ptr<SoundData>> sounds;
    std::map<uint32_t, EventDef> events;
    std::map<uint32_t, ParameterDef> parameters;
};

/// Reads "<aName>.bank" in `aFolder` and its sounds into `aOut`; decodes every sound with
/// `aDecode`, else only the uncompressed ones. Any thread: it touches no engine state.
QV_NO_SCRIPT SoundResult ReadBank(const std::string& aFolder, const std::string& aName, bool aDecode,
                                  std::shared_ptr<BankData>& aOut);

/// Checks a sound file's bytes and reads its format into `aSound`; decodes its samples with
/// `aDecode`. InvalidFile when the bytes are no sound of one or two channels, or are cut short.
QV_NO_SCRIPT SoundResult ReadSound(std::vector<uint8_t> aBytes, bool aDecode, SoundData& aSound);

}  // namespace Sound
