#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvalin::Game::Config {

/// One event of an instance: its type and event id, icon, stronghold, speech bubble, display range,
/// shader and facing settings.
/// A text-payload record: its fields, in this order, are the columns of its table and of its CSV
/// file; a new one holds 0, empty texts and empty arrays.
struct InstanceEvent {
    int64_t Id = 0;
    int64_t EventType = 0;
    int64_t EventId = 0;
    std::string IdentifyIcon;
    int64_t PreStronghold = 0;
    int64_t SpeechBubbles = 0;
    int64_t IsDisplayRange = 0;
    int64_t DisplayRange = 0;
    int64_t ShaderUsed = 0;
    int64_t PeopleTowards = 0;
    int64_t IsInstanceProgress = 0;
    int64_t version = 0;
};

}  // namespace Quorvalin::Game::Config
