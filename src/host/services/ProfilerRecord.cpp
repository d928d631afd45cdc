/*
 * Pairs begin and end marks of loading stages and turns each matched pair into one JSON report
 * with the elapsed time. The begin and end methods build the same five-level object and hand it as
 * text to record, which derives a map key from it, stores the start time or takes it out again,
 * and reports on the end mark. The map is shared by all threads under one lock. loadingRecord
 * bypasses the map and reports its arguments at once.
 */
#include "host/services/ProfilerRecord.h"

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "host/services/Platform.h"
#include "platform/engine/core/EngineLog.h"

const std::string ProfilerRecord::K_KINGDOM = "kingdom";
const std::string ProfilerRecord::K_PHYLUM = "phylum";
const std::string ProfilerRecord::K_CLASS = "class";
const std::string ProfilerRecord::K_FAMILY = "family";
const std::string ProfilerRecord::K_GENUS = "genus";
const std::string ProfilerRecord::K_EVENT_NAME = "event_name";
const std::string ProfilerRecord::K_VALUE = "value";
const std::string ProfilerRecord::K_VALUE2 = "value2";
const std::string ProfilerRecord::K_VALUE3 = "value3";

namespace {

using Json = nlohmann::ordered_json;

std::mutex gRecordLock;
std::map<std::string, int64_t> sceneRecord;  // stage key → begin, Unix milliseconds

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Shared by begin and end, so both marks of a stage yield the same five levels and therefore the
// same key. The ordered JSON type keeps the members in the order they are set here.
Json Stage(const std::string& aPhylum, const std::string& aClass, const std::string& aFamily,
           const std::string& aGenus) {
    Json values;
    values[ProfilerRecord::K_KINGDOM] = "loading";
    values[ProfilerRecord::K_PHYLUM] = aPhylum;
    values[ProfilerRecord::K_CLASS] = aClass;
    values[ProfilerRecord::K_FAMILY] = aFamily;
    values[ProfilerRecord::K_GENUS] = aGenus;
    return values;
}

}  // namespace

void ProfilerRecord::beginLoadingRecord(const std::string& phylum, const std::string& clazz, const std::string& family,
                                        const std::string& genus) {
    record(Stage(phylum, clazz, family, genus).dump(), ActionType::begin);
}

void ProfilerRecord::endLoadingRecord(const std::string& phylum, const std::string& clazz, const std::string& family,
                                      const std::string& genus, int64_t value2, int64_t value3) {
    auto values = Stage(phylum, clazz, family, genus);
    values[K_VALUE2] = value2;
    values[K_VALUE3] = value3;
    record(values.dump(), ActionType::end);
}

void ProfilerRecord::loadingRecord(const std::string& kindom, const std::string& phylum, const std::string& clazz,
                                   const std::string& family, const std::string& genus, const std::string& event_name,
                                   int64_t value, int64_t value2, int64_t value3) {
    Json values;
    values[K_KINGDOM] = kindom;
    values[K_PHYLUM] = phylum;
    values[K_CLASS] = clazz;
    values[K_FAMILY] = family;
    values[K_GENUS] = genus;
    values[K_VALUE] = value;
    values[K_VALUE2] = value2;
    values[K_VALUE3] = value3;
    values[K_EVENT_NAME] = event_name;
    Platform::addSceneReport(values.dump());
}

void ProfilerRecord::record(const std::string& jsonValues, ActionType type) {
    auto values = Json::parse(jsonValues);
    // All five levels must be present before the key is built, because operator[] on a missing
    // member would insert a null into the object that is later reported.
    for (const auto* key : {&K_KINGDOM, &K_PHYLUM, &K_CLASS, &K_FAMILY, &K_GENUS})
        if (!values.contains(*key)) {
            Engine::EngineLog::Warning("参数不包含必要字段, 请检查" + jsonValues);
            return;
        }
    if (type != ActionType::begin && type != ActionType::end) {
        Engine::EngineLog::Warning("type 错误");
        return;
    }
    // A string is taken without its JSON quotes; another type is used as its JSON text, so the
    // number 3 becomes "3".
    auto text = [&](const std::string& aKey) {
        const auto& value = values[aKey];
        return value.is_string() ? value.get<std::string>() : value.dump();
    };
    // For the levels loading, ui, main, open and first the key is "loading|ui|main|open|first".
    const std::string key =
        text(K_KINGDOM) + "|" + text(K_PHYLUM) + "|" + text(K_CLASS) + "|" + text(K_FAMILY) + "|" + text(K_GENUS);
    // Covers lookup and change together, so two threads marking the same stage cannot both act on
    // one entry.
    std::lock_guard guard(gRecordLock);
    if (type == ActionType::begin) {
        if (sceneRecord.count(key))
            Engine::EngineLog::Warning(key + "已存在");
        else
            sceneRecord[key] = NowMs();
        return;
    }
    auto it = sceneRecord.find(key);
    if (it == sceneRecord.end()) {
        Engine::EngineLog::Warning(key + "不存在");
        return;
    }
    const int64_t elapsed = NowMs() - it->second;
    // Removed before the elapsed time is checked, so the stage can begin again even when this
    // measurement is dropped.
    sceneRecord.erase(it);
    // The times come from the system clock, which can be set back between the two marks and make
    // the difference negative.
    if (elapsed < 0) {
        Engine::EngineLog::Warning(key + "时间出错" + std::to_string(elapsed));
        return;
    }
    // Written as a string: a begin at 1000 and an end at 2250 give "1250", while value2 and value3
    // stay numbers.
    values[K_VALUE] = std::to_string(elapsed);
    Platform::addSceneReport(values.dump());
}
