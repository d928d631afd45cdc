/*
 * Turns the text of configuration cells into Variant values and back, and splits and quotes CSV
 * text. ProcessProperty looks up the config type name in fixed tables, then converts a scalar
 * directly or hands an array to one of the two array parsers, which strip brackets, split the text
 * and convert part by part. A scalar that fails becomes null, whereas a failing array element is
 * logged and replaced, so the array keeps its shape. The writers go the other way and share
 * ValueToString. The CSV scanners work on their own, without the type tables. The only static data
 * is built once and then read.
 */
#include "host/config/codec/ConfigUtils.h"

#include <charconv>
#include <map>
#include <regex>

#include "host/core/log/Log.h"

namespace Quorvalin::Framework::Config {
namespace {

using Engine::Variant;

// std::less<> lets the maps be searched with a string_view without building a std::string for each
// lookup.
struct Tables {
    std::map<std::string, ConfValueType, std::less<>> configToHost;
    std::map<std::string, std::string, std::less<>> elementType;
    std::map<std::string, int, std::less<>> dimension;
};

const Tables& TheTables() {
    // Built on the first call; the language makes that initialization run once even when several
    // threads arrive together.
    static const Tables tables = [] {
        using T = ConfValueType;
        Tables t;
        // Several names share one value type, so this table cannot be reversed; HostTypeToConfig
        // picks one name for each type.
        t.configToHost = {{"int", T::Int},
                          {"int64", T::Int},
                          {"int[]", T::IntArray},
                          {"int64[]", T::IntArray},
                          {"int[][]", T::IntArray2},
                          {"int64[][]", T::IntArray2},
                          {"float", T::Float},
                          {"float[]", T::FloatArray},
                          {"float[][]", T::FloatArray2},
                          {"string", T::String},
                          {"assetpath", T::String},
                          {"string[]", T::StringArray},
                          {"assetpath[]", T::StringArray},
                          {"sceneconf[]", T::StringArray},
                          {"string[][]", T::StringArray2}};
        // The names on the right must themselves be keys of configToHost, because ProcessProperty
        // looks the element name up there.
        t.elementType = {{"string[]", "string"},  {"string[][]", "string"}, {"int[]", "int"},
                         {"int[][]", "int"},      {"int64[]", "int"},       {"int64[][]", "int"},
                         {"float[]", "float"},    {"float[][]", "float"},   {"sceneconf[]", "string"},
                         {"assetpath", "string"}, {"assetpath[]", "string"}};
        // A name must be listed here for ProcessProperty to accept it. An array name also needs an
        // elementType entry; a scalar name does not, since scalars convert by the property's type.
        t.dimension = {{"int", 0},       {"int64", 0},     {"float", 0},       {"string", 0},
                       {"assetpath", 0}, {"sceneconf", 0}, {"int[]", 1},       {"int64[]", 1},
                       {"float[]", 1},   {"string[]", 1},  {"assetpath[]", 1}, {"sceneconf[]", 1},
                       {"int[][]", 2},   {"int64[][]", 2}, {"float[][]", 2},   {"string[][]", 2}};
        return t;
    }();
    return tables;
}

// Strips spaces and tabs only, so a '\r' or '\n' stays and makes a number fail. The result points
// into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view aText) {
    while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t')) aText.remove_prefix(1);
    while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t')) aText.remove_suffix(1);
    return aText;
}

// Names the type in conversion errors; an array type is reported by its element type, so IntArray
// gives "int64".
const char* TypeName(ConfValueType aType) {
    switch (ConfigUtils::ElementOf(aType)) {
        case ConfValueType::Int:
            return "int64";
        case ConfValueType::Float:
            return "float";
        case ConfValueType::String:
            return "string";
        default:
            return "none";
    }
}

/// A scalar of type `aType` from its text; null when it does not convert.
Variant Scalar(ConfValueType aType, const std::string& aText) {
    std::string_view text = Trimmed(aText);
    // std::from_chars skips no leading blanks and refuses a '+', so both are taken off first: "
    // +12 " is read as "12".
    if (!text.empty() && text.front() == '+' && aType != ConfValueType::String) text.remove_prefix(1);
    switch (aType) {
        case ConfValueType::Int: {
            int64_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The end check makes the whole text count: "12abc" stops at 'a' and gives null, as
            // does a number outside the 64-bit range.
            if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
            return value;
        }
        case ConfValueType::Float: {
            float value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
            // Parsed at float precision and only then widened, so that ValueToString can narrow it
            // again and get the same float.
            return static_cast<double>(value);
        }
        case ConfValueType::String:
            // A string keeps its outer blanks: this returns the original text, not the trimmed
            // view.
            return aText;
        // Array types and None end here as null, so array callers have to pass the element type.
        default:
            return {};
    }
}

Variant Initial(ConfValueType aElement) {
    switch (aElement) {
        case ConfValueType::Int:
            return int64_t{0};
        case ConfValueType::Float:
            return 0.0;
        default:
            return std::string();
    }
}

/// Converts an element, logging one that does not; an element that fails keeps its initial value.
Variant Element(ConfValueType aElement, const std::string& aText) {
    Variant value = Scalar(aElement, aText);
    if (value.IsNull()) {
        Log::Fatal("Convert change type err! Value {0}, Property type {1}.", aText, TypeName(aElement));
        return Initial(aElement);
    }
    return value;
}

std::string RemoveAll(std::string aText, const std::vector<std::string>& aInvalid) {
    for (const auto& bad : aInvalid) {
        // An empty text would be found at the same position forever and erase nothing, so the loop
        // would not end.
        if (bad.empty()) continue;
        // The search goes on from the erased spot, so a match formed across the gap may stay:
        // taking "ab" out of "aabb" leaves "ab".
        for (size_t at = aText.find(bad); at != std::string::npos; at = aText.find(bad, at))
            aText.erase(at, bad.size());
    }
    return aText;
}

bool IsBlank(const std::string& aText) { return Trimmed(aText).empty(); }

// Tells SplitString whether a plain text search will do: "," has no regex characters, while the
// row separator has brackets and a backslash.
bool HasRegexSyntax(const std::string& aPattern) {
    return aPattern.find_first_of("\\^$.|?*+()[]{}") != std::string::npos;
}

size_t CountMatches(const std::string& aText, const std::string& aSeparator) {
    // SplitString returns at least one part, even for an empty text, so the subtraction cannot
    // wrap below zero.
    return ConfigUtils::SplitString(aText, aSeparator).size() - 1;
}

}  // namespace

