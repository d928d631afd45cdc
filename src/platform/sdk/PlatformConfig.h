#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace DesktopSdk {

/// The desktop platform's description: the JSON file that the environment variable
/// QUORVALIN_SDK_CONFIG names. docs/platform-sdk.md gives its keys.
struct PlatformConfig {
    /// The file that was read; empty when none is named.
    std::string path;
    /// The file's object; an empty object without a file or when it does not parse.
    nlohmann::json document = nlohmann::json::object();
    /// Where records go: the key "recordFile" (relative to the file's folder), by default
    /// "sdk-records.jsonl" beside the file; empty without a file, and records are then dropped.
    std::string recordFile;
    /// Why the file could not be used; empty when it could, or when none is named.
    std::string problem;

    /// Reads the file now. Any thread.
    static PlatformConfig Load();

    /// The member `aKey` as a text: a string as it is, any other JSON value as its JSON text, and
    /// `aFallback` when the member is missing or null.
    std::string Text(const std::string& aKey, const std::string& aFallback = "") const;
    /// The member `aKey` of the object member `aGroup`, as Text does.
    std::string Text(const std::string& aGroup, const std::string& aKey, const std::string& aFallback) const;
};

/// A JSON value as event or answer text: a string as it is, anything else as its JSON text.
std::string AsText(const nlohmann::json& aValue);

}  // namespace DesktopSdk
