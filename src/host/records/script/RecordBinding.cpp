// The configuration records as scripts see them: one class `pb.<Name>` per record type and one
// enumeration `pb.<Name>` per enumeration, all made from the descriptors when the type registry is
// first read, with no code per type.
//
// A record in a script is a script object that holds its member values itself, so nested records
// and lists behave as script objects and arrays do: `skill.BaseData.Name = 'x'` changes the skill,
// the same record may sit in two places, and nothing dangles. Values are checked and brought to the
// member's type when they are set; list elements, which scripts change freely, when the record is
// encoded. Encoding fills a protobuf message from the script values and hands it to RecordCodec,
// decoding does the reverse; unknown fields ride along as their encoded bytes.
//
// Main thread only, like every script call.

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/BigInt.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Error.h"
#include "base/TypeInfo.h"
#include "base/TypeLibrary.h"
#include "host/records/RecordCodec.h"
#include "host/records/RecordSchema.h"
#include "platform/script/Binder.h"
#include "platform/script/Convert.h"
#include "platform/script/Interop.h"

namespace Quorvalin::Records {
namespace {

using Engine::Error;
using Engine::MemberInfo;
using Engine::MemberKind;
using Engine::ShapeKind;
using Engine::TypeInfo;
using Engine::TypeKind;
using Engine::TypeRegistry;
using Engine::TypeShape;
using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Records nest themselves (behaviour trees); a script can also make a record hold itself. Encoding
// stops at the depth that protobuf's own reader accepts.
constexpr int kMaxDepth = 100;

struct RecordType;

// Script functions keep the address of their Member in a reserved slot, so the vector that holds
// it must not grow, shrink or move once DefineRecordMembers has run.
struct Member {
    const FieldDescriptor* field = nullptr;
    MemberShape shape = MemberShape::Optional;
    // The type whose objects the member's functions accept as `this`; ThisRecord compares against
    // it by address.
    const RecordType* owner = nullptr;
    const RecordType* record = nullptr;  ///< the contained record type of a record member
    std::string name;                    ///< pb.<Record>.<member>, for messages
};

// Record objects keep a raw pointer to their RecordType and types are compared by that address, so
// there must be one instance per descriptor, and it must outlive the script objects.
struct RecordType {
    const Descriptor* descriptor = nullptr;
    // Null until the second pass of RegisterRecordTypes has added the type to the registry.
    const TypeInfo* type = nullptr;
    std::vector<Member> members;  ///< by field index, which is declaration order
};

// Owns the record types and indexes them twice. `byDescriptor` resolves nested record members
// during registration; `byType` leads from a script class back to its record type when scripts
// construct or decode.
struct Schema {
    // Held through unique_ptr so that growth of the vector leaves the addresses in both maps, in
    // the members and in script objects valid.
    std::vector<std::unique_ptr<RecordType>> records;
    std::unordered_map<const Descriptor*, const RecordType*> byDescriptor;
    std::unordered_map<const TypeInfo*, const RecordType*> byType;
};

// Created on first use, which avoids any dependence on the order of static initialisation.
// RegisterRecordTypes fills it; the functions that serve scripts read it afterwards.
Schema& TheSchema() {
    static Schema schema;
    return schema;
}

// ---- record objects -----------------------------------------------------------------------------

enum Slot : uint32_t { kTypeSlot, kValuesSlot, kUnknownSlot, kSlotCount };

// The address of this class is what identifies a record object. It needs no trace or finalize
// hook: the engine traces the values in reserved slots itself, and the type slot holds a plain
// pointer to memory the record does not own.
const JSClass kRecordClass = {"Record", JSCLASS_HAS_RESERVED_SLOTS(kSlotCount)};

// The class is compared before the slot is read, because slot numbers mean something else on
// objects of other classes. Null in gives null out, so callers can pass an unchecked `this`.
const RecordType* RecordTypeOf(JSObject* aObject) {
    if (aObject == nullptr || JS::GetClass(aObject) != &kRecordClass) return nullptr;
    return JS::GetMaybePtrFromReservedSlot<const RecordType>(aObject, kTypeSlot);
}

const RecordType* RecordTypeOf(JS::HandleValue aValue) {
    return aValue.isObject() ? RecordTypeOf(&aValue.toObject()) : nullptr;
}

// The argument must be a record whose values slot NewRecord has filled, since toObject() requires
// an object there. The result is an unrooted pointer: callers root it before anything that can
// allocate.
JSObject* ValuesOf(JSObject* aRecord) { return &JS::GetReservedSlot(aRecord, kValuesSlot).toObject(); }

bool Fail(JSContext* aCx, const std::string& aMessage) { return Engine::Script::ThrowError(aCx, aMessage); }

// The value a member starts with: absent for an optional member, none for a record, a new list, the
// declared default, or zero, false or the empty text. A required enumeration member starts at 0, as
// the record's own model has it, not at its enumeration's first value.
bool InitialValue(JSContext* aCx, const Member& aMember, JS::MutableHandleValue aOut) {
    const FieldDescriptor& f = *aMember.field;
    if (aMember.shape == MemberShape::Repeated) {
        // A fresh array per record: a shared one would let a push on one record show up in
        // another.
        JSObject* list = JS::NewArrayObject(aCx, 0);
        if (list == nullptr) return false;
        aOut.setObject(*list);
        return true;
    }
    if (aMember.shape == MemberShape::Optional) {
        // Undefined is the mark of absence that XSpecified and ShouldSerializeX test and that
        // ToMessage skips. The getter turns it into null for scripts.
        aOut.setUndefined();
        return true;
    }
    // A Required member also gets this far, and for a number its declared default is ignored: a
    // required int32 declared with default 5 starts at 0, while the same field made optional has
    // the Default shape and starts at 5.
    const bool useDefault = aMember.shape == MemberShape::Default;
    switch (f.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            aOut.setInt32(useDefault ? f.default_value_int32() : 0);
            return true;
        case FieldDescriptor::CPPTYPE_UINT32:
            // setNumber rather than setInt32, because the upper half of the range, such as
            // 4294967295, does not fit an int32 and has to become a double.
            aOut.setNumber(useDefault ? f.default_value_uint32() : 0u);
            return true;
        case FieldDescriptor::CPPTYPE_INT64:
            // 64-bit members use the same conversion here as in Normalize and GetValue, so
            // initial, assigned and decoded values have the same script form.
            return Engine::Script::Convert<int64_t>::To(aCx, useDefault ? f.default_value_int64() : 0, aOut);
        case FieldDescriptor::CPPTYPE_UINT64:
            return Engine::Script::Convert<uint64_t>::To(aCx, useDefault ? f.default_value_uint64() : 0, aOut);
        case FieldDescriptor::CPPTYPE_FLOAT:
            aOut.setNumber(static_cast<double>(useDefault ? f.default_value_float() : 0.0f));
            return true;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            aOut.setNumber(useDefault ? f.default_value_double() : 0.0);
            return true;
        case FieldDescriptor::CPPTYPE_BOOL:
            aOut.setBoolean(useDefault && f.default_value_bool());
            return true;
        case FieldDescriptor::CPPTYPE_ENUM:
            aOut.setInt32(useDefault ? f.default_value_enum()->number() : 0);
            return true;
        case FieldDescriptor::CPPTYPE_STRING:
            if (f.type() == FieldDescriptor::TYPE_BYTES) {
                return Engine::Script::Convert<std::vector<uint8_t>>::To(
                    aCx, std::vector<uint8_t>(f.default_value_string().begin(), f.default_value_string().end()), aOut);
            }
            return Engine::Script::StringToScript(aCx, useDefault ? f.default_value_string() : std::string(), aOut);
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // Null, not undefined: a record member that is none is still a member with a value,
            // and it has no XSpecified.
            aOut.setNull();
            return true;
    }
    return Fail(aCx, "a member of an unknown type");
}

// Fetches the class objects that this context has for the type and hands on the prototype; the
// constructor is an unused by-product of the call.
bool PrototypeOf(JSContext* aCx, const RecordType& aType, JS::MutableHandleObject aPrototype) {
    JS::RootedObject ctor(aCx);
    return Engine::Script::ClassObjectsFor(aCx, *aType.type, &ctor, aPrototype);
}

// A new record of `aType` with every member at its initial value.
JSObject* NewRecord(JSContext* aCx, const RecordType& aType, JS::HandleObject aPrototype) {
    JS::RootedObject record(aCx, JS_NewObjectWithGivenProto(aCx, &kRecordClass, aPrototype));
    if (!record) return nullptr;
    // The type slot is filled first, as RecordTypeOf reads it. The unknown-fields slot stays
    // undefined, which ToMessage takes as nothing kept.
    JS::SetReservedSlot(record, kTypeSlot, JS::PrivateValue(const_cast<RecordType*>(&aType)));
    // One element per member, at the member's field index. Every reader and writer of the values
    // relies on this layout.
    JS::RootedObject values(aCx, JS::NewArrayObject(aCx, aType.members.size()));
    if (!values) return nullptr;
    JS::SetReservedSlot(record, kValuesSlot, JS::ObjectValue(*values));
    JS::RootedValue value(aCx);
    for (size_t i = 0; i < aType.members.size(); ++i) {
        // Initial values can allocate and so start a collection; `record` and `values` are rooted
        // for that reason, and a raw pointer to either would not survive the loop.
        if (!InitialValue(aCx, aType.members[i], &value) ||
            !JS_SetElement(aCx, values, static_cast<uint32_t>(i), value))
            return nullptr;
    }
    return record;
}

// For records that are made in C++, while decoding or when a plain object fills a record member.
// Construct passes its own prototype to the other overload instead.
JSObject* NewRecord(JSContext* aCx, const RecordType& aType) {
    JS::RootedObject prototype(aCx);
    if (!PrototypeOf(aCx, aType, &prototype)) return nullptr;
    return NewRecord(aCx, aType, prototype);
}

// Declared ahead because Normalize and Assign call each other: a plain object inside a plain
// object is normalized into a record, whose members are then assigned in turn.
bool Assign(JSContext* aCx, JS::HandleObject aRecord, JS::HandleObject aFields, int aDepth);

// An object whose properties can fill a record: not a record, a list, a function, bytes or a host
// object.
bool IsPlainFields(JSContext* aCx, JS::HandleValue aValue) {
    if (!aValue.isObject() || RecordTypeOf(aValue) != nullptr) return false;
    JSObject* object = &aValue.toObject();
    return !JS_ObjectIsFunction(object) && !Engine::Script::IsListLike(aCx, aValue) &&
           !Engine::Script::IsBytesValue(aCx, aValue) && Engine::Script::HolderOf(object) == nullptr;
}

// ---- values ---------------------------------------------------------------------------------------

// Brings a script value to the member's type: numbers wrap to the width of 32-bit members as the
// host's other numbers do, 64-bit members take a bigint or a whole number, a float member keeps the
// single-precision value it will be written as, bytes are copied, and a record member takes a record
// of its type or a plain object whose properties fill a new one. False with no exception pending
// means the value does not fit the member. `aDepth` counts the records that hold this value; plain
// objects that nest deeper than records may, or hold themselves, are refused.
bool Normalize(JSContext* aCx, const Member& aMember, JS::HandleValue aIn, JS::MutableHandleValue aOut, bool& aFits,
               int aDepth) {
    using namespace Engine::Script;
    // Two failures share the result false. A `break` below leads to the end, where this flag is
    // cleared and the caller words the message; a direct `return false` leaves it true, meaning
    // that an exception is already pending.
    aFits = true;
    const FieldDescriptor& f = *aMember.field;
    switch (f.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
        case FieldDescriptor::CPPTYPE_ENUM: {
            int32_t v = 0;
            // The type is tested before converting, so text such as '5' is refused rather than
            // coerced. An enumeration member passes with any number here; whether its enumeration
            // declares it is checked by PutValue when the record is encoded.
            if (!aIn.isNumber()) break;
            if (!Convert<int32_t>::From(aCx, aIn, v)) return false;
            aOut.setInt32(v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_UINT32: {
            uint32_t v = 0;
            if (!aIn.isNumber()) break;
            if (!Convert<uint32_t>::From(aCx, aIn, v)) return false;
            aOut.setNumber(v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
            int64_t v = 0;
            // Asking first turns a value of the wrong kind into "does not fit", which lets the
            // caller name the member, instead of leaving that to the conversion.
            if (!Convert<int64_t>::Accepts(aCx, aIn)) break;
            // Converting there and back stores one script form whichever accepted form came in.
            return Convert<int64_t>::From(aCx, aIn, v) && Convert<int64_t>::To(aCx, v, aOut);
        }
        case FieldDescriptor::CPPTYPE_UINT64: {
            uint64_t v = 0;
            if (!Convert<uint64_t>::Accepts(aCx, aIn)) break;
            return Convert<uint64_t>::From(aCx, aIn, v) && Convert<uint64_t>::To(aCx, v, aOut);
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            float v = 0;
            if (!aIn.isNumber()) break;
            if (!Convert<float>::From(aCx, aIn, v)) return false;
            // Widening the rounded value back means that a script reads what will be encoded: 0.1
            // assigned to a float member reads as 0.10000000149011612.
            aOut.setNumber(static_cast<double>(v));
            return true;
        }
        case FieldDescriptor::CPPTYPE_DOUBLE:
            if (!aIn.isNumber()) break;
            aOut.set(aIn);
            return true;
        case FieldDescriptor::CPPTYPE_BOOL:
            // Only true booleans fit; 0, 1 and null are not turned into one.
            if (!aIn.isBoolean()) break;
            aOut.set(aIn);
            return true;
        case FieldDescriptor::CPPTYPE_STRING:
            if (f.type() == FieldDescriptor::TYPE_BYTES) {
                std::vector<uint8_t> bytes;
                if (!IsBytesValue(aCx, aIn)) break;
                return BytesFromScript(aCx, aIn, bytes) && Convert<std::vector<uint8_t>>::To(aCx, bytes, aOut);
            }
            if (!aIn.isString()) break;
            // Text can be stored without a copy because script strings are immutable.
            aOut.set(aIn);
            return true;
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            // A record of the right type is stored by reference, so later changes to it show
            // through this member too. A record of another type does not fit, even when its member
            // names match, because IsPlainFields is not consulted for it.
            if (const RecordType* type = RecordTypeOf(aIn)) {
                if (type != aMember.record) break;
                aOut.set(aIn);
                return true;
            }
            if (!IsPlainFields(aCx, aIn)) break;
            // A property set starts at depth 0, so the hundredth object down the chain arrives
            // with aDepth 99 and is still filled, and the next one throws. ToMessage draws the
            // same line: it accepts depths 0 to 100. Without the check an object that holds itself
            // would recurse until the stack ran out.
            if (aDepth >= kMaxDepth) {
                throw Error(aMember.record->descriptor->full_name() + " lies deeper than " + std::to_string(kMaxDepth) +
                            " records: does an object hold itself?");
            }
            JS::RootedObject fields(aCx, &aIn.toObject());
            JS::RootedObject record(aCx, NewRecord(aCx, *aMember.record));
            // The new record is filled before anything refers to it, so a failure part-way drops
            // it and the outer member keeps its old value.
            if (!record || !Assign(aCx, record, fields, aDepth + 1)) return false;
            aOut.setObject(*record);
            return true;
        }
    }
    // Reached through the `break`s: the value is of the wrong kind and no exception is pending.
    aFits = false;
    return false;
}

// Sets a member from a script value; null and undefined clear an optional member and make a record
// member none. False with an exception pending.
bool SetMember(JSContext* aCx, JS::HandleObject aRecord, const Member& aMember, JS::HandleValue aValue, int aDepth) {
    JS::RootedObject values(aCx, ValuesOf(aRecord));
    // The field index doubles as the position in the values array.
    const auto index = static_cast<uint32_t>(aMember.field->index());
    JS::RootedValue stored(aCx);
    if (aValue.isNullOrUndefined()) {
        // The order of the tests matters little to scripts, as both cases read back as null, but
        // the stored marks differ: undefined means absent and answers false to XSpecified, null
        // means a record member that is none.
        if (aMember.shape == MemberShape::Optional) {
            stored.setUndefined();
        } else if (aMember.field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            stored.setNull();
        } else {
            // Numbers, booleans, text, bytes and enumerations of the Required and Default shapes
            // end here: setting one to null is an error and not a return to the default.
            return Fail(aCx, "invalid arguments to " + aMember.field->name() + ": it always holds a value");
        }
        return JS_SetElement(aCx, values, index, stored);
    }
    bool fits = true;
    // The values array is written after this succeeds, so a refused value leaves the member as it
    // was.
    if (!Normalize(aCx, aMember, aValue, &stored, fits, aDepth)) {
        if (!fits) return Fail(aCx, "invalid arguments to " + aMember.field->name());
        return false;
    }
    return JS_SetElement(aCx, values, index, stored);
}

// Fills a list member from a list-like value, element by element.
bool SetList(JSContext* aCx, JS::HandleObject aRecord, const Member& aMember, JS::HandleValue aValue, int aDepth) {
    using namespace Engine::Script;
    // The whole value must be a list: null does not clear a list member, and a single element is
    // not wrapped into one.
    if (!IsListLike(aCx, aValue)) return Fail(aCx, "invalid arguments to " + aMember.field->name());
    JS::RootedObject source(aCx, &aValue.toObject());
    uint32_t length = 0;
    if (!ListLength(aCx, source, length)) return false;
    // The elements go into a new array that replaces the member's list at the very end. A bad
    // element therefore leaves the old list whole, and the source list is not shared with the
    // record.
    JS::RootedObject list(aCx, JS::NewArrayObject(aCx, length));
    if (!list) return false;
    JS::RootedValue item(aCx), normal(aCx);
    for (uint32_t i = 0; i < length; ++i) {
        bool fits = true;
        if (!JS_GetElement(aCx, source, i, &item)) return false;
        // Null gets no special treatment here as it does in SetMember, so a null element fits no
        // list, not even a list of records. The depth is passed on unchanged, since a list is no
        // record and adds no level.
        if (!Normalize(aCx, aMember, item, &normal, fits, aDepth)) {
            if (!fits)
                return Fail(aCx, "invalid arguments to " + aMember.field->name() + "[" + std::to_string(i) + "]");
            return false;
        }
        if (!JS_SetElement(aCx, list, i, normal)) return false;
    }
    JS::RootedObject values(aCx, ValuesOf(aRecord));
    JS::RootedValue stored(aCx, JS::ObjectValue(*list));
    return JS_SetElement(aCx, values, static_cast<uint32_t>(aMember.field->index()), stored);
}

// Assigns the members that a plain object names; other properties are refused, so that a misspelt
// member shows.
bool Assign(JSContext* aCx, JS::HandleObject aRecord, JS::HandleObject aFields, int aDepth) {
    // The object must already be a record. Members are assigned one by one, so a failure leaves
    // the earlier ones set; both callers pass a record they have just made and discard it on
    // failure.
    const RecordType& type = *RecordTypeOf(aRecord);
    JS::Rooted<JS::IdVector> ids(aCx, JS::IdVector(aCx));
    if (!JS_Enumerate(aCx, aFields, &ids)) return false;
    JS::RootedValue value(aCx);
    for (size_t i = 0; i < ids.length(); ++i) {
        // An index key such as the one in { 0: 'x' } is no string id and is passed over, because
        // it cannot be the name of a member.
        if (!ids[i].isString()) continue;
        std::string name;
        if (!Engine::Script::StringFromScript(aCx, ids[i].toString(), name)) return false;
        const FieldDescriptor* field = type.descriptor->FindFieldByName(name);
        // Names are matched exactly, including case, against the field names of the schema.
        if (field == nullptr) return Fail(aCx, type.type->FullName() + " has no member " + name);
        // Reading a property can run a script getter, which may throw or allocate; hence the
        // rooted `value` and the check.
        if (!JS_GetPropertyById(aCx, aFields, ids[i], &value)) return false;
        const Member& member = type.members[static_cast<size_t>(field->index())];
        // Lists need their own path because Normalize handles a single element: for a list member
        // it would test the array itself against the element type.
        const bool ok = member.shape == MemberShape::Repeated ? SetList(aCx, aRecord, member, value, aDepth)
                                                              : SetMember(aCx, aRecord, member, value, aDepth);
        if (!ok) return false;
    }
    return true;
}

// ---- encoding: script values into a protobuf message ------------------------------------------------

bool ToMessage(JSContext* aCx, JS::HandleObject aRecord, Message& aMessage, int aDepth);

// Writes one normalized value into `aMessage`; `aAdd` appends to a list.
bool PutValue(JSContext* aCx, const Member& aMember, JS::HandleValue aValue, Message& aMessage, bool aAdd, int aDepth) {
    using namespace Engine::Script;
    // The value must have come out of Normalize, InitialValue or GetValue: the direct reads below,
    // such as toInt32(), expect exactly the representation that those three store and do no
    // checking of their own.
    const FieldDescriptor* f = aMember.field;
    const Reflection& r = *aMessage.GetReflection();
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: {
            const int32_t v = aValue.toInt32();
            // Protobuf's reflection has separate calls for single and repeated fields and treats
            // the wrong one as a fatal error, so `aAdd` must be true exactly for members of the
            // Repeated shape.
            aAdd ? r.AddInt32(&aMessage, f, v) : r.SetInt32(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
            const int32_t v = aValue.toInt32();
            // Numbers are checked here rather than when set, which also covers a value nobody
            // assigned: a required enumeration member starts at 0, so if its enumeration declares
            // no 0 and the script sets nothing, the encode fails with this message.
            if (f->enum_type()->FindValueByNumber(v) == nullptr) {
                throw Error(aMember.name + " holds " + std::to_string(v) + ", which " + f->enum_type()->full_name() +
                            " does not declare");
            }
            aAdd ? r.AddEnumValue(&aMessage, f, v) : r.SetEnumValue(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_UINT32: {
            // The stored number may be an int32 or a double, and toNumber() reads both. The cast
            // loses nothing, as the value already lies between 0 and 4294967295.
            const auto v = static_cast<uint32_t>(aValue.toNumber());
            aAdd ? r.AddUInt32(&aMessage, f, v) : r.SetUInt32(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_INT64: {
            int64_t v = 0;
            if (!Convert<int64_t>::From(aCx, aValue, v)) return false;
            aAdd ? r.AddInt64(&aMessage, f, v) : r.SetInt64(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_UINT64: {
            uint64_t v = 0;
            if (!Convert<uint64_t>::From(aCx, aValue, v)) return false;
            aAdd ? r.AddUInt64(&aMessage, f, v) : r.SetUInt64(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            // The narrowing is exact, because the stored double was itself widened from a float.
            const auto v = static_cast<float>(aValue.toNumber());
            aAdd ? r.AddFloat(&aMessage, f, v) : r.SetFloat(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_DOUBLE: {
            const double v = aValue.toNumber();
            aAdd ? r.AddDouble(&aMessage, f, v) : r.SetDouble(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_BOOL: {
            const bool v = aValue.toBoolean();
            aAdd ? r.AddBool(&aMessage, f, v) : r.SetBool(&aMessage, f, v);
            return true;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
            std::string v;
            // Bytes and text share one C++ type in protobuf, so the declared type has to tell them
            // apart: bytes are copied as they are, text is converted from the script string.
            if (f->type() == FieldDescriptor::TYPE_BYTES) {
                std::vector<uint8_t> bytes;
                if (!BytesFromScript(aCx, aValue, bytes)) return false;
                v.assign(bytes.begin(), bytes.end());
            } else if (!StringFromScript(aCx, aValue.toString(), v)) {
                return false;
            }
            aAdd ? r.AddString(&aMessage, f, std::move(v)) : r.SetString(&aMessage, f, std::move(v));
            return true;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            JS::RootedObject child(aCx, &aValue.toObject());
            // Both calls return a message that `aMessage` owns. They also make the field present,
            // so a nested record with nothing set is still written, as an empty record, and does
            // not turn into none.
            Message* target = aAdd ? r.AddMessage(&aMessage, f) : r.MutableMessage(&aMessage, f);
            return ToMessage(aCx, child, *target, aDepth + 1);
        }
    }
    return Fail(aCx, "a member of an unknown type");
}

bool ToMessage(JSContext* aCx, JS::HandleObject aRecord, Message& aMessage, int aDepth) {
    const RecordType& type = *RecordTypeOf(aRecord);
    // The outermost record has depth 0. A record that holds itself is visited at depths 0 to 100
    // and throws at 101, which keeps the recursion finite.
    if (aDepth > kMaxDepth) {
        throw Error(type.type->FullName() + " lies deeper than " + std::to_string(kMaxDepth) +
                    " records: does a record hold itself?");
    }
    JS::RootedObject values(aCx, ValuesOf(aRecord));
    JS::RootedValue value(aCx), item(aCx), normal(aCx);
    for (const Member& member : type.members) {
        if (!JS_GetElement(aCx, values, static_cast<uint32_t>(member.field->index()), &value)) return false;
        if (member.shape != MemberShape::Repeated) {
            if (value.isNullOrUndefined()) continue;  // absent, or a record member that is none
            // Single members go straight to PutValue, since SetMember let in nothing that
            // Normalize had not accepted.
            if (!PutValue(aCx, member, value, aMessage, false, aDepth)) return false;
            continue;
        }
        // Scripts change lists as they like: each element is checked here.
        JS::RootedObject list(aCx, &value.toObject());
        uint32_t length = 0;
        // The list is always a true array: InitialValue, SetList and FromMessage create it, and
        // scripts have no setter to replace it.
        if (!JS::GetArrayLength(aCx, list, &length)) return false;
        for (uint32_t i = 0; i < length; ++i) {
            // A hole in a sparse array reads as undefined, fits no member type and is reported
            // below with its index.
            if (!JS_GetElement(aCx, list, i, &item)) return false;
            bool fits = true;
            // A script may push plain objects, as in `list.push({ Id: 1 })`. Each is turned into a
            // temporary record for this encode; the list itself keeps the plain object, so it is
            // converted anew on the next encode.
            if (!Normalize(aCx, member, item, &normal, fits, aDepth)) {
                // When the value did fit, an exception is already pending and must not be covered
                // by a second error.
                if (fits) return false;
                throw Error(member.name + "[" + std::to_string(i) + "] holds no value of the member's type");
            }
            if (!PutValue(aCx, member, normal, aMessage, true, aDepth)) return false;
        }
    }
    JS::RootedValue unknown(aCx, JS::GetReservedSlot(aRecord, kUnknownSlot));
    // Holds an object just for records that were decoded from a payload with fields the schema
    // does not know. A record built by a script leaves it undefined.
    if (unknown.isObject()) {
        std::vector<uint8_t> bytes;
        if (!Engine::Script::BytesFromScript(aCx, unknown, bytes)) return false;
        // Parsing replaces the contents of the unknown field set. Nothing is lost, because the
        // message was created for this encode and its set is still empty.
        if (!aMessage.GetReflection()->MutableUnknownFields(&aMessage)->ParseFromArray(bytes.data(),
                                                                                       static_cast<int>(bytes.size())))
            throw Error("the kept unknown fields of a " + type.type->FullName() + " are damaged");
    }
    return true;
}

// ---- decoding: a protobuf message into script values ---------------------------------------------

bool FromMessage(JSContext* aCx, const RecordType& aType, const Message& aMessage, JS::MutableHandleValue aOut);

// The reverse of PutValue. A negative `aIndex` reads a single field; from 0 upwards it selects an
// element of a repeated one. The caller must choose by the member's shape, as reflection has
// different getters for the two.
bool GetValue(JSContext* aCx, const Member& aMember, const Message& aMessage, int aIndex, JS::MutableHandleValue aOut) {
    using namespace Engine::Script;
    const FieldDescriptor* f = aMember.field;
    const Reflection& r = *aMessage.GetReflection();
    const bool one = aIndex < 0;
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            aOut.setInt32(one ? r.GetInt32(aMessage, f) : r.GetRepeatedInt32(aMessage, f, aIndex));
            return true;
        case FieldDescriptor::CPPTYPE_ENUM:
            // Read as a bare number, which is also how scripts see and set enumeration members.
            aOut.setInt32(one ? r.GetEnumValue(aMessage, f) : r.GetRepeatedEnumValue(aMessage, f, aIndex));
            return true;
        case FieldDescriptor::CPPTYPE_UINT32:
            // As in InitialValue, numbers above 2147483647 need setNumber.
            aOut.setNumber(one ? r.GetUInt32(aMessage, f) : r.GetRepeatedUInt32(aMessage, f, aIndex));
            return true;
        case FieldDescriptor::CPPTYPE_INT64:
            return Convert<int64_t>::To(aCx, one ? r.GetInt64(aMessage, f) : r.GetRepeatedInt64(aMessage, f, aIndex),
                                        aOut);
        case FieldDescriptor::CPPTYPE_UINT64:
            return Convert<uint64_t>::To(aCx, one ? r.GetUInt64(aMessage, f) : r.GetRepeatedUInt64(aMessage, f, aIndex),
                                         aOut);
        case FieldDescriptor::CPPTYPE_FLOAT:
            aOut.setNumber(
                static_cast<double>(one ? r.GetFloat(aMessage, f) : r.GetRepeatedFloat(aMessage, f, aIndex)));
            return true;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            aOut.setNumber(one ? r.GetDouble(aMessage, f) : r.GetRepeatedDouble(aMessage, f, aIndex));
            return true;
        case FieldDescriptor::CPPTYPE_BOOL:
            aOut.setBoolean(one ? r.GetBool(aMessage, f) : r.GetRepeatedBool(aMessage, f, aIndex));
            return true;
        case FieldDescriptor::CPPTYPE_STRING: {
            // Reflection returns a reference either to the string inside the message or to this
            // buffer, so `scratch` has to live as long as `v`.
            std::string scratch;
            const std::string& v = one ? r.GetStringReference(aMessage, f, &scratch)
                                       : r.GetRepeatedStringReference(aMessage, f, aIndex, &scratch);
            // Bytes leave before the text conversion, because they need not be valid UTF-8.
            if (f->type() == FieldDescriptor::TYPE_BYTES)
                return Convert<std::vector<uint8_t>>::To(aCx, std::vector<uint8_t>(v.begin(), v.end()), aOut);
            if (StringToScript(aCx, v, aOut)) return true;
            // The engine refuses malformed UTF-8; say which member held it.
            JS_ClearPendingException(aCx);
            throw Error(aMember.name + " holds text that is not UTF-8");
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
            // Nested records are built afresh from their own messages, so after decoding no two
            // members share a record object.
            return FromMessage(aCx, *aMember.record,
                               one ? r.GetMessage(aMessage, f) : r.GetRepeatedMessage(aMessage, f, aIndex), aOut);
    }
    return Fail(aCx, "a member of an unknown type");
}

bool FromMessage(JSContext* aCx, const RecordType& aType, const Message& aMessage, JS::MutableHandleValue aOut) {
    // Starting from a complete record lets the loop touch only what the message holds. A Default
    // member declared with 5 and absent from the payload reads 5; an absent Optional one reads
    // null.
    JS::RootedObject record(aCx, NewRecord(aCx, aType));
    if (!record) return false;
    JS::RootedObject values(aCx, ValuesOf(record));
    const Reflection& r = *aMessage.GetReflection();
    JS::RootedValue value(aCx), item(aCx);
    for (const Member& member : aType.members) {
        const auto index = static_cast<uint32_t>(member.field->index());
        // Lists are handled before the presence test, because protobuf does not allow HasField on
        // a repeated field. An empty list replaces the initial one with another empty array.
        if (member.shape == MemberShape::Repeated) {
            const int count = r.FieldSize(aMessage, member.field);
            JS::RootedObject list(aCx, JS::NewArrayObject(aCx, static_cast<size_t>(count)));
            if (!list) return false;
            for (int i = 0; i < count; ++i) {
                if (!GetValue(aCx, member, aMessage, i, &item) ||
                    !JS_SetElement(aCx, list, static_cast<uint32_t>(i), item))
                    return false;
            }
            value.setObject(*list);
        } else if (r.HasField(aMessage, member.field)) {
            // The index -1 selects the getters for single fields.
            if (!GetValue(aCx, member, aMessage, -1, &value)) return false;
        } else {
            continue;  // the initial value stands
        }
        if (!JS_SetElement(aCx, values, index, value)) return false;
    }
    const auto& unknown = r.GetUnknownFields(aMessage);
    // The slot is left undefined when there is nothing to keep. Otherwise the fields are stored in
    // encoded form, as a byte value the collector manages, and ToMessage parses them back. Nested
    // records keep their own unknown fields, because each passes through this function.
    if (!unknown.empty()) {
        std::string bytes;
        unknown.SerializeToString(&bytes);
        JS::RootedValue kept(aCx);
        if (!Engine::Script::Convert<std::vector<uint8_t>>::To(aCx, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                                               &kept))
            return false;
        JS::SetReservedSlot(record, kUnknownSlot, kept);
    }
    aOut.setObject(*record);
    return true;
}

// ---- natives --------------------------------------------------------------------------------------

enum class Op { Get, Set, SpecifiedGet, SpecifiedSet, ShouldSerialize, Reset };

// Reads the pointer that NewMemberFunction stored, so it may be called only from natives created
// there; an ordinary function has no such slot.
const Member& CalleeMember(const JS::CallArgs& aArgs) {
    return *static_cast<const Member*>(js::GetFunctionNativeReserved(&aArgs.callee(), 0).toPrivate());
}

// `this` as a record of the member's type, or null with an exception pending.
JSObject* ThisRecord(JSContext* aCx, const JS::CallArgs& aArgs, const RecordType& aType) {
    JSObject* self = aArgs.thisv().isObject() ? &aArgs.thisv().toObject() : nullptr;
    // Scripts can detach a member function and call it on anything. The exact type is required,
    // because the field index is meaningful only in the values array of that type. A null `self`
    // fails the same comparison, as RecordTypeOf returns null for it.
    if (RecordTypeOf(self) != &aType) {
        Fail(aCx, "a member of " + aType.type->FullName() + " was used on something that is not one");
        return nullptr;
    }
    return self;
}

// One instantiation per operation serves all members of all record types; the member comes from
// the function being called and the record from `this`. Adding a member to the schema therefore
// needs no new native.
template <Op kOp>
bool MemberNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    if (!Engine::Script::CheckAlive(aCx)) return false;
    // The body runs inside Guard because the helpers report failure in two ways: they return false
    // with a script exception pending, or they throw Error.
    return Engine::Script::Guard(aCx, [&]() -> bool {
        const Member& member = CalleeMember(args);
        JS::RootedObject self(aCx, ThisRecord(aCx, args, *member.owner));
        if (!self) return false;
        JS::RootedObject values(aCx, ValuesOf(self));
        const auto index = static_cast<uint32_t>(member.field->index());
        JS::RootedValue value(aCx);
        if (!JS_GetElement(aCx, values, index, &value)) return false;
        switch (kOp) {
            case Op::Get:
                if (value.isUndefined()) value.setNull();  // an absent member reads as none
                args.rval().set(value);
                return true;
            case Op::Set:
                args.rval().setUndefined();
                // The depth starts at 0 here, whatever holds this record; the full nesting is
                // checked when the outermost record is encoded.
                return SetMember(aCx, self, member, args.get(0), 0);
            case Op::SpecifiedGet:
            case Op::ShouldSerialize:
                // The empty text, 0 and false count as present, since absence is marked by
                // undefined and not by the value.
                args.rval().setBoolean(!value.isUndefined());
                return true;
            case Op::SpecifiedSet:
                // Only false means something: a member gets a value only by assigning one.
                args.rval().setUndefined();
                if (JS::ToBoolean(args.get(0))) return true;
                value.setUndefined();
                return JS_SetElement(aCx, values, index, value);
            case Op::Reset:
                args.rval().setUndefined();
                // Storing undefined directly is possible because DefineRecordMembers gives Reset
                // and XSpecified to Optional members only. For the other shapes it would break the
                // rule that SetMember enforces, that they hold a value.
                value.setUndefined();
                return JS_SetElement(aCx, values, index, value);
        }
        return true;
    });
}

// Leads from the constructor being called to its record type. Null means that the constructor
// belongs to no registered record.
const RecordType* TypeOfCallee(JSContext* aCx, const JS::CallArgs& aArgs) {
    JS::RootedValue callee(aCx, JS::ObjectValue(aArgs.callee()));
    const TypeInfo* type = Engine::Script::TypeOfConstructor(aCx, callee);
    auto& byType = TheSchema().byType;
    auto it = type ? byType.find(type) : byType.end();
    return it == byType.end() ? nullptr : it->second;
}

bool Construct(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    if (!Engine::Script::CheckAlive(aCx)) return false;
    return Engine::Script::Guard(aCx, [&]() -> bool {
        const RecordType* type = TypeOfCallee(aCx, args);
        // The type is resolved before the check for `new`, because that message names the class.
        if (type == nullptr) return Fail(aCx, "not a record class");
        if (!args.isConstructing()) return Fail(aCx, type->type->FullName() + " must be called with new");
        JS::RootedObject prototype(aCx);
        if (!Engine::Script::ConstructPrototype(aCx, args, *type->type, &prototype)) return false;
        // The record is complete, with all members at their initial values, before the argument is
        // looked at. Members that the argument leaves out keep those values.
        JS::RootedObject record(aCx, NewRecord(aCx, *type, prototype));
        if (!record) return false;
        // new pb.X({ member: value, ... }) assigns the members it names.
        if (!args.get(0).isNullOrUndefined()) {
            JS::RootedValue fields(aCx, args.get(0));
            // Another record is refused here as well, so `new pb.X(other)` is an error and not a
            // way to copy.
            if (!IsPlainFields(aCx, fields)) return Fail(aCx, "invalid arguments to " + type->descriptor->name());
            JS::RootedObject plain(aCx, &fields.toObject());
            // The new record is the outermost one, so its direct nested objects count from depth
            // 0, as they do for a property set. On failure the record is not returned to the
            // script.
            if (!Assign(aCx, record, plain, 0)) return false;
        }
        args.rval().setObject(*record);
        return true;
    });
}

bool Encode(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    if (!Engine::Script::CheckAlive(aCx)) return false;
    return Engine::Script::Guard(aCx, [&]() -> bool {
        const RecordType* type = RecordTypeOf(args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
        if (type == nullptr) return Fail(aCx, "Encode was called on something that is not a record");
        JS::RootedObject self(aCx, &args.thisv().toObject());
        // Encoding takes two steps: ToMessage copies the script values into a fresh message and
        // checks list elements and enumeration numbers, then RecordCodec turns that message into
        // bytes by its own field rules. The script record is not modified.
        std::unique_ptr<Message> message = RecordCodec::New(*type->descriptor);
        if (!ToMessage(aCx, self, *message, 0)) return false;
        const std::string bytes = RecordCodec::Encode(*message);
        JS::RootedObject buffer(aCx, JS::NewArrayBuffer(aCx, bytes.size()));
        if (!buffer) return false;
        // A record with nothing to write encodes to zero bytes, and an empty buffer need not have
        // a data pointer to copy to.
        if (!bytes.empty()) {
            // The data pointer may lead into the buffer object itself, which a collection can
            // move, so nothing may allocate between fetching the pointer and the end of the copy.
            JS::AutoCheckCannotGC nogc;
            bool shared = false;
            std::memcpy(JS::GetArrayBufferData(buffer, &shared, nogc), bytes.data(), bytes.size());
        }
        args.rval().setObject(*buffer);
        return true;
    });
}

bool Decode(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    if (!Engine::Script::CheckAlive(aCx)) return false;
    return Engine::Script::Guard(aCx, [&]() -> bool {
        // Called on the class: its constructor names the type.
        const RecordType* type = nullptr;
        JS::RootedValue self(aCx, args.thisv());
        const TypeInfo* info = Engine::Script::TypeOfConstructor(aCx, self);
        if (auto it = info ? TheSchema().byType.find(info) : TheSchema().byType.end(); it != TheSchema().byType.end())
            type = it->second;
        // `this` must be the class, so a detached `const d = pb.X.Decode; d(bytes)` ends here.
        if (type == nullptr) return Fail(aCx, "Decode was called on something that is not a record class");
        if (!Engine::Script::IsBytesValue(aCx, args.get(0))) return Fail(aCx, "invalid arguments to Decode");
        std::vector<uint8_t> bytes;
        if (!Engine::Script::BytesFromScript(aCx, args.get(0), bytes)) return false;
        std::unique_ptr<Message> message = RecordCodec::New(*type->descriptor);
        // The view borrows `bytes`, which therefore has to outlive the call. The payload is parsed
        // in full before the first script object is made, so a malformed one throws without
        // leaving a partly filled record.
        RecordCodec::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *message);
        return FromMessage(aCx, *type, *message, args.rval());
    });
}

// Creates the function object behind one accessor or method. The result is unrooted, and callers
// root it at once, since creating the next function can start a collection.
JSObject* NewMemberFunction(JSContext* aCx, JSNative aNative, unsigned aArgs, const std::string& aName,
                            const Member& aMember) {
    JSFunction* fn = js::NewFunctionWithReserved(aCx, aNative, aArgs, 0, aName.c_str());
    if (fn == nullptr) return nullptr;
    JSObject* object = JS_GetFunctionObject(fn);
    // The collector does not follow or free this pointer. It stays valid because the Member lives
    // in TheSchema.
    js::SetFunctionNativeReserved(object, 0, JS::PrivateValue(const_cast<Member*>(&aMember)));
    return object;
}

// Passing null for `aSet` makes the property read-only. Getter and setter carry the same member,
// so each finds its record type and index without a lookup by name.
bool DefineAccessor(JSContext* aCx, JS::HandleObject aTarget, const std::string& aName, const Member& aMember,
                    JSNative aGet, JSNative aSet) {
    JS::RootedObject getter(aCx, NewMemberFunction(aCx, aGet, 0, aName, aMember));
    JS::RootedObject setter(aCx, aSet ? NewMemberFunction(aCx, aSet, 1, aName, aMember) : nullptr);
    // A null setter is an error only if one was asked for.
    if (!getter || (aSet && !setter)) return false;
    return JS_DefineProperty(aCx, aTarget, aName.c_str(), getter, setter, JSPROP_ENUMERATE);
}

bool DefineMethod(JSContext* aCx, JS::HandleObject aTarget, const std::string& aName, const Member& aMember,
                  JSNative aCall) {
    JS::RootedObject fn(aCx, NewMemberFunction(aCx, aCall, 0, aName, aMember));
    if (!fn) return false;
    JS::RootedValue value(aCx, JS::ObjectValue(*fn));
    // Without the enumerate flag the methods stay out of for...in loops, where the member
    // accessors do appear.
    return JS_DefineProperty(aCx, aTarget, aName.c_str(), value, 0);
}

bool DefineRecordMembers(JSContext* aCx, const TypeInfo& aType, JS::HandleObject aConstructor,
                         JS::HandleObject aPrototype) {
    // The lookup throws for a type that RegisterRecordTypes did not enter, so `byType` must be
    // filled before a class is first bound.
    const RecordType& type = *TheSchema().byType.at(&aType);
    for (const Member& member : type.members) {
        const std::string& name = member.field->name();
        const bool list = member.shape == MemberShape::Repeated;
        // List members get no setter: scripts change the array in place, and the one way to hand
        // over a whole list is through a plain object that fills a new record.
        if (!DefineAccessor(aCx, aPrototype, name, member, MemberNative<Op::Get>,
                            list ? nullptr : MemberNative<Op::Set>))
            return false;
        if (member.shape != MemberShape::Optional) continue;
        if (!DefineAccessor(aCx, aPrototype, name + "Specified", member, MemberNative<Op::SpecifiedGet>,
                            MemberNative<Op::SpecifiedSet>) ||
            !DefineMethod(aCx, aPrototype, "ShouldSerialize" + name, member, MemberNative<Op::ShouldSerialize>) ||
            !DefineMethod(aCx, aPrototype, "Reset" + name, member, MemberNative<Op::Reset>))
            return false;
    }
    // Encode works on a record and so goes on the prototype; Decode creates one and goes on the
    // constructor, from which it learns the type.
    return JS_DefineFunction(aCx, aPrototype, "Encode", Encode, 0, 0) &&
           JS_DefineFunction(aCx, aConstructor, "Decode", Decode, 1, 0);
}

// ---- the type registry ----------------------------------------------------------------------------

// Members only list themselves to reflection and the member walk; DefineRecordMembers binds them.
const Engine::Script::MemberBinding kListed{};
// Shared by all record types. That works because Construct finds its type through the called
// constructor and DefineRecordMembers through the TypeInfo it is given.
const Engine::Script::TypeBinding kRecordBinding{Construct, nullptr, nullptr, DefineRecordMembers};

// Returns shapes with static lifetime, so the registry may keep the pointers. Enumeration and
// record members get one general shape each, which does not say which enumeration or record it is.
const TypeShape* ShapeOfField(const FieldDescriptor& aField) {
    static const TypeShape kBool{ShapeKind::Bool, 1}, kInt{ShapeKind::Int, 4}, kLong{ShapeKind::Int, 8},
        kUInt{ShapeKind::UInt, 4}, kULong{ShapeKind::UInt, 8}, kFloat{ShapeKind::Float, 4},
        kDouble{ShapeKind::Float, 8}, kEnum{ShapeKind::Enum, 4}, kText{ShapeKind::String, 0},
        kBytes{ShapeKind::Bytes, 0}, kRecord{ShapeKind::Value, 0};
    const TypeShape* one = nullptr;
    switch (aField.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            one = &kInt;
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            one = &kLong;
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            one = &kUInt;
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            one = &kULong;
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            one = &kFloat;
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            one = &kDouble;
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            one = &kBool;
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            one = &kEnum;
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            one = aField.type() == FieldDescriptor::TYPE_BYTES ? &kBytes : &kText;
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            one = &kRecord;
            break;
    }
    if (!aField.is_repeated()) return one;
    // Built once, with one list shape for each element shape above. The elements must be those
    // very statics, as the search below compares addresses: a new element shape that is missing
    // from this array would give its list members a null shape.
    static const std::vector<std::unique_ptr<TypeShape>> lists = [] {
        std::vector<std::unique_ptr<TypeShape>> out;
        for (const TypeShape* e :
             {&kBool, &kInt, &kLong, &kUInt, &kULong, &kFloat, &kDouble, &kEnum, &kText, &kBytes, &kRecord}) {
            auto list = std::make_unique<TypeShape>();
            list->kind = ShapeKind::List;
            list->element = e;
            out.push_back(std::move(list));
        }
        return out;
    }();
    for (const auto& list : lists)
        if (list->element == one) return list.get();
    return nullptr;
}

// Describes one member to the registry. All of them point to the same empty binding.
MemberInfo Listed(std::string aName, MemberKind aKind, const TypeShape* aShape, bool aReadOnly) {
    MemberInfo m;
    m.name = std::move(aName);
    m.kind = aKind;
    m.shape = aShape;
    m.readOnly = aReadOnly;
    m.script = &kListed;
    return m;
}

// Must list the same names under the same conditions as DefineRecordMembers binds: an Optional
// member `X` gives X, XSpecified, ShouldSerializeX and ResetX, any other member just X. A change
// to one function needs the same change in the other.
void BuildRecordType(const RecordType& aType, TypeInfo::Parts& aParts) {
    static const TypeShape kBoolShape{ShapeKind::Bool, 1};
    static const TypeShape kVoidShape{ShapeKind::Void, 0};
    static const TypeShape kBufferShape{ShapeKind::Bytes, 0};
    for (const Member& member : aType.members) {
        const std::string& name = member.field->name();
        // Lists are marked read-only to match the accessor, which has no setter; their elements
        // can still be changed.
        aParts.members.push_back(
            Listed(name, MemberKind::Property, ShapeOfField(*member.field), member.shape == MemberShape::Repeated));
        if (member.shape != MemberShape::Optional) continue;
        aParts.members.push_back(Listed(name + "Specified", MemberKind::Property, &kBoolShape, false));
        aParts.members.push_back(Listed("ShouldSerialize" + name, MemberKind::Method, &kBoolShape, false));
        aParts.members.push_back(Listed("Reset" + name, MemberKind::Method, &kVoidShape, false));
    }
    aParts.members.push_back(Listed("Encode", MemberKind::Method, &kBufferShape, false));
    // Listed with a null shape, unlike the other members here, and marked static because it is
    // called on the class.
    MemberInfo decode = Listed("Decode", MemberKind::Method, nullptr, false);
    decode.isStatic = true;
    aParts.members.push_back(std::move(decode));
    aParts.script = &kRecordBinding;
}

// Entries keep declaration order, and two names with the same number both appear.
void BuildEnumType(const EnumDescriptor& aEnum, TypeInfo::Parts& aParts) {
    for (int i = 0; i < aEnum.value_count(); ++i)
        aParts.enumEntries.push_back({aEnum.value(i)->name(), aEnum.value(i)->number()});
}

// The library the record types belong to, as the generated registrations name theirs.
constexpr const char* kLibrary = "host/records";

// Registers every record and enumeration type under `pb`, once the descriptors are linked in.
void RegisterRecordTypes() {
    Schema& schema = TheSchema();
    for (const EnumDescriptor* e : RecordSchema::Enumerations()) {
        // The lambda keeps only the descriptor pointer, which stays valid because the generated
        // pool lasts as long as the program.
        const TypeInfo* type = TypeRegistry::Add(
            std::make_unique<TypeInfo>("pb", e->name(), "pb." + e->name(), TypeKind::Enum, sizeof(int32_t),
                                       [e](TypeInfo::Parts& aParts) { BuildEnumType(*e, aParts); }));
        Engine::TypeLibrary::Set({type}, kLibrary);
    }
    // First pass: creates an entry for each record type, without members, so that the second pass
    // can point to any of them. A record may contain itself or one that is declared later.
    for (const Descriptor* d : RecordSchema::Records()) {
        auto type = std::make_unique<RecordType>();
        type->descriptor = d;
        // Taken before the move below; moving the unique_ptr does not change the address of the
        // object.
        schema.byDescriptor[d] = type.get();
        schema.records.push_back(std::move(type));
    }
    for (const auto& type : schema.records) {
        for (const RecordMember& m : RecordSchema::Members(*type->descriptor)) {
            Member member;
            member.field = m.field;
            member.shape = m.shape;
            member.owner = type.get();
            member.name = m.field->full_name();
            // at() throws if the contained type is not among the listed records, so a schema file
            // that uses another file's records needs that file in the build's list too.
            if (m.field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                member.record = schema.byDescriptor.at(m.field->message_type());
            type->members.push_back(std::move(member));
        }
        // The registry's callback captures this plain pointer and may run later; the object stays
        // in `schema.records`. The members are complete before Add is called, so the callback sees
        // them all whenever it runs.
        const RecordType* raw = type.get();
        const std::string& name = type->descriptor->name();
        type->type = TypeRegistry::Add(
            std::make_unique<TypeInfo>("pb", name, "pb." + name, TypeKind::Value, 0,
                                       [raw](TypeInfo::Parts& aParts) { BuildRecordType(*raw, aParts); }));
        // From here on constructors and Decode can find the record type; until then they reject
        // the class as no record.
        schema.byType[type->type] = raw;
        Engine::TypeLibrary::Set({type->type}, kLibrary);
    }
}

// Runs during static initialisation and hands over just the function. The descriptors are not
// touched yet, since the generated code that registers them may be initialised later than this
// file. The comma expression exists to give the constant a value.
[[maybe_unused]] const bool kRegistered = (TypeRegistry::AddSource(RegisterRecordTypes), true);

}  // namespace
}  // namespace Quorvalin::Records