const std::vector<std::string>& ConfigUtils::StringToArrayInvalidList() {
    static const std::vector<std::string> list = {"[", "]"};
    return list;
}

// The match is exact, with no trimming or case folding: "Int" and " int" both give nullopt.
std::optional<ConfValueType> ConfigUtils::ConfigToHostType(std::string_view aConfigType) {
    auto it = TheTables().configToHost.find(aConfigType);
    if (it == TheTables().configToHost.end()) return std::nullopt;
    return it->second;
}

// Not a full inverse of ConfigToHostType: "int64" becomes Int and comes back as "int", and
// "assetpath" comes back as "string".
std::optional<std::string> ConfigUtils::HostTypeToConfig(ConfValueType aType) {
    switch (aType) {
        case ConfValueType::Int:
            return "int";
        case ConfValueType::IntArray:
            return "int[]";
        case ConfValueType::IntArray2:
            return "int[][]";
        case ConfValueType::Float:
            return "float";
        case ConfValueType::FloatArray:
            return "float[]";
        case ConfValueType::FloatArray2:
            return "float[][]";
        case ConfValueType::String:
            return "string";
        case ConfValueType::StringArray:
            return "string[]";
        case ConfValueType::StringArray2:
            return "string[][]";
        case ConfValueType::None:
            break;
    }
    return std::nullopt;
}

// A result does not prove that the name is an array type: "assetpath" gives "string", while "int"
// gives nullopt. CSVTypeDimensionality answers that question.
std::optional<std::string> ConfigUtils::ArrayElementType(std::string_view aConfigType) {
    auto it = TheTables().elementType.find(aConfigType);
    if (it == TheTables().elementType.end()) return std::nullopt;
    return it->second;
}

// nullopt means an unknown name and must be kept apart from 0, a known scalar; ProcessProperty
// relies on the difference.
std::optional<int> ConfigUtils::CSVTypeDimensionality(std::string_view aConfigType) {
    auto it = TheTables().dimension.find(aConfigType);
    if (it == TheTables().dimension.end()) return std::nullopt;
    return it->second;
}

int ConfigUtils::HostTypeDimensionality(ConfValueType aType) {
    switch (aType) {
        case ConfValueType::IntArray:
        case ConfValueType::FloatArray:
        case ConfValueType::StringArray:
            return 1;
        case ConfValueType::IntArray2:
        case ConfValueType::FloatArray2:
        case ConfValueType::StringArray2:
            return 2;
        // Scalars and None both give 0, so this cannot tell whether a type is valid.
        default:
            return 0;
    }
}

