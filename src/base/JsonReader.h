#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Markers.h"

namespace Engine {

/// Reads JSON text in one pass, front to back, straight into the caller's own records: no tree of
/// values is built, so a large file costs one walk over its bytes and the records' own allocations.
///
/// The caller walks the values in the order they stand: `Object` hands over each key, and the
/// caller then reads that key's value with one of the reads below or passes it with `Skip`. A read
/// of another kind of value than asked passes the value and reports false, so a field keeps its
/// default. It accepts exactly what RFC 8259 calls JSON (strict UTF-8, no trailing commas, an
/// optional byte-order mark); the first fault makes the reader failed, and every later read then
/// does nothing and reports false. Not thread-safe; the text must outlive the reader.
class QV_NO_SCRIPT JsonReader {
public:
    enum class Kind { End, Null, Bool, Number, String, Array, Object };

    explicit JsonReader(std::string_view aText);
    /// The reader keeps a view of its text: a temporary would die under it.
    explicit JsonReader(std::string&&) = delete;
    explicit JsonReader(const char* aText) : JsonReader(std::string_view(aText)) {}

    /// The kind of the next value; End when the text has none there or the reader has failed.
    Kind Peek();
    /// True once a fault was met (or reported by `Fail`).
    bool Failed() const { return mFailed; }
    /// Marks the text as unusable: the caller's own check failed. Every later read does nothing.
    void Fail() { mFailed = true; }
    /// True when the reader has not failed and nothing but white space follows the last value.
    bool Finish();

    /// Reads a number into `aValue`; false, passing the value, when it is of another kind.
    bool Number(double& aValue);
    /// Reads a string (escapes decoded) into `aValue`; false, passing the value, otherwise.
    bool String(std::string& aValue);
    /// Passes the next value, however deep.
    bool Skip();

    /// Reads an object: calls `aEachKey(std::string_view key)` once per member, in text order; the
    /// call must read or skip the member's value. The key's text is valid only until that value is
    /// read. False, passing the value, when the next value is not an object.
    template <class F>
    bool Object(F&& aEachKey) {
        if (!Open('{')) return false;
        for (bool more = First('}'); more; more = Next('}')) {
            std::string_view key;
            if (!Key(key)) return false;
            aEachKey(key);
            if (mFailed) return false;
        }
        return !mFailed;
    }
    /// Reads an array: calls `aEachItem()` once per item, which must read or skip the item.
    template <class F>
    bool Array(F&& aEachItem) {
        if (!Open('[')) return false;
        for (bool more = First(']'); more; more = Next(']')) {
            aEachItem();
            if (mFailed) return false;
        }
        return !mFailed;
    }

private:
    // Opens a container of the bracket `aOpen`; another kind of value is passed.
    bool Open(char aOpen);
    // After the opening bracket: true when an item follows, false at the closing bracket.
    bool First(char aClose);
    // After an item: true when "," and another item follow, false at the closing bracket.
    bool Next(char aClose);
    bool Key(std::string_view& aKey);
    void SkipSpace();
    // Reads the string at the cursor; a view into the text when it has no escapes, else into `aScratch`.
    bool ScanString(std::string_view& aValue, std::string& aScratch);
    bool ScanNumber(double* aValue);
    bool ScanLiteral(std::string_view aWord);
    bool SkipScalar();
    bool Fault();

    std::string_view mText;
    size_t mAt = 0;
    bool mFailed = false;
    std::string mKey;
    std::string mValue;
};

}  // namespace Engine
