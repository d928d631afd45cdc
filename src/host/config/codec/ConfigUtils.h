#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Markers.h"
#include "base/TypeInfo.h"
#include "base/Variant.h"

namespace Quorvalin::Framework::Config {

/// The value types a configuration record property may have.
enum class QV_NO_SCRIPT ConfValueType {
    None,   ///< a type the tables cannot hold
    Int,    ///< 64-bit signed integer
    Float,  ///< 32-bit float
    String,
    IntArray,
    FloatArray,
    StringArray,
    IntArray2,  ///< rectangular two-dimensional arrays
    FloatArray2,
    StringArray2,
};

/// Between the text of configuration cells and typed values, and the quote-aware splitters of the
/// CSV dialect.
///
/// Values are Engine::Variant: an integer as Int, a float as Double, a text as String, an array as a
/// List of those, a two-dimensional array as a List of Lists; null is "none". Floats are written in
/// the shortest form that reads back to the same float, with '.' whatever the locale. Any thread.
///
/// Scripts reach the texts and the splitters, with which they cut a text payload into its fields
/// and a struct row into its name, type and default lists; the typed conversions work in values
/// that have no script form.
class ConfigUtils {
public:
    /// Between the elements of an array cell.
    static inline const std::string STRING_TO_ARRAY_ELEMENT_SEPARATOR = ",";
    /// A regular expression, ],\[ , matching the "],[" between the rows of a two-dimensional array.
    static inline const std::string STRING_TO_ARRAY_ARRAY_SEPARATOR = "],\\[";
    /// The texts removed from an array cell before it is split: "[" and "]".
    static const std::vector<std::string>& StringToArrayInvalidList();

    // ---- The type tables ----
    /// "int", "int64" ... "sceneconf[]" to the value type; nullopt for a name with no value type.
    QV_NO_SCRIPT static std::optional<ConfValueType> ConfigToHostType(std::string_view aConfigType);
    /// "int", "int[]", "int[][]", "float"..., "string[][]"; nullopt for ConfValueType::None.
    QV_NO_SCRIPT static std::optional<std::string> HostTypeToConfig(ConfValueType aType);
    /// The config type name of an array type's elements ("int[][]" gives "int").
    QV_NO_SCRIPT static std::optional<std::string> ArrayElementType(std::string_view aConfigType);
    /// 0, 1 or 2 for a known config type name.
    QV_NO_SCRIPT static std::optional<int> CSVTypeDimensionality(std::string_view aConfigType);
    QV_NO_SCRIPT static int HostTypeDimensionality(ConfValueType aType);
    /// The element type of an array type (the type itself for a scalar).
    QV_NO_SCRIPT static ConfValueType ElementOf(ConfValueType aType);
    /// The value type of a registered property's C++ type: int64_t, float, std::string and their
    /// std::vector and nested std::vector forms; None for any other.
    QV_NO_SCRIPT static ConfValueType TypeOfShape(const Engine::TypeShape* aShape);

    // ---- Cell text to values ----
    /// The value of a cell text for a property of `aPropertyType`, read by the config type name; null
    /// when the text is empty or does not convert (then logged at Fatal: "Convert change type err!
    /// Value {0}, Property type {1}.").
    QV_NO_SCRIPT static Engine::Variant ProcessProperty(std::string_view aKeyType, const std::string& aKeyValue,
                                                        ConfValueType aPropertyType);
    /// An array of `aType` elements from "1,2,3" (the invalid texts removed first); null for an empty
    /// text. An empty element keeps its initial value (0 or the empty text).
    QV_NO_SCRIPT static Engine::Variant ProcessStringToArray(ConfValueType aType, const std::string& aValue,
                                                             const std::string& aElementSeparator,
                                                             const std::vector<std::string>& aInvalidStr);
    /// A rows-by-width array from "[[1,2],[3,4,5]]"; the width is that of the widest row, and missing
    /// elements keep their initial value. Null for an empty or blank text.
    QV_NO_SCRIPT static Engine::Variant ProcessStringToArrayT(ConfValueType aType, const std::string& aValue,
                                                              const std::string& aElementSeparator,
                                                              const std::string& aArraySeparator,
                                                              const std::vector<std::string>& aInvalidStr);

    // ---- Values to cell text ----
    /// The text form of a scalar: decimal digits, a float, the text itself; empty for null.
    QV_NO_SCRIPT static std::string ValueToString(const Engine::Variant& aValue);
    QV_NO_SCRIPT static std::string ProcessArrayToString(const Engine::Variant& aArray,
                                                         const std::string& aElementSeparator);
    /// Each row's elements joined and put into the template, the rows joined and put into it once more:
    /// "[[1,2],[3,4]]"; an array without rows gives "[]", no array the empty text.
    QV_NO_SCRIPT static std::string ProcessArrayTToString(const Engine::Variant& aArray,
                                                          const std::string& aElementSeparator,
                                                          const std::string& aArraySeparator,
                                                          const std::string& aArrayTemplate);

    /// A copy of a record; the copy shares nothing with the original, since records hold values.
    template <class T>
    QV_NO_SCRIPT static std::optional<T> DuplicateObject(const T* aSourceObject) {
        if (!aSourceObject) return std::nullopt;
        return *aSourceObject;
    }
    /// Whether some element equals the text exactly; false for no array.
    QV_NO_SCRIPT static bool Contains(const std::vector<std::string>* aStringArray, const std::string& aString);

    // ---- The CSV dialect ----
    /// The parts of `aStr` between the matches of the regular expression `aSeparator`.
    static std::vector<std::string> SplitString(const std::string& aStr, const std::string& aSeparator);
    /// The fields of one CSV record: double quotes group, a doubled double quote inside is one, ',' and
    /// '\n' outside quotes end a field; every '\r' is dropped from the last field. Returns 0.
    static int SplitString(const std::string& aStr, std::vector<std::string>& aResult);
    /// The rows of a CSV text, each a list of fields; '\r' outside quotes is dropped, and a last line
    /// without a line end is kept.
    static std::vector<std::vector<std::string>> SplitAsCsv(const std::string& aStr);
    /// A field as the dialect writes it: wrapped in double quotes, inner ones doubled, when it holds
    /// ',', a double quote, '\r' or '\n'; as it is otherwise.
    static std::string QuoteField(const std::string& aField);
};

}  // namespace Quorvalin::Framework::Config