ConfValueType ConfigUtils::ElementOf(ConfValueType aType) {
    switch (aType) {
        case ConfValueType::IntArray:
        case ConfValueType::IntArray2:
            return ConfValueType::Int;
        case ConfValueType::FloatArray:
        case ConfValueType::FloatArray2:
            return ConfValueType::Float;
        case ConfValueType::StringArray:
        case ConfValueType::StringArray2:
            return ConfValueType::String;
        default:
            return aType;
    }
}

// Goes down at most two list levels and then needs a scalar. A nested vector of float is List,
// List, then a 4-byte Float, which gives FloatArray2; a third list level gives None.
ConfValueType ConfigUtils::TypeOfShape(const Engine::TypeShape* aShape) {
    if (!aShape) return ConfValueType::None;
    auto scalar = [](const Engine::TypeShape* aScalar) {
        if (!aScalar) return ConfValueType::None;
        // The size has to match exactly, since the tables know one integer width and one float
        // width: a 4-byte int or an 8-byte double gives None.
        if (aScalar->kind == Engine::ShapeKind::Int && aScalar->size == 8) return ConfValueType::Int;
        if (aScalar->kind == Engine::ShapeKind::Float && aScalar->size == 4) return ConfValueType::Float;
        if (aScalar->kind == Engine::ShapeKind::String && !aScalar->pointer) return ConfValueType::String;
        return ConfValueType::None;
    };
    if (aShape->kind != Engine::ShapeKind::List) return scalar(aShape);
    const Engine::TypeShape* element = aShape->element;
    if (element && element->kind == Engine::ShapeKind::List) {
        switch (scalar(element->element)) {
            case ConfValueType::Int:
                return ConfValueType::IntArray2;
            case ConfValueType::Float:
                return ConfValueType::FloatArray2;
            case ConfValueType::String:
                return ConfValueType::StringArray2;
            default:
                return ConfValueType::None;
        }
    }
    switch (scalar(element)) {
        case ConfValueType::Int:
            return ConfValueType::IntArray;
        case ConfValueType::Float:
            return ConfValueType::FloatArray;
        case ConfValueType::String:
            return ConfValueType::StringArray;
        default:
            return ConfValueType::None;
    }
}

// For an array, aKeyType alone decides the element type and aPropertyType is not consulted; for a
// scalar, aKeyType only has to be known and aPropertyType drives the conversion.
Variant ConfigUtils::ProcessProperty(std::string_view aKeyType, const std::string& aKeyValue,
                                     ConfValueType aPropertyType) {
    auto dimension = CSVTypeDimensionality(aKeyType);
    if (!dimension) {
        Log::Warn("Unknown config type {0} for the value {1}", std::string(aKeyType), aKeyValue);
        return {};
    }
    if (*dimension > 0) {
        // Two lookups lead from the array name to its element's value type: "int64[][]" gives
        // "int", which gives Int.
        auto elementName = ArrayElementType(aKeyType);
        auto element = elementName ? ConfigToHostType(*elementName) : std::nullopt;
        if (!element) return {};
        if (*dimension == 2)
            return ProcessStringToArrayT(*element, aKeyValue, STRING_TO_ARRAY_ELEMENT_SEPARATOR,
                                         STRING_TO_ARRAY_ARRAY_SEPARATOR, StringToArrayInvalidList());
        return ProcessStringToArray(*element, aKeyValue, STRING_TO_ARRAY_ELEMENT_SEPARATOR, StringToArrayInvalidList());
    }
    // An empty cell is null without a log entry. A cell of blanks goes on: it stays as it is for a
    // string, but fails and is logged for a number.
    if (aKeyValue.empty()) return {};
    Variant value = Scalar(aPropertyType, aKeyValue);
    if (value.IsNull())
        Log::Fatal("Convert change type err! Value {0}, Property type {1}.", aKeyValue, TypeName(aPropertyType));
    return value;
}

Variant ConfigUtils::ProcessStringToArray(ConfValueType aType, const std::string& aValue,
                                          const std::string& aElementSeparator,
                                          const std::vector<std::string>& aInvalidStr) {
    if (aValue.empty()) return {};
    const std::string text = RemoveAll(aValue, aInvalidStr);
    // A cell holding just "[]" is empty once stripped and gives null, not an empty list.
    if (text.empty()) return {};
    Variant::List list;
    // "[1,,3]" is stripped to "1,,3" and gives 1, 0, 3. The empty part is filled in silently,
    // whereas "x" in its place would also give 0 but be logged.
    for (const auto& part : SplitString(text, aElementSeparator))
        list.push_back(part.empty() ? Initial(aType) : Element(aType, part));
    return list;
}

