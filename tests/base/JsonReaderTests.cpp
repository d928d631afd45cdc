/*
 * Compares a pull-style JSON reader with nlohmann::json, which serves as the reference for what is
 * valid and what it means. ReadAny peeks at the kind of the next value, calls the matching read
 * and recurses from inside the object and array callbacks, so one call consumes one whole value.
 * Finish comes after the reads and gives the verdict on the text. The later tests do without the
 * reference and pin down mismatched reads, very deep nesting and the state after a fault.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "base/JsonReader.h"

namespace Engine {
namespace {

// Reads any value into a tree of the reference library, so that both readers can be compared.
nlohmann::json ReadAny(JsonReader& aReader) {
    switch (aReader.Peek()) {
        case JsonReader::Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            aReader.Object([&](std::string_view aKey) {
                const std::string key(aKey);  // the view lasts only until the value is read
                // A repeated key overwrites the earlier value, so {"a":1,"a":2} becomes {"a":2},
                // which is also what the reference keeps.
                object[key] = ReadAny(aReader);
            });
            return object;
        }
        case JsonReader::Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            aReader.Array([&] { array.push_back(ReadAny(aReader)); });
            return array;
        }
        case JsonReader::Kind::String: {
            std::string text;
            aReader.String(text);
            return text;
        }
        case JsonReader::Kind::Number: {
            double value = 0;
            aReader.Number(value);
            return value;
        }
        default:
            aReader.Skip();  // literals and faults
            // The null returned for a fault is never compared, because the test checks Finish
            // first and passes over rejected texts.
            return nullptr;
    }
}

// Every text is read both ways: accepted exactly when the reference accepts it, with the same
// strings and numbers. Literals come back as null, numbers as doubles.
TEST(JsonReaderTest, AcceptsWhatTheReferenceAcceptsWithTheSameValues) {
    // Close neighbours mark the limits: 1e-400 underflows and is accepted, while 1e400 exceeds a
    // double and is rejected. In the tab case C++ itself turns \t into a raw control character,
    // which JSON forbids inside a string, whereas the raw literal further up passes the escape on
    // to the reader.
    const char* texts[] = {
        R"({"a":1,"b":[true,false,null,"x"],"c":{"d":-0.5e2}})",
        "  [ 1 , 2 ]\r\n\t",
        "\xEF\xBB\xBF{}",
        R"("a\"b\\c\/d\b\f\n\r\t")",
        R"("\u00e9\u4e2d\ud83d\ude00")",
        "\"\xE4\xB8\xAD\xF0\x9F\x98\x80\"",
        "[0, -0, 12, 1.25, 1E3, 2e-3, 1e-400, 123456789012345678901234567890]",
        "[[[[[]]]],{}]",
        R"({"a":1,"a":2})",
        // faults
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[-]",
        "[1e400]",
        "[tru]",
        "[nul]",
        "\"abc",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"tab\there\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE4\xB8\"",
        "{} x",
        "[1] [2]",
        "[1,2",
    };
    for (const char* text : texts) {
        // The last argument turns exceptions off, so a faulty text yields a discarded value that
        // can be tested instead of ending the loop.
        const nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
        JsonReader reader(text);
        const nlohmann::json read = ReadAny(reader);
        // ReadAny stops after one value, so only Finish can object to what follows it, as in "[1]
        // [2]".
        const bool accepted = reader.Finish();
        ASSERT_EQ(accepted, !expected.is_discarded()) << text;
        if (!accepted) continue;
        // The reference keeps literals and integers apart; bring it to what ReadAny gives.
        const auto plain = [](const nlohmann::json& aValue) {
            std::string dumped;
            // A lambda cannot name itself, so it receives itself as aSelf in order to recurse. The
            // return type is spelled out because the branches return json, double and nullptr.
            const auto flatten = [](auto& aSelf, const nlohmann::json& v) -> nlohmann::json {
                if (v.is_object()) {
                    nlohmann::json o = nlohmann::json::object();
                    for (const auto& [k, item] : v.items()) o[k] = aSelf(aSelf, item);
                    return o;
                }
                if (v.is_array()) {
                    nlohmann::json a = nlohmann::json::array();
                    for (const auto& item : v) a.push_back(aSelf(aSelf, item));
                    return a;
                }
                if (v.is_number()) return v.get<double>();
                if (v.is_string()) return v;
                // Booleans end here together with null, so [true,false,null,"x"] is compared as
                // [null,null,null,"x"].
                return nullptr;
            };
            return flatten(flatten, aValue);
        };
        EXPECT_EQ(read, plain(expected)) << text;
    }
}

// A read of the wrong kind returns false, leaves its output untouched and still steps over the
// whole value, nested parts included. That is why the key "end" is reached and gives 7, and why
// Object and Finish report success.
TEST(JsonReaderTest, ReadOfAnotherKindPassesTheValueAndKeepsGoing) {
    JsonReader reader(R"({"n":"text","s":[1,{"x":[2]}],"deep":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]],"end":7})");
    double number = -1;
    std::string text = "kept";
    double end = 0;
    EXPECT_TRUE(reader.Object([&](std::string_view aKey) {
        if (aKey == "n") {
            EXPECT_FALSE(reader.Number(number));
        } else if (aKey == "s") {
            EXPECT_FALSE(reader.String(text));
        } else if (aKey == "end") {
            EXPECT_TRUE(reader.Number(end));
        } else {
            EXPECT_TRUE(reader.Skip());
        }
    }));
    EXPECT_TRUE(reader.Finish());
    EXPECT_EQ(number, -1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(end, 7);
}

// One call per level would need 200000 stack frames, so Skip has to track depth in another way.
// ReadAny recurses and is therefore not used here. The second half has the same depth but no
// closing brackets, which must end in a fault.
TEST(JsonReaderTest, DeepNestingIsSkippedWithoutRecursion) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    JsonReader reader(deep);
    EXPECT_TRUE(reader.Skip());
    EXPECT_TRUE(reader.Finish());
    const std::string open(200000, '[');
    JsonReader unclosed(open);
    EXPECT_FALSE(unclosed.Skip());
    EXPECT_TRUE(unclosed.Failed());
}

TEST(JsonReaderTest, FaultStopsEveryLaterRead) {
    JsonReader reader(R"([1, x, 3])");
    std::vector<double> values;
    EXPECT_FALSE(reader.Array([&] {
        double value = 0;
        // Without this check the failed read of x would add the 0 that value starts with, and the
        // list would not be just {1}.
        if (reader.Number(value)) values.push_back(value);
    }));
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(values, std::vector<double>{1});
    double after = 0;
    EXPECT_FALSE(reader.Number(after));
    EXPECT_EQ(reader.Peek(), JsonReader::Kind::End);
    EXPECT_FALSE(reader.Finish());
}

}  // namespace
}  // namespace Engine
