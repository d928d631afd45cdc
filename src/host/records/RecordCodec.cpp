/*
 * Turns protobuf messages into bytes and back through reflection, with its own writer and
 * protobuf's parser. Encode walks the members in tag order with EncodeInto, which decides what is
 * written and calls EncodeValue for each value; a nested record comes back into EncodeInto, so the
 * same rules hold at every depth. Fields unknown to the schema are kept and written after the
 * known ones. Undeclared enumeration values are refused in both directions, and Decode then leaves
 * the record empty. Find and All only pass on what RecordSchema returns.
 */
#include "host/records/RecordCodec.h"

#include "host/records/RecordSchema.h"

#include "base/Error.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace Quorvalin::Records {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;
using google::protobuf::Reflection;
using google::protobuf::UnknownField;
using google::protobuf::UnknownFieldSet;

// The low three bits of a key; protobuf uses 3 and 4 to mark groups, which EncodeValue refuses.
enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

// Seven bits per byte, lowest first, with the top bit set on all but the last. 300 is written as
// 0xAC 0x02: 300 & 0x7F is 0x2C, plus 0x80, and 300 >> 7 leaves 2. Zero still takes one byte.
void PutVarint(std::string& aOut, uint64_t aValue) {
    while (aValue >= 0x80) {
        aOut.push_back(static_cast<char>(static_cast<uint8_t>(aValue) | 0x80));
        aValue >>= 7;
    }
    aOut.push_back(static_cast<char>(aValue));
}

// Member 3 with kLengthDelimited gives (3 << 3) | 2 = 26, the single byte 0x1A; numbers from 16 on
// need two bytes or more.
void PutKey(std::string& aOut, int aNumber, WireType aType) {
    PutVarint(aOut, (static_cast<uint64_t>(aNumber) << 3) | aType);
}

// Shifting gives the same bytes on any host byte order: a 32-bit 0x01020304 becomes 04 03 02 01.
// Callers pass unsigned types, so the shift brings in no sign bits.
template <typename T>
void PutLittleEndian(std::string& aOut, T aValue) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        aOut.push_back(static_cast<char>(static_cast<uint8_t>(aValue >> (8 * i))));
    }
}

void PutBytes(std::string& aOut, std::string_view aBytes) {
    PutVarint(aOut, aBytes.size());
    aOut.append(aBytes);
}

std::string MemberName(const FieldDescriptor& aField) { return aField.full_name(); }

void CheckEnumValue(const FieldDescriptor& aField, int aValue) {
    if (aField.enum_type()->FindValueByNumber(aValue) == nullptr) {
        throw Engine::Error(MemberName(aField) + " holds " + std::to_string(aValue) + ", which " +
                            aField.enum_type()->full_name() + " does not declare");
    }
}

// Reflection keeps an enumeration value it does not know among the unknown fields, under the
// member's own tag; such an entry is an undeclared value, not a field of another schema.
void CheckUnknownEnums(const Descriptor& aType, const UnknownFieldSet& aUnknown) {
    for (int i = 0; i < aUnknown.field_count(); ++i) {
        const UnknownField& entry = aUnknown.field(i);
        if (entry.type() != UnknownField::TYPE_VARINT) continue;
        const FieldDescriptor* field = aType.FindFieldByNumber(entry.number());
        // A number that the schema does not know gives null here and is left alone, so fields of
        // another schema survive.
        if (field != nullptr && field->type() == FieldDescriptor::TYPE_ENUM) {
            // A negative value arrives sign-extended to 64 bits: varint 2^64 - 1 becomes -1 again,
            // so the error names the value as it was meant.
            CheckEnumValue(*field, static_cast<int>(static_cast<int64_t>(entry.varint())));
        }
    }
}