Variant ConfigUtils::ProcessStringToArrayT(ConfValueType aType, const std::string& aValue,
                                           const std::string& aElementSeparator, const std::string& aArraySeparator,
                                           const std::vector<std::string>& aInvalidStr) {
    if (IsBlank(aValue)) return {};
    // Rows are split while the brackets are still there, because the brackets mark the row
    // borders. "[[1,2],[3,4,5]]" splits into "[[1,2" and "3,4,5]]". With the default separator a
    // space, as in "], [", does not match, and the two rows would become one.
    const std::vector<std::string> rows = SplitString(aValue, aArraySeparator);
    size_t width = 0;
    // Finds the widest row before any is built, so all rows get one length: 2 and 3 elements give
    // width 3, and the first row ends as 1, 2, 0.
    for (const auto& row : rows) width = std::max(width, CountMatches(row, aElementSeparator) + 1);
    Variant::List result;
    for (const auto& raw : rows) {
        Variant::List row(width, Initial(aType));
        const std::string text = RemoveAll(raw, aInvalidStr);
        // A row with nothing left after stripping keeps its initial values: "[[1,2],[]]" gives 1,
        // 2 and 0, 0.
        if (!IsBlank(text)) {
            const auto parts = SplitString(text, aElementSeparator);
            // Checks both bounds: a row may be shorter than the width, and stripping texts that
            // contain the separator can change the number of parts.
            for (size_t j = 0; j < width && j < parts.size(); ++j)
                if (!parts[j].empty()) row[j] = Element(aType, parts[j]);
        }
        result.emplace_back(std::move(row));
    }
    return result;
}

std::string ConfigUtils::ValueToString(const Variant& aValue) {
    switch (aValue.GetKind()) {
        case Variant::Kind::Int:
            return std::to_string(aValue.AsInt());
        case Variant::Kind::Double: {
            char buffer[64];
            // Narrowing to float first gives the short form: a stored 0.1f prints as "0.1", while
            // its double value would print many more digits.
            auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(aValue.AsDouble()));
            return error == std::errc() ? std::string(buffer, end) : std::string();
        }
        case Variant::Kind::String:
            return aValue.AsString();
        case Variant::Kind::Bool:
            return aValue.AsBool() ? "1" : "0";
        default:
            return {};
    }
}

std::string ConfigUtils::ProcessArrayToString(const Variant& aArray, const std::string& aElementSeparator) {
    if (aArray.GetKind() != Variant::Kind::List) return {};
    std::string text;
    // A flag, not a test for empty text, decides on the separator; otherwise a leading empty
    // element would vanish. An empty text followed by "a" gives ",a".
    bool first = true;
    for (const auto& element : aArray.AsList()) {
        if (!first) text += aElementSeparator;
        first = false;
        text += ValueToString(element);
    }
    return text;
}

// aArraySeparator is inserted literally here, so it is not the regular expression used for
// reading. With "," for both separators and the template "[{0}]", the rows become "[1,2]" and
// "[3,4]", are joined to "[1,2],[3,4]" and wrapped once more.
std::string ConfigUtils::ProcessArrayTToString(const Variant& aArray, const std::string& aElementSeparator,
                                               const std::string& aArraySeparator, const std::string& aArrayTemplate) {
    if (aArray.GetKind() != Variant::Kind::List) return {};
    auto place = [&](const std::string& aText) {
        std::string out = aArrayTemplate;
        // Replaces the first "{0}" only and does not scan the inserted text, so braces in a value
        // stay as they are. A template without "{0}" is returned unchanged and the values do not
        // appear.
        const size_t at = out.find("{0}");
        return at == std::string::npos ? out : out.replace(at, 3, aText);
    };
    std::string rows;
    bool first = true;
    for (const auto& row : aArray.AsList()) {
        if (!first) rows += aArraySeparator;
        first = false;
        rows += place(ProcessArrayToString(row, aElementSeparator));
    }
    return place(rows);
}

bool ConfigUtils::Contains(const std::vector<std::string>* aStringArray, const std::string& aString) {
    if (!aStringArray) return false;
    for (const auto& s : *aStringArray)
        if (s == aString) return true;
    return false;
}

