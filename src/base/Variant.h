#pragma once

#include "base/Markers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Object;

/// A value as reflection sees it: what settings, templates, scenes and reports read and write.
///
/// Records (value types such as Vector3) are maps of their fields, in declaration order; lists and
/// arrays are lists; enumerations are integers; objects are shared references.
class QV_NO_SCRIPT Variant {
public:
    using List = std::vector<Variant>;
    using Map = std::vector<std::pair<std::string, Variant>>;
    enum class Kind { Null, Bool, Int, Double, String, Object, List, Map };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool aValue) : mValue(aValue) {}
    Variant(int aValue) : mValue(int64_t{aValue}) {}
    Variant(int64_t aValue) : mValue(aValue) {}
    Variant(double aValue) : mValue(aValue) {}
    Variant(std::string aValue) : mValue(std::move(aValue)) {}
    Variant(const char* aValue) : mValue(std::string(aValue)) {}
    Variant(std::shared_ptr<Object> aValue);
    Variant(List aValue) : mValue(std::move(aValue)) {}
    Variant(Map aValue) : mValue(std::move(aValue)) {}

    Kind GetKind() const { return static_cast<Kind>(mValue.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Double; }

    bool AsBool() const;
    /// Integers as they are, doubles truncated toward zero, bools as 0 or 1; 0 otherwise.
    int64_t AsInt() const;
    double AsDouble() const;
    /// The text of a string; empty otherwise.
    const std::string& AsString() const;
    const std::shared_ptr<Object>& AsObject() const;
    const List& AsList() const;
    const Map& AsMap() const;
    List& MutableList() { return std::get<List>(mValue); }
    Map& MutableMap() { return std::get<Map>(mValue); }

    /// The entry of a map by key, or null.
    const Variant* Find(std::string_view aKey) const;

    /// JSON form; an object becomes null.
    nlohmann::json ToJson() const;
    static Variant FromJson(const nlohmann::json& aJson);

    friend bool operator==(const Variant& aLeft, const Variant& aRight) { return aLeft.mValue == aRight.mValue; }

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Object>, List, Map> mValue;
};

}  // namespace Engine