bool IsAtDefault(const Message& aRecord, const Reflection& aReflection, const FieldDescriptor& aField) {
    switch (aField.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return aReflection.GetInt32(aRecord, &aField) == aField.default_value_int32();
        case FieldDescriptor::CPPTYPE_INT64:
            return aReflection.GetInt64(aRecord, &aField) == aField.default_value_int64();
        case FieldDescriptor::CPPTYPE_UINT32:
            return aReflection.GetUInt32(aRecord, &aField) == aField.default_value_uint32();
        case FieldDescriptor::CPPTYPE_UINT64:
            return aReflection.GetUInt64(aRecord, &aField) == aField.default_value_uint64();
        case FieldDescriptor::CPPTYPE_FLOAT:
            // Bits are compared, not values: -0.0 equals 0.0 under == but would lose its sign if
            // dropped as a default, and a NaN default would never match itself.
            return std::bit_cast<uint32_t>(aReflection.GetFloat(aRecord, &aField)) ==
                   std::bit_cast<uint32_t>(aField.default_value_float());
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return std::bit_cast<uint64_t>(aReflection.GetDouble(aRecord, &aField)) ==
                   std::bit_cast<uint64_t>(aField.default_value_double());
        case FieldDescriptor::CPPTYPE_BOOL:
            return aReflection.GetBool(aRecord, &aField) == aField.default_value_bool();
        case FieldDescriptor::CPPTYPE_ENUM:
            return aReflection.GetEnumValue(aRecord, &aField) == aField.default_value_enum()->number();
        case FieldDescriptor::CPPTYPE_STRING:
            return aReflection.GetString(aRecord, &aField) == aField.default_value_string();
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return false;
    }
    return false;
}

void EncodeInto(const Message& aRecord, std::string& aOut);

