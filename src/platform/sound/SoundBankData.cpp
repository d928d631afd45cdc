/*
 * Loads a sound bank, a JSON file and the sounds it names, and turns the sounds into OpenAL
 * buffers. ReadBank reads sounds, then parameters, then events, because an event may name only
 * sounds already in the bank. ReadSound opens each file from memory through libsndfile and decodes
 * it or, for Ogg when decoding is not asked for, keeps the compressed bytes. Ready decodes such a
 * sound when it is first needed and uploads the samples, which takes a current OpenAL context.
 */
#include "platform/sound/SoundBankData.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/engine/core/EngineLog.h"
#include "platform/sound/SoundEngine.h"

namespace Sound {

namespace {

/// A sound file's bytes in memory, read by libsndfile through its virtual I/O.
struct MemoryFile {
    const std::vector<uint8_t>* bytes = nullptr;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* aUser) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(aUser)->bytes->size()); }

// Moves the position and returns it, or returns -1 and leaves it alone when the target falls
// outside the file. In 100 bytes at position 40, SEEK_CUR with -50 aims at -10 and fails; a target
// of 100, the end, is allowed.
sf_count_t MemorySeek(sf_count_t aOffset, int aWhence, void* aUser) {
    auto* file = static_cast<MemoryFile*>(aUser);
    const auto size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t target = aOffset;
    if (aWhence == SEEK_CUR) target += file->position;
    if (aWhence == SEEK_END) target += size;
    if (target < 0 || target > size) return -1;
    file->position = target;
    return target;
}

sf_count_t MemoryRead(void* aOut, sf_count_t aCount, void* aUser) {
    auto* file = static_cast<MemoryFile*>(aUser);
    const auto size = static_cast<sf_count_t>(file->bytes->size());
    // Near the end fewer bytes than asked are given: with 100 bytes at position 90, a request for
    // 32 copies 10, and the next one returns 0.
    const sf_count_t count = std::clamp<sf_count_t>(size - file->position, 0, aCount);
    if (count > 0) std::memcpy(aOut, file->bytes->data() + file->position, static_cast<size_t>(count));
    file->position += count;
    return count;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* aUser) { return static_cast<MemoryFile*>(aUser)->position; }

bool ReadFile(const std::filesystem::path& aPath, std::vector<uint8_t>& aOut) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return false;
    aOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

Curve ReadCurve(const nlohmann::json& aJson) {
    Curve curve;
    curve.parameter = SoundEngine::GetIdFromString(aJson.at("parameter").get<std::string>());
    for (const auto& point : aJson.at("points"))
        curve.points.emplace_back(point.at(0).get<float>(), point.at(1).get<float>());
    // Curve::At needs the points ascending. The stable sort keeps points with equal first values
    // in file order, which decides the two sides of a step.
    std::stable_sort(curve.points.begin(), curve.points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (curve.points.empty()) throw std::invalid_argument("a curve needs points");
    return curve;
}

// Group, fallback and case values are turned into ids here, while the sound names stay strings for
// ReadEvent to check against the bank.
void ReadChoice(const nlohmann::json& aJson, ChoiceKind aKind, EventDef& aEvent) {
    aEvent.choice = aKind;
    aEvent.group = SoundEngine::GetIdFromString(aJson.at("group").get<std::string>());
    aEvent.fallback = SoundEngine::GetIdFromString(aJson.value("default", std::string()));
    for (const auto& [value, sound] : aJson.at("sounds").items())
        aEvent.cases[SoundEngine::GetIdFromString(value)] = sound.get<std::string>();
}

// An object with both "switch" and "state" is read as a switch. The optional keys have defaults,
// but a missing sound or a value of the wrong type throws, which fails the whole bank.
EventDef ReadEvent(const nlohmann::json& aJson, const BankData& aBank) {
    EventDef event;
    if (aJson.contains("switch")) {
        ReadChoice(aJson.at("switch"), ChoiceKind::Switch, event);
    } else if (aJson.contains("state")) {
        ReadChoice(aJson.at("state"), ChoiceKind::State, event);
    } else {
        event.sound = aJson.at("sound").get<std::string>();
    }
    event.volume = aJson.value("volume", 1.0f);
    event.pitch = aJson.value("pitch", 1.0f);
    event.loop = aJson.value("loop", false);
    event.spatial = aJson.value("spatial", false);
    if (aJson.contains("volumeCurve")) event.volumeCurve = ReadCurve(aJson.at("volumeCurve"));
    if (aJson.contains("pitchCurve")) event.pitchCurve = ReadCurve(aJson.at("pitchCurve"));
    auto known = [&](const std::string& aSound) {
        if (!aBank.sounds.contains(aSound)) throw std::invalid_argument("unknown sound " + aSound);
    };
    // A plain event is checked by its one sound and a choice by each of its cases, so an event
    // that loads names no sound the bank lacks.
    if (event.choice == ChoiceKind::Plain) known(event.sound);
    for (const auto& [value, sound] : event.cases) known(sound);
    if (!std::isfinite(event.volume) || !std::isfinite(event.pitch) || event.pitch <= 0)
        throw std::invalid_argument("volume and pitch must be finite, pitch above 0");
    return event;
}

/// The object under `aKey`, or an empty one; a value of another type is an error.
const nlohmann::json& Section(const nlohmann::json& aBank, const char* aKey) {
    // Static because a reference to it is returned, and the caller iterates over it after this
    // function has ended.
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = aBank.find(aKey);
    if (it == aBank.end()) return empty;
    if (!it->is_object()) throw std::invalid_argument(std::string(aKey) + " must be an object");
    return *it;
}

}  // namespace

