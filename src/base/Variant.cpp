/*
 * Reads a Variant as the type a caller asks for and converts it to and from JSON. Booleans and
 * numbers convert into one another; any other mismatch gives false, zero or an empty value instead
 * of an error, so the string "12" reads as the integer 0. The JSON conversions recurse through
 * lists and maps.
 */
#include "base/Variant.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/Object.h"

namespace Engine {

Variant::Variant(std::shared_ptr<Object> aValue) {
    // A null pointer is not stored, so a Variant made here holds an object only if there is one.
    if (aValue) mValue = std::move(aValue);
}

bool Variant::AsBool() const {
    switch (GetKind()) {
        case Kind::Bool:
            return std::get<bool>(mValue);
        case Kind::Int:
            return std::get<int64_t>(mValue) != 0;
        case Kind::Double:
            return std::get<double>(mValue) != 0;
        default:
            return false;
    }
}

int64_t Variant::AsInt() const {
    switch (GetKind()) {
        case Kind::Bool:
            return std::get<bool>(mValue) ? 1 : 0;
        case Kind::Int:
            return std::get<int64_t>(mValue);
        case Kind::Double: {
            double d = std::get<double>(mValue);
            // Casting a double that int64_t cannot hold is undefined, so NaN and infinities become
            // 0 and large values clamp. The limit 9.2e18 lies just below 2^63, so 9.21e18 already
            // gives INT64_MAX. The final cast drops the fraction: -2.7 becomes -2.
            if (!std::isfinite(d)) return 0;
            if (d >= 9.2e18) return INT64_MAX;
            if (d <= -9.2e18) return INT64_MIN;
            return static_cast<int64_t>(d);
        }
        default:
            return 0;
    }
}

double Variant::AsDouble() const {
    switch (GetKind()) {
        case Kind::Bool:
            return std::get<bool>(mValue) ? 1 : 0;
        case Kind::Int:
            // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(std::get<int64_t>(mValue));
        case Kind::Double:
            return std::get<double>(mValue);
        default:
            return 0;
    }
}

const std::string& Variant::AsString() const {
    // Static, so that the returned reference stays valid when the Variant holds no string.
    static const std::string empty;
    return GetKind() == Kind::String ? std::get<std::string>(mValue) : empty;
}

const std::shared_ptr<Object>& Variant::AsObject() const {
    static const std::shared_ptr<Object> none;
    return GetKind() == Kind::Object ? std::get<std::shared_ptr<Object>>(mValue) : none;
}

const Variant::List& Variant::AsList() const {
    static const List empty;
    return GetKind() == Kind::List ? std::get<List>(mValue) : empty;
}

const Variant::Map& Variant::AsMap() const {
    static const Map empty;
    return GetKind() == Kind::Map ? std::get<Map>(mValue) : empty;
}

// Searches in order, so the first of several equal keys wins. A Variant that is not a map gives
// null.
const Variant* Variant::Find(std::string_view aKey) const {
    for (const auto& [k, v] : AsMap())
        if (k == aKey) return &v;
    return nullptr;
}

nlohmann::json Variant::ToJson() const {
    switch (GetKind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return std::get<bool>(mValue);
        case Kind::Int:
            return std::get<int64_t>(mValue);
        case Kind::Double:
            return std::get<double>(mValue);
        case Kind::String:
            return std::get<std::string>(mValue);
        case Kind::Object:
            // Objects have no JSON form; writing null keeps the other list elements at their
            // positions.
            return nullptr;
        case Kind::List: {
            auto out = nlohmann::json::array();
            for (const auto& v : std::get<List>(mValue)) out.push_back(v.ToJson());
            return out;
        }
        case Kind::Map: {
            auto out = nlohmann::json::object();
            // Assignment lets the last of several equal keys win, unlike Find: with a=1 then a=2,
            // the JSON holds 2 and Find gives 1.
            for (const auto& [k, v] : std::get<Map>(mValue)) out[k] = v.ToJson();
            return out;
        }
    }
    return nullptr;
}

Variant Variant::FromJson(const nlohmann::json& aJson) {
    switch (aJson.type()) {
        case nlohmann::json::value_t::boolean:
            return aJson.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return aJson.get<int64_t>();
        case nlohmann::json::value_t::number_unsigned: {
            auto u = aJson.get<uint64_t>();
            // Values above INT64_MAX become doubles and may lose low digits: 18446744073709551615
            // turns into 18446744073709551616.
            return u > static_cast<uint64_t>(INT64_MAX) ? Variant(static_cast<double>(u)) : Variant(int64_t(u));
        }
        case nlohmann::json::value_t::number_float:
            return aJson.get<double>();
        case nlohmann::json::value_t::string:
            return aJson.get<std::string>();
        case nlohmann::json::value_t::array: {
            List list;
            for (const auto& v : aJson) list.push_back(FromJson(v));
            return list;
        }
        case nlohmann::json::value_t::object: {
            Map map;
            // nlohmann::json iterates its objects sorted by key, so the map gets that order, not
            // the order of the source text.
            for (auto it = aJson.begin(); it != aJson.end(); ++it) map.emplace_back(it.key(), FromJson(it.value()));
            return map;
        }
        default:
            return {};
    }
}

}  // namespace Engine