// One value of `aField`: element `aIndex` of a repeated member, or the single value when aIndex < 0.
// `aUnsetEnum` stands for the value of an unset required enumeration member.
void EncodeValue(const Message& aRecord, const Reflection& aReflection, const FieldDescriptor& aField, int aIndex,
                 std::string& aOut) {
    const bool one = aIndex < 0;
    const FieldDescriptor* field = &aField;
    const int number = aField.number();
    switch (aField.type()) {
        case FieldDescriptor::TYPE_INT32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_SINT32: {
            int32_t value =
                one ? aReflection.GetInt32(aRecord, field) : aReflection.GetRepeatedInt32(aRecord, field, aIndex);
            if (aField.type() == FieldDescriptor::TYPE_SFIXED32) {
                PutKey(aOut, number, kFixed32);
                PutLittleEndian(aOut, static_cast<uint32_t>(value));
            } else {
                PutKey(aOut, number, kVarint);
                // sint32 is zigzag-coded so that small negatives stay short: 0, -1, 1, -2 become
                // 0, 1, 2, 3. A plain int32 is sign-extended to 64 bits first, as the format asks,
                // so -1 takes ten bytes.
                PutVarint(aOut, aField.type() == FieldDescriptor::TYPE_SINT32
                                    ? (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31)
                                    : static_cast<uint64_t>(static_cast<int64_t>(value)));
            }
            return;
        }
        case FieldDescriptor::TYPE_INT64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_SINT64: {
            int64_t value =
                one ? aReflection.GetInt64(aRecord, field) : aReflection.GetRepeatedInt64(aRecord, field, aIndex);
            if (aField.type() == FieldDescriptor::TYPE_SFIXED64) {
                PutKey(aOut, number, kFixed64);
                PutLittleEndian(aOut, static_cast<uint64_t>(value));
            } else {
                PutKey(aOut, number, kVarint);
                PutVarint(aOut, aField.type() == FieldDescriptor::TYPE_SINT64
                                    ? (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63)
                                    : static_cast<uint64_t>(value));
            }
            return;
        }
        case FieldDescriptor::TYPE_UINT32:
        case FieldDescriptor::TYPE_FIXED32: {
            uint32_t value =
                one ? aReflection.GetUInt32(aRecord, field) : aReflection.GetRepeatedUInt32(aRecord, field, aIndex);
            if (aField.type() == FieldDescriptor::TYPE_FIXED32) {
                PutKey(aOut, number, kFixed32);
                PutLittleEndian(aOut, value);
            } else {
                PutKey(aOut, number, kVarint);
                PutVarint(aOut, value);
            }
            return;
        }
        case FieldDescriptor::TYPE_UINT64:
        case FieldDescriptor::TYPE_FIXED64: {
            uint64_t value =
                one ? aReflection.GetUInt64(aRecord, field) : aReflection.GetRepeatedUInt64(aRecord, field, aIndex);
            if (aField.type() == FieldDescriptor::TYPE_FIXED64) {
                PutKey(aOut, number, kFixed64);
                PutLittleEndian(aOut, value);
            } else {
                PutKey(aOut, number, kVarint);
                PutVarint(aOut, value);
            }
            return;
        }
        case FieldDescriptor::TYPE_FLOAT: {
            float value =
                one ? aReflection.GetFloat(aRecord, field) : aReflection.GetRepeatedFloat(aRecord, field, aIndex);
            PutKey(aOut, number, kFixed32);
            PutLittleEndian(aOut, std::bit_cast<uint32_t>(value));
            return;
        }
        case FieldDescriptor::TYPE_DOUBLE: {
            double value =
                one ? aReflection.GetDouble(aRecord, field) : aReflection.GetRepeatedDouble(aRecord, field, aIndex);
            PutKey(aOut, number, kFixed64);
            PutLittleEndian(aOut, std::bit_cast<uint64_t>(value));
            return;
        }
        case FieldDescriptor::TYPE_BOOL: {
            bool value =
                one ? aReflection.GetBool(aRecord, field) : aReflection.GetRepeatedBool(aRecord, field, aIndex);
            PutKey(aOut, number, kVarint);
            PutVarint(aOut, value ? 1 : 0);
            return;
        }
        case FieldDescriptor::TYPE_ENUM: {
            // The record's own model leaves an unset required enumeration member at 0.
            int value = !one ? aReflection.GetRepeatedEnumValue(aRecord, field, aIndex)
                        : aReflection.HasField(aRecord, field) ? aReflection.GetEnumValue(aRecord, field)
                                                               : 0;
            // The 0 of an unset member is checked too, so encoding throws when the enumeration
            // declares no 0.
            CheckEnumValue(aField, value);
            PutKey(aOut, number, kVarint);
            PutVarint(aOut, static_cast<uint64_t>(static_cast<int64_t>(value)));
            return;
        }
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES: {
            // Reflection may return a reference to scratch, so scratch has to live as long as
            // value.
            std::string scratch;
            const std::string& value = one ? aReflection.GetStringReference(aRecord, field, &scratch)
                                           : aReflection.GetRepeatedStringReference(aRecord, field, aIndex, &scratch);
            PutKey(aOut, number, kLengthDelimited);
            PutBytes(aOut, value);
            return;
        }
        case FieldDescriptor::TYPE_MESSAGE: {
            const Message& value =
                one ? aReflection.GetMessage(aRecord, field) : aReflection.GetRepeatedMessage(aRecord, field, aIndex);
            // The length precedes the content, so the nested record is encoded in full into its
            // own buffer first. An empty one still takes a key and a length of 0, which keeps its
            // presence.
            std::string nested;
            EncodeInto(value, nested);
            PutKey(aOut, number, kLengthDelimited);
            PutBytes(aOut, nested);
            return;
        }
        case FieldDescriptor::TYPE_GROUP:
            break;
    }
    throw Engine::Error(MemberName(aField) + " is a group, which records do not use");
}

// The descriptor lists members in declaration order; sorting by number makes the output
// independent of it. Members declared as 3, 1, 2 come out as 1, 2, 3.
std::vector<const FieldDescriptor*> InTagOrder(const Descriptor& aType) {
    std::vector<const FieldDescriptor*> fields;
    fields.reserve(static_cast<size_t>(aType.field_count()));
    for (int i = 0; i < aType.field_count(); ++i) fields.push_back(aType.field(i));
    std::sort(fields.begin(), fields.end(),
              [](const FieldDescriptor* a, const FieldDescriptor* b) { return a->number() < b->number(); });
    return fields;
}

