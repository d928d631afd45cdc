#pragma once

// Reading the members of the SDK's JSON texts the way the telemetry and download settings are
// written: integers from their text form, texts as they stand.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace detail {

/// A JSON integer, or a string of decimal digits with an optional sign; throws std::runtime_error
/// for anything else or a value outside 32 bits.
int32_t JsonInteger(const nlohmann::json& aValue);
/// A string as it is; any other value as its JSON text.
std::string JsonText(const nlohmann::json& aValue);

}  // namespace detail