std::vector<std::string> ConfigUtils::SplitString(const std::string& aStr, const std::string& aSeparator) {
    std::vector<std::string> parts;
    // An empty separator means no split: the whole text comes back as one part.
    if (aSeparator.empty()) return {aStr};
    // A separator without regex characters matches only itself, so a plain search gives the same
    // parts and saves compiling an expression.
    if (!HasRegexSyntax(aSeparator)) {
        size_t start = 0;
        for (size_t at = aStr.find(aSeparator); at != std::string::npos; at = aStr.find(aSeparator, start)) {
            parts.push_back(aStr.substr(start, at - start));
            start = at + aSeparator.size();
        }
        // The rest is added even when empty: "a,,b," gives "a", "", "b", "", and an empty text
        // gives one empty part.
        parts.push_back(aStr.substr(start));
        return parts;
    }
    // Compiled on each call; a malformed pattern makes std::regex throw std::regex_error.
    const std::regex separator(aSeparator);
    // The -1 asks for the stretches between the matches instead of the matches. For "a],[b],["
    // with the row separator this yields "a" and "b", and the check after the loop adds the empty
    // third part.
    std::sregex_token_iterator it(aStr.begin(), aStr.end(), separator, -1), end;
    for (; it != end; ++it) parts.push_back(*it);
    // The token iterator drops a last empty part that a split keeps.
    if (parts.empty() || std::regex_search(aStr, std::regex("(" + aSeparator + ")$"))) parts.emplace_back();
    return parts;
}

// Reads one record, so a '\n' outside quotes only starts another field; SplitAsCsv is the one that
// makes rows. The text a,"b ""c"", d" gives two fields: a and b "c", d. An empty text gives one
// empty field.
int ConfigUtils::SplitString(const std::string& aStr, std::vector<std::string>& aResult) {
    aResult.clear();
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < aStr.size(); ++i) {
        const char c = aStr[i];
        if ((c == ',' || c == '\n') && !quoted) {
            aResult.push_back(std::move(field));
            field.clear();
        } else if (c == '"') {
            // A quote opens a group anywhere in a field, not just at its start; one that is not
            // closed takes in the rest of the text.
            if (!quoted) {
                quoted = true;
            } else if (i + 1 < aStr.size() && aStr[i + 1] == '"') {
                field += '"';
                // Steps over the second quote of the pair, which would otherwise be read as the
                // closing one.
                ++i;
            } else {
                quoted = false;
            }
        } else {
            field += c;
        }
    }
    // Removes the '\r' left when a text with "\r\n" line ends was cut at '\n'. Fields ended
    // earlier by ',' or '\n' keep theirs.
    std::erase(field, '\r');
    aResult.push_back(std::move(field));
    return 0;
}

std::vector<std::vector<std::string>> ConfigUtils::SplitAsCsv(const std::string& aStr) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // hasField records that the current field has begun, which an empty field text alone cannot
    // show.
    bool quoted = false, hasField = false;
    for (size_t i = 0; i < aStr.size(); ++i) {
        const char c = aStr[i];
        if (c == '"') {
            // Set by the quote itself, so a last line of just "" counts as a row with one empty
            // field.
            hasField = true;
            if (!quoted) {
                quoted = true;
            } else if (i + 1 < aStr.size() && aStr[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (quoted) {
            // Comes before the tests for line ends and ',', so inside quotes those characters,
            // '\r' included, are plain field text.
            field += c;
        } else if (c == '\n') {
            // The field is added even when empty, so a blank line becomes a row with one empty
            // field.
            row.push_back(std::move(field));
            field.clear();
            hasField = false;
            rows.push_back(std::move(row));
            row.clear();
        } else if (c == '\r') {
            // dropped outside quotes
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            hasField = false;
        } else {
            field += c;
            hasField = true;
        }
    }
    // Adds a last line that has no '\n'. After "a,b\n" all three tests fail and no extra row
    // appears; after "a," the row already holds "a", so the empty field behind the comma is kept.
    if (!row.empty() || hasField || !field.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes what both CSV scanners read back as the same field: say "hi" becomes "say ""hi""". Outer
// spaces need no quotes, since the scanners do not trim.
std::string ConfigUtils::QuoteField(const std::string& aField) {
    if (aField.find_first_of(",\"\r\n") == std::string::npos) return aField;
    std::string out = "\"";
    for (char c : aField) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace Quorvalin::Framework::Config