// Outside the points the nearest end value holds, and an empty curve gives 1. With points (0, 0)
// and (10, 1), 2.5 gives 0.25, -3 gives 0 and 12 gives 1.
float Curve::At(float aValue) const {
    if (points.empty()) return 1;
    if (aValue <= points.front().first) return points.front().second;
    if (aValue >= points.back().first) return points.back().second;
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [x1, y1] = points[i];
        if (aValue > x1) continue;
        const auto& [x0, y0] = points[i - 1];
        if (x1 <= x0) return y1;
        return y0 + (y1 - y0) * (aValue - x0) / (x1 - x0);
    }
    return points.back().second;
}

SoundData::~SoundData() {
    // Deleting a buffer needs a current context; without one the call is left out.
    if (buffer != 0 && alcGetCurrentContext()) alDeleteBuffers(1, &buffer);
}

// A sound kept compressed is decoded once and its bytes are then dropped; later calls only check
// the buffer or try the upload again. Decoding into a probe keeps a failed decode from touching
// samples.
bool SoundData::Ready() {
    if (!decoded) {
        SoundData probe;
        if (ReadSound(std::move(bytes), true, probe) != SoundResult::Success) return false;
        samples = std::move(probe.samples);
        bytes.clear();
        decoded = true;
    }
    return buffer != 0 || Upload();
}

bool SoundData::Upload() {
    if (buffer != 0) return true;
    if (!decoded || samples.empty()) return false;
    // Clears an error left by an earlier call, which the check after alGenBuffers would otherwise
    // take for its own.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return false;
    const ALenum format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return false;
    }
    buffer = id;
    // alBufferData has copied the samples, so their memory is given back; clear alone would keep
    // the capacity. The failure paths above leave them in place, so a later call can try again.
    samples.clear();
    samples.shrink_to_fit();
    return true;
}

SoundResult ReadSound(std::vector<uint8_t> aBytes, bool aDecode, SoundData& aSound) {
    MemoryFile file{&aBytes, 0};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) return SoundResult::InvalidFile;
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{sound};
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0 ||
        info.frames > int64_t{1} << 31)
        return SoundResult::InvalidFile;
    // Filled in for sounds kept compressed too, so their format and length are known before
    // decoding.
    aSound.channels = info.channels;
    aSound.rate = info.samplerate;
    aSound.frames = info.frames;
    const bool compressed = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
    if (!aDecode && compressed) {
        aSound.bytes = std::move(aBytes);
        aSound.decoded = false;
        return SoundResult::Success;
    }
    // A frame holds one sample per channel: 1000 stereo frames need 2000 values.
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sound, samples.data(), info.frames);
    if (read != info.frames || sf_error(sound) != SF_ERR_NO_ERROR) return SoundResult::InvalidFile;
    aSound.samples = std::move(samples);
    aSound.decoded = true;
    return SoundResult::Success;
}

SoundResult ReadBank(const std::string& aFolder, const std::string& aName, bool aDecode,
                     std::shared_ptr<BankData>& aOut) {
    namespace fs = std::filesystem;
    if (aName.empty() || aName.find('/') != std::string::npos || aName.find('\\') != std::string::npos ||
        aName.find("..") != std::string::npos)
        return SoundResult::InvalidParameter;
    const fs::path folder = aFolder.empty() ? fs::path(".") : fs::path(aFolder);
    std::vector<uint8_t> text;
    if (!ReadFile(folder / (aName + ".bank"), text)) return SoundResult::FileNotFound;
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return SoundResult::InvalidFile;
    auto bank = std::make_shared<BankData>();
    try {
        for (const auto& [name, file] : Section(json, "sounds").items()) {
            const fs::path relative(file.get<std::string>());
            // A bank names files beside it or below it, never elsewhere.
            if (relative.is_absolute() ||
                std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".."; }))
                return SoundResult::InvalidFile;
            // The bank's own result names no file, so the one that failed is told here.
            std::vector<uint8_t> bytes;
            if (!ReadFile(folder / relative, bytes)) {
                Engine::EngineLog::Warning("sound bank " + aName + ": cannot read " + (folder / relative).string());
                return SoundResult::FileNotFound;
            }
            auto sound = std::make_shared<SoundData>();
            if (const auto result = ReadSound(std::move(bytes), aDecode, *sound); result != SoundResult::Success) {
                Engine::EngineLog::Warning("sound bank " + aName + ": " + (folder / relative).string() +
                                           " is not a readable sound");
                return result;
            }
            bank->sounds[name] = std::move(sound);
        }
        for (const auto& [name, parameter] : Section(json, "parameters").items()) {
            ParameterDef def;
            def.min = parameter.value("min", 0.0f);
            def.max = parameter.value("max", 1.0f);
            // Must come before the clamp, which is undefined for a min above max. With a range of
            // 0 to 1, a default of 3 becomes 1.
            if (!(def.min <= def.max)) return SoundResult::InvalidFile;
            def.def = std::clamp(parameter.value("default", def.min), def.min, def.max);
            bank->parameters[SoundEngine::GetIdFromString(name)] = def;
        }
        for (const auto& [name, event] : Section(json, "events").items())
            bank->events[SoundEngine::GetIdFromString(name)] = ReadEvent(event, *bank);
    } catch (const std::exception&) {
        return SoundResult::InvalidFile;
    }
    // Set only on success; the failures above return with aOut as it was.
    aOut = std::move(bank);
    return SoundResult::Success;
}

}  // namespace Sound
