/*
 * Checks and reads JSON through one cursor, mAt, that only moves forward. Peek skips white space
 * and judges the next value by its first byte; the typed reads and Skip then consume it.
 * Containers follow a fixed order: Open, then First, then for each item a Key (objects only), the
 * value and Next. A fault sets mFailed, after which Peek answers End and Next, Skip and Finish
 * report false, so loops in the caller wind down. Decoded text lands in two scratch buffers, mKey
 * for keys and mValue for values.
 */
#include "base/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a code point into a lead byte and tails of six bits each: 0x20AC becomes E2 82 AC.
// Callers must have joined surrogate pairs already, since a surrogate would be encoded here
// without complaint.
void AppendUtf8(std::string& aOut, uint32_t aCode) {
    if (aCode < 0x80) {
        aOut.push_back(static_cast<char>(aCode));
    } else if (aCode < 0x800) {
        aOut.push_back(static_cast<char>(0xC0 | (aCode >> 6)));
        aOut.push_back(static_cast<char>(0x80 | (aCode & 0x3F)));
    } else if (aCode < 0x10000) {
        aOut.push_back(static_cast<char>(0xE0 | (aCode >> 12)));
        aOut.push_back(static_cast<char>(0x80 | ((aCode >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCode & 0x3F)));
    } else {
        aOut.push_back(static_cast<char>(0xF0 | (aCode >> 18)));
        aOut.push_back(static_cast<char>(0x80 | ((aCode >> 12) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | ((aCode >> 6) & 0x3F)));
        aOut.push_back(static_cast<char>(0x80 | (aCode & 0x3F)));
    }
}

// The length of the well-formed UTF-8 sequence that starts `aText` at `aAt` (a byte of 0x80 or
// above), or 0 when it is not one (RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF).
size_t Utf8Length(std::string_view aText, size_t aAt) {
    // Past the end this yields 0, which lies below every tail range, so a sequence cut off by the
    // end of the text fails without a length check of its own.
    const auto byte = [&](size_t i) { return aAt + i < aText.size() ? static_cast<uint8_t>(aText[aAt + i]) : 0; };
    const auto tail = [&](size_t i, uint8_t aLow = 0x80, uint8_t aHigh = 0xBF) {
        return byte(i) >= aLow && byte(i) <= aHigh;
    };
    const uint8_t lead = byte(0);
    // Leads 0xC0 and 0xC1 match no branch: they could only spell codes below 0x80, which must take
    // one byte.
    if (lead >= 0xC2 && lead <= 0xDF) return tail(1) ? 2 : 0;
    // The second byte starts at 0xA0 because E0 80 to E0 9F would spell codes below 0x800, which
    // fit in two bytes.
    if (lead == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return tail(1) && tail(2) ? 3 : 0;
    // Stopping at 0x9F keeps out 0xD800 to 0xDFFF, the surrogates.
    if (lead == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (lead == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    // F4 8F BF BF is U+10FFFF, so a higher second byte would pass the end of Unicode.
    if (lead == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
}

}  // namespace

JsonReader::JsonReader(std::string_view aText) : mText(aText) {
    if (mText.starts_with("\xEF\xBB\xBF")) mAt = 3;
}

// Returns false so that a scanner can record the fault and leave in one statement.
bool JsonReader::Fault() {
    mFailed = true;
    return false;
}

void JsonReader::SkipSpace() {
    while (mAt < mText.size()) {
        const char c = mText[mAt];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
        ++mAt;
    }
}

// A first guess only: 't' promises a Bool, but ScanLiteral still has to check the whole word. A
// stray comma or closing bracket gives End, which the reads turn into a fault through Skip.
JsonReader::Kind JsonReader::Peek() {
    if (mFailed) return Kind::End;
    SkipSpace();
    if (mAt >= mText.size()) return Kind::End;
    switch (mText[mAt]) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
            return Kind::Bool;
        case 'n':
            return Kind::Null;
        case '-':
            return Kind::Number;
        default:
            return IsDigit(mText[mAt]) ? Kind::Number : Kind::End;
    }
}

// Trailing text gives false here without marking the reader as failed.
bool JsonReader::Finish() {
    if (mFailed) return false;
    SkipSpace();
    return mAt == mText.size();
}

bool JsonReader::Number(double& aValue) {
    if (Peek() != Kind::Number) {
        // Passing the mismatched value puts the cursor where Next expects it, so the caller's loop
        // can go on. When no value stands here, Skip faults.
        Skip();
        return false;
    }
    return ScanNumber(&aValue);
}

bool JsonReader::String(std::string& aValue) {
    if (Peek() != Kind::String) {
        Skip();
        return false;
    }
    std::string_view text;
    if (!ScanString(text, mValue)) return false;
    // The view may point into mValue, which the next string overwrites, so the caller gets a copy.
    // A fault leaves aValue untouched.
    aValue.assign(text);
    return true;
}

bool JsonReader::Open(char aOpen) {
    if (Peek() != (aOpen == '{' ? Kind::Object : Kind::Array)) {
        Skip();
        return false;
    }
    ++mAt;
    return true;
}

// Only the closing bracket is tested. In "[,1]" this returns true and the item's own read meets
// the comma and faults.
bool JsonReader::First(char aClose) {
    SkipSpace();
    if (mAt < mText.size() && mText[mAt] == aClose) {
        ++mAt;
        return false;
    }
    return true;
}

// After a comma an item is owed, so true is returned without looking further; in "[1,]" the
// following read meets the bracket and faults. False means either closed or faulty, and mFailed
// tells which.
bool JsonReader::Next(char aClose) {
    if (mFailed) return false;
    SkipSpace();
    if (mAt < mText.size() && mText[mAt] == ',') {
        ++mAt;
        return true;
    }
    if (mAt < mText.size() && mText[mAt] == aClose) {
        ++mAt;
        return false;
    }
    return Fault();
}

// Leaves the cursor just past the colon. Decoding into mKey rather than mValue lets an escaped key
// survive the reading of a plain string value.
bool JsonReader::Key(std::string_view& aKey) {
    SkipSpace();
    if (mAt >= mText.size() || mText[mAt] != '"') return Fault();
    if (!ScanString(aKey, mKey)) return false;
    SkipSpace();
    if (mAt >= mText.size() || mText[mAt] != ':') return Fault();
    ++mAt;
    return true;
}

// The cursor must stand on the opening quote. The first loop only checks bytes and moves on; at
// the first backslash the second loop takes over and builds a decoded copy.
bool JsonReader::ScanString(std::string_view& aValue, std::string& aScratch) {
    const size_t start = ++mAt;  // past the opening quote
    // Most strings have no escapes: they are a view into the text.
    while (mAt < mText.size()) {
        const auto c = static_cast<uint8_t>(mText[mAt]);
        if (c == '"') {
            aValue = mText.substr(start, mAt - start);
            ++mAt;
            return true;
        }
        if (c == '\\') break;
        // JSON allows control characters in a string only as escapes, so a raw line break or tab
        // is a fault.
        if (c < 0x20) return Fault();
        if (c < 0x80) {
            ++mAt;
        } else if (const size_t length = Utf8Length(mText, mAt)) {
            mAt += length;
        } else {
            return Fault();
        }
    }
    if (mAt >= mText.size()) return Fault();
    // Saves the part before the backslash. The cursor still points at the backslash, so the loop
    // below decodes that escape first.
    aScratch.assign(mText.substr(start, mAt - start));
    while (mAt < mText.size()) {
        const auto c = static_cast<uint8_t>(mText[mAt]);
        if (c == '"') {
            // This view lasts only until the same scratch buffer is used again.
            aValue = aScratch;
            ++mAt;
            return true;
        }
        if (c < 0x20) return Fault();
        if (c >= 0x80) {
            const size_t length = Utf8Length(mText, mAt);
            if (!length) return Fault();
            aScratch.append(mText.substr(mAt, length));
            mAt += length;
            continue;
        }
        if (c != '\\') {
            aScratch.push_back(static_cast<char>(c));
            ++mAt;
            continue;
        }
        if (++mAt >= mText.size()) return Fault();
        const char escape = mText[mAt++];
        // Each simple escape continues the outer loop; only 'u' breaks out of the switch to reach
        // the hex decoding below.
        switch (escape) {
            case '"':
                aScratch.push_back('"');
                continue;
            case '\\':
                aScratch.push_back('\\');
                continue;
            case '/':
                aScratch.push_back('/');
                continue;
            case 'b':
                aScratch.push_back('\b');
                continue;
            case 'f':
                aScratch.push_back('\f');
                continue;
            case 'n':
                aScratch.push_back('\n');
                continue;
            case 'r':
                aScratch.push_back('\r');
                continue;
            case 't':
                aScratch.push_back('\t');
                continue;
            case 'u':
                break;
            default:
                return Fault();
        }
        // Reads exactly four digits and moves past them: "00e9" gives 0xE9.
        const auto hex4 = [&](uint32_t& aCode) {
            if (mAt + 4 > mText.size()) return false;
            aCode = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = HexValue(mText[mAt++]);
                if (digit < 0) return false;
                aCode = aCode * 16 + static_cast<uint32_t>(digit);
            }
            return true;
        };
        uint32_t code = 0;
        if (!hex4(code)) return Fault();
        if (code >= 0xDC00 && code <= 0xDFFF) return Fault();  // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (mText.substr(mAt, 2) != "\\u") return Fault();
            mAt += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fault();
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(aScratch, code);
    }
    return Fault();
}

// The cursor must stand on '-' or a digit, as Peek ensures. The grammar is checked by hand because
// from_chars also takes forms that JSON forbids, such as leading zeros.
bool JsonReader::ScanNumber(double* aValue) {
    const size_t start = mAt;
    const auto digits = [&] {
        const size_t from = mAt;
        while (mAt < mText.size() && IsDigit(mText[mAt])) ++mAt;
        return mAt > from;
    };
    if (mText[mAt] == '-') ++mAt;
    // A leading zero ends the integer part. In "012" the number is 0, and the "12" left over is
    // rejected by Next or Finish.
    if (mAt < mText.size() && mText[mAt] == '0') {
        ++mAt;
    } else if (!digits()) {
        return Fault();
    }
    if (mAt < mText.size() && mText[mAt] == '.') {
        ++mAt;
        if (!digits()) return Fault();
    }
    if (mAt < mText.size() && (mText[mAt] == 'e' || mText[mAt] == 'E')) {
        ++mAt;
        if (mAt < mText.size() && (mText[mAt] == '+' || mText[mAt] == '-')) ++mAt;
        if (!digits()) return Fault();
    }
    // A skipped number is checked for form but not for range, so 1e999 can be passed.
    if (!aValue) return true;
    const char* first = mText.data() + start;
    const char* last = mText.data() + mAt;
    const auto [end, error] = std::from_chars(first, last, *aValue);
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as the nearest one (zero or a subnormal); too large is a fault.
        long double wide = 0;
        std::from_chars(first, last, wide);
        if (!(std::fabs(wide) <= static_cast<long double>(std::numeric_limits<double>::max()))) return Fault();
        *aValue = static_cast<double>(wide);
    } else if (error != std::errc() || end != last) {
        return Fault();
    }
    return true;
}

// Looks no further than the word: in "truex" the x is left for Next or Finish to reject. A word
// cut short by the end of the text does not match.
bool JsonReader::ScanLiteral(std::string_view aWord) {
    if (mText.substr(mAt, aWord.size()) != aWord) return Fault();
    mAt += aWord.size();
    return true;
}

// Ignored values are still checked in full, so bad text is found even in fields nobody reads.
bool JsonReader::SkipScalar() {
    switch (Peek()) {
        case Kind::String: {
            std::string_view ignored;
            return ScanString(ignored, mValue);
        }
        case Kind::Number:
            return ScanNumber(nullptr);
        case Kind::Null:
            return ScanLiteral("null");
        case Kind::Bool:
            return ScanLiteral(mText[mAt] == 't' ? "true" : "false");
        default:
            return Fault();
    }
}

// In {"a":[1,2]} closers grows to "}" and then "}]"; after the 2, both brackets are popped in one
// run of the inner loop and the value is complete.
bool JsonReader::Skip() {
    if (mFailed) return false;
    // The brackets still open, innermost last: kept on the heap, so that nesting costs no stack.
    std::string closers;
    do {
        const Kind kind = Peek();
        if (kind == Kind::Object || kind == Kind::Array) {
            const char close = kind == Kind::Object ? '}' : ']';
            ++mAt;
            // False means an empty container, already closed, which then counts as a finished
            // value below.
            if (First(close)) {
                closers.push_back(close);
                std::string_view key;
                if (close == '}' && !Key(key)) return false;
                continue;
            }
        } else if (!SkipScalar()) {
            return false;
        }
        // After a value: close what ends here, or go on to the next item.
        while (!closers.empty()) {
            if (Next(closers.back())) {
                std::string_view key;
                // A member's key must be consumed here, because the outer loop expects to start on
                // a value.
                if (closers.back() == '}' && !Key(key)) return false;
                break;
            }
            if (mFailed) return false;
            closers.pop_back();
        }
    } while (!closers.empty());
    return true;
}

}  // namespace Engine
