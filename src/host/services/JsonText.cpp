/*
 * Reads JSON values through their text form, so the number 12 and the string "12" give the same
 * integer.
 */
#include "host/services/JsonText.h"

#include <charconv>
#include <limits>
#include <stdexcept>

namespace detail {

int32_t JsonInteger(const nlohmann::json& aValue) {
    const std::string text = aValue.is_string() ? aValue.get<std::string>() : aValue.dump();
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus sign.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    auto [stop, error] = std::from_chars(begin, end, value);
    // "12.5" fails because parsing stops at the point; 3000000000 parses but exceeds 32 bits.
    if (text.empty() || error != std::errc() || stop != end || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        throw std::runtime_error("\"" + text + "\" is not an integer");
    return static_cast<int32_t>(value);
}

std::string JsonText(const nlohmann::json& aValue) {
    return aValue.is_string() ? aValue.get<std::string>() : aValue.dump();
}

}  // namespace detail