void EncodeInto(const Message& aRecord, std::string& aOut) {
    const Descriptor& type = *aRecord.GetDescriptor();
    const Reflection& reflection = *aRecord.GetReflection();
    for (const FieldDescriptor* field : InTagOrder(type)) {
        // Each element gets its own key, whether or not the schema asks for packing, and elements
        // equal to a default are written too, so the count survives. An empty list writes nothing.
        if (field->is_repeated()) {
            const int count = reflection.FieldSize(aRecord, field);
            for (int i = 0; i < count; ++i) EncodeValue(aRecord, reflection, *field, i, aOut);
            continue;
        }
        const bool present = reflection.HasField(aRecord, field);
        // Required members are written even when unset, with the value reflection reports, or 0
        // for an enumeration. Others are left out when unset or equal to a declared default: an
        // optional int32 with default 5 that was set to 5 writes nothing, while one set to 0 is
        // written.
        if (field->is_required()) {
            // An unset required record has no value to fall back on, unlike a scalar.
            if (!present && field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
                throw Engine::Error(MemberName(*field) + " is required but holds no record");
            }
        } else if (!present || (field->has_default_value() && IsAtDefault(aRecord, reflection, *field))) {
            continue;
        }
        EncodeValue(aRecord, reflection, *field, -1, aOut);
    }
    const UnknownFieldSet& unknown = reflection.GetUnknownFields(aRecord);
    if (!unknown.empty()) {
        // Checked before the bytes are kept, as an undeclared enumeration value would otherwise
        // pass through as an unknown field.
        CheckUnknownEnums(type, unknown);
        std::string kept;
        unknown.SerializeToString(&kept);
        aOut += kept;
    }
}

// Walks the whole tree after a parse: a record's unknown fields are checked, then the records
// nested in it. Enumeration members themselves need no check, since the parser moves undeclared
// values to the unknown fields.
void CheckDecodedEnums(const Message& aRecord) {
    const Reflection& reflection = *aRecord.GetReflection();
    CheckUnknownEnums(*aRecord.GetDescriptor(), reflection.GetUnknownFields(aRecord));
    std::vector<const FieldDescriptor*> present;
    reflection.ListFields(aRecord, &present);
    for (const FieldDescriptor* field : present) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
        if (!field->is_repeated()) {
            CheckDecodedEnums(reflection.GetMessage(aRecord, field));
            continue;
        }
        const int count = reflection.FieldSize(aRecord, field);
        for (int i = 0; i < count; ++i) CheckDecodedEnums(reflection.GetRepeatedMessage(aRecord, field, i));
    }
}

}  // namespace

const Descriptor* RecordCodec::Find(std::string_view aName) { return RecordSchema::FindRecord(aName); }

std::vector<const Descriptor*> RecordCodec::All() { return RecordSchema::Records(); }

// The caller owns the record. A type for which the generated factory has no prototype throws.
std::unique_ptr<Message> RecordCodec::New(const Descriptor& aType) {
    const Message* prototype = MessageFactory::generated_factory()->GetPrototype(&aType);
    if (prototype == nullptr) throw Engine::Error("no record class for " + aType.full_name());
    return std::unique_ptr<Message>(prototype->New());
}

std::string RecordCodec::Encode(const Message& aRecord) {
    std::string out;
    EncodeInto(aRecord, out);
    return out;
}

// Replaces the content of aRecord, even when it throws. The partial parse accepts bytes that lack
// required members, so success does not mean that they are all present.
void RecordCodec::Decode(std::string_view aBytes, Message& aRecord) {
    aRecord.Clear();
    // The parser takes an int length, so anything longer is refused before the cast could wrap.
    if (aBytes.size() > static_cast<size_t>(INT32_MAX) ||
        !aRecord.ParsePartialFromArray(aBytes.data(), static_cast<int>(aBytes.size()))) {
        aRecord.Clear();
        throw Engine::Error("the bytes are no " + aRecord.GetDescriptor()->full_name() + " record");
    }
    try {
        CheckDecodedEnums(aRecord);
    } catch (...) {
        // Enumerations are checked once everything is parsed, so the record is already filled and
        // must be emptied again.
        aRecord.Clear();
        throw;
    }
}

}  // namespace Quorvalin::Records
