/*
 * Converts settings text into typed values and ties the file binder to a table of static classes.
 * LoadIniConfig parses the file into a local INIHelperExtend and passes it two callbacks into this
 * object: TypeConvert for values and TypeLookup for static sections. TypeConvert chooses by the
 * member's shape and builds on ParseNumber, Split and ParseTriple. An empty result means that the
 * text does not fit, and the binder then logs the entry and leaves the member alone.
 */
#include "host/core/settings/IniConfig.h"

#include <charconv>
#include <cstdint>

#include "base/Quaternion.h"
#include "base/Reflect.h"
#include "base/Vector3.h"
#include "host/core/paths/EnvPathString.h"
#include "host/core/settings/INIHelperExtend.h"

namespace Quorvalin::Framework::Config {

namespace {

using Engine::ShapeKind;
using Engine::Variant;

// Strips blanks and tabs only, which is what lets the parts of "1, 2, 3" parse as numbers.
std::string_view Trimmed(std::string_view aText) {
    while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t')) aText.remove_prefix(1);
    while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t')) aText.remove_suffix(1);
    return aText;
}

template <class T>
std::optional<T> ParseNumber(std::string_view aText) {
    aText = Trimmed(aText);
    // std::from_chars takes no leading '+', so one is dropped here: "+5" gives 5. It stays in
    // "+-5", which therefore fails instead of reading as -5.
    if (aText.size() > 1 && aText.front() == '+' && aText[1] != '-') aText.remove_prefix(1);
    T value{};
    const char* end = aText.data() + aText.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(aText.data(), end, value, std::chars_format::general);
    else
        result = std::from_chars(aText.data(), end, value);
    // The whole text must be used up: "12px" gives nothing, and so does "1.5" for an integer,
    // where parsing stops at the '.'. A number out of range for T also gives nothing.
    if (aText.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

// Gives one part more than there are separators, so an empty text yields one empty part and "a,,b"
// yields three. Parts keep their blanks.
std::vector<std::string> Split(const std::string& aText) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = aText.find(IniConfig::VALUE_SEP, start)) != std::string::npos; start = comma + 1)
        parts.push_back(aText.substr(start, comma - start));
    parts.push_back(aText.substr(start));
    return parts;
}

/// The first three parts as floats; zeros when there are fewer; nothing when one does not parse.
std::optional<Engine::Vector3> ParseTriple(const std::string& aText) {
    std::vector<std::string> parts = Split(aText);
    // Too few parts count as a zero vector, not as a failure: "5" gives (0, 0, 0), not (5, 0, 0).
    if (parts.size() < 3) return Engine::Vector3(0, 0, 0);
    Engine::Vector3 v;
    float* slots[] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i) {
        auto number = ParseNumber<float>(parts[static_cast<size_t>(i)]);
        if (!number) return std::nullopt;
        *slots[i] = *number;
    }
    return v;
}

template <class T>
Variant RecordVariant(const T& aRecord) {
    // The record may be a temporary of the caller, so its address is good only until the caller's
    // full expression ends.
    return Engine::RecordToVariant(Engine::TypeOf<T>(), &aRecord);
}

}  // namespace

// Only the address is stored, so the type description must outlive its use through this table.
void IniConfig::AddType(const std::string& aName, const Engine::TypeInfo& aType) { mTypeMap[aName] = &aType; }

void IniConfig::LoadIniConfig(Engine::Object& aObj, const std::string& aIniPath, bool aInApk) {
    // Parsing happens in this constructor. A missing or empty file leaves no sections, so the call
    // below then changes nothing on the object.
    INIHelperExtend file(aIniPath, aInApk);
    file.DeserializeObject(
        aObj, aObj.GetType(),
        [this](const std::string& aText, const Engine::TypeShape& aShape) { return TypeConvert(aText, aShape); },
        [this](const std::string& aName) { return TypeLookup(aName); });
}

const Engine::TypeInfo* IniConfig::TypeLookup(const std::string& aName) const {
    auto found = mTypeMap.find(aName);
    return found == mTypeMap.end() ? nullptr : found->second;
}

std::optional<Variant> IniConfig::TypeConvert(const std::string& aStr, const Engine::TypeShape& aType) const {
    const Engine::TypeInfo* type = aType.type ? aType.type() : nullptr;
    switch (aType.kind) {
        case ShapeKind::Enum:
            // Numbers are tried first and are not compared with the enumeration's members. A
            // member name is checked against the type but handed on as text, not as its number.
            if (auto number = ParseNumber<int64_t>(aStr)) return Variant(*number);
            if (type && type->EnumValue(aStr)) return Variant(aStr);
            return std::nullopt;
        case ShapeKind::Bool:
            // Any integer other than 0 is true, so "2" is true, while the word "true" does not
            // parse and gives nothing.
            if (auto number = ParseNumber<int64_t>(aStr)) return Variant(*number != 0);
            return std::nullopt;
        case ShapeKind::Int:
            if (auto number = ParseNumber<int64_t>(aStr)) return Variant(*number);
            return std::nullopt;
        case ShapeKind::UInt:
            if (auto number = ParseNumber<uint64_t>(aStr)) {
                // Values up to 9223372036854775807 travel as a signed integer; from
                // 9223372036854775808 on they would not fit one and travel as a double.
                if (*number > static_cast<uint64_t>(INT64_MAX)) return Variant(static_cast<double>(*number));
                return Variant(static_cast<int64_t>(*number));
            }
            return std::nullopt;
        case ShapeKind::Float:
            if (auto number = ParseNumber<double>(aStr)) return Variant(*number);
            return std::nullopt;
        case ShapeKind::String:
            return Variant(aStr);
        case ShapeKind::List:
            // Only lists of texts are supported. The parts are not trimmed: "a, b" gives "a" and "
            // b".
            if (aType.element && aType.element->kind == ShapeKind::String) {
                Variant::List parts;
                for (auto& part : Split(aStr)) parts.emplace_back(std::move(part));
                return Variant(std::move(parts));
            }
            return std::nullopt;
        case ShapeKind::Value:
            // Value types are told apart by the address of their type description, so this relies
            // on TypeOf giving the same one that the member's shape refers to.
            if (type == Engine::TypeOf<Engine::Vector3>()) {
                auto v = ParseTriple(aStr);
                return v ? std::optional<Variant>(RecordVariant(*v)) : std::nullopt;
            }
            if (type == Engine::TypeOf<Engine::Quaternion>()) {
                // Decided before ParseTriple, which would answer such a text with zero angles.
                // Three or more parts with a bad number among the first three still fail.
                if (Split(aStr).size() < 3) return RecordVariant(Engine::Quaternion::Identity());
                auto angles = ParseTriple(aStr);
                return angles ? std::optional<Variant>(RecordVariant(Engine::Quaternion::Euler(*angles)))
                              : std::nullopt;
            }
            if (type == Engine::TypeOf<Enviornment::EnvPathString>())
                return RecordVariant(Enviornment::EnvPathString(aStr));
            return std::nullopt;
        // Object members end here too: an entry cannot set one from text, but a section named
        // after the member's path can fill it.
        default:
            return std::nullopt;
    }
}

}  // namespace Quorvalin::Framework::Config
