/*
 * Conversions are picked at compile time: a type is matched against the specialisations of
 * Convert, and compound types recurse into the Convert of their elements. Plain data is copied,
 * host objects pass as wrappers over a shared owner, and a list or map that an object owns becomes
 * a live view driven by a static table of functions. Callables cross both ways: a script function
 * becomes a delegate target that holds a slot in its environment, and a host delegate becomes a
 * native function with its own copy. Conversions fail with false and a pending exception, while a
 * delegate target reports failure to its host caller by throwing.
 */
#pragma once

// Host values to and from script values. Every Convert<T> offers:
//   Accepts(cx, value)    a cheap test that picks an overload; no exception
//   From(cx, value, out)  the conversion; false with a script exception pending
//   To(cx, value, out)    the script value; false with a script exception pending

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/BigInt.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/MapAndSet.h>
#include <js/Promise.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <js/ValueArray.h>
#include <js/experimental/TypedData.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Delegate.h"
#include "base/Event.h"
#include "base/Reflect.h"
#include "base/ScriptBuffer.h"
#include "base/Task.h"
#include "platform/script/Interop.h"
#include "platform/script/ScriptError.h"

namespace Engine::Script {

// A type that matches no specialisation lands here, so code can test kSupported without a compile
// error, while a use of From or To does not compile. The second parameter exists for the enable_if
// conditions below; two conditions that hold for the same type would make the choice ambiguous.
template <class T, class = void>
struct Convert {
    static constexpr bool kSupported = false;
};

template <>
struct Convert<bool> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isBoolean(); }
    static bool From(JSContext*, JS::HandleValue aValue, bool& aOut) {
        // Truthiness, so a value that Accepts refuses still converts here: the text "0" gives
        // true, while 0, null and undefined give false.
        aOut = JS::ToBoolean(aValue);
        return true;
    }
    static bool To(JSContext*, bool aValue, JS::MutableHandleValue aOut) {
        aOut.setBoolean(aValue);
        return true;
    }
};

/// 8- to 32-bit integers: numbers, wrapped to the type's width as scripts wrap to 32 bits.
template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) <= 4)>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isNumber(); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, T& aOut) {
        // The common case needs no call into the engine. The cast wraps to the width of T: 300
        // read as uint8_t gives 44, and -1 read as uint32_t gives 4294967295.
        if (aValue.isInt32()) {
            aOut = static_cast<T>(aValue.toInt32());
            return true;
        }
        // Doubles and non-numbers take the script's own rules: 4294967297 wraps to 1, NaN and
        // undefined give 0, and the text "12" gives 12. An object may run its valueOf here, and a
        // symbol or bigint throws, which is why this branch can fail.
        if constexpr (std::is_unsigned_v<T>) {
            uint32_t v = 0;
            if (!JS::ToUint32(aCx, aValue, &v)) return false;
            aOut = static_cast<T>(v);
        } else {
            int32_t v = 0;
            if (!JS::ToInt32(aCx, aValue, &v)) return false;
            aOut = static_cast<T>(v);
        }
        return true;
    }
    static bool To(JSContext*, T aValue, JS::MutableHandleValue aOut) {
        // A uint32_t may exceed the int32 range, and setNumber then stores a double: 4000000000
        // stays itself, where setInt32 would show -294967296. The signed and narrower types fit an
        // int32 as they are.
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
            aOut.setNumber(static_cast<uint32_t>(aValue));
        } else {
            aOut.setInt32(static_cast<int32_t>(aValue));
        }
        return true;
    }
};

/// 64-bit integers: bigint, or a whole number.
template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && (sizeof(T) == 8)>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isBigInt() || aValue.isNumber(); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, T& aOut) {
        if (aValue.isBigInt()) {
            // Unlike the narrower integers, a bigint that does not fit T is refused and not
            // wrapped: -1n fails for uint64_t.
            if (!JS::BigIntFits(aValue.toBigInt(), &aOut)) return ThrowError(aCx, "bigint out of range");
            return true;
        }
        // A value that is neither bigint nor number turns into NaN, so that the one range test
        // below refuses it too; text is not parsed.
        double d = aValue.isNumber() ? aValue.toNumber() : std::nan("");
        // The upper limits are 2^63 and 2^64, which a double holds exactly. The largest value of T
        // itself would round up to them, so the limit is compared with a strict less-than.
        constexpr double kLimit = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
        constexpr double kLow = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
        // The test states what is allowed and negates it, because comparisons with NaN are false
        // and NaN must be refused. 1.5 fails the trunc part and infinity the upper limit;
        // 9223372036854775808 fails for int64_t but passes for uint64_t. The test has to precede
        // the cast, which is undefined for a double out of range.
        if (!(d == std::trunc(d) && d >= kLow && d < kLimit)) return ThrowError(aCx, "expected a whole number");
        aOut = static_cast<T>(d);
        return true;
    }
    static bool To(JSContext* aCx, T aValue, JS::MutableHandleValue aOut) {
        // Small values become bigints too, so the script type does not depend on the value: 5
        // arrives as 5n, and a script cannot add it to a plain number without converting.
        JS::BigInt* big = JS::NumberToBigInt(aCx, aValue);
        if (!big) return false;
        aOut.setBigInt(big);
        return true;
    }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isNumber(); }
    static bool From(JSContext*, JS::HandleValue aValue, T& aOut) {
        // A non-number becomes NaN and no exception is raised, so a missing argument read as a
        // double is NaN, not 0.
        double d = aValue.isNumber() ? aValue.toNumber() : std::nan("");
        if constexpr (std::is_same_v<T, float>) {
            // Out of float's range is undefined in C++: make it infinity as the hardware would.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                d = std::copysign(std::numeric_limits<double>::infinity(), d);
        }
        aOut = static_cast<T>(d);
        return true;
    }
    static bool To(JSContext*, T aValue, JS::MutableHandleValue aOut) {
        // Widening a float is exact, so a script sees the float's real value: 0.1f shows as
        // 0.10000000149011612.
        aOut.setNumber(static_cast<double>(aValue));
        return true;
    }
};

// Enums travel as their underlying integer and take over its wrapping and range rules.
template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr bool kSupported = true;
    using Under = std::underlying_type_t<T>;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return Convert<Under>::Accepts(aCx, aValue); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, T& aOut) {
        Under v{};
        if (!Convert<Under>::From(aCx, aValue, v)) return false;
        // There is no test that the number matches an enumerator, so combined flags pass, and code
        // that switches on the result must cope with values outside the named ones.
        aOut = static_cast<T>(v);
        return true;
    }
    static bool To(JSContext*, T aValue, JS::MutableHandleValue aOut) {
        // The result is a plain number even when the underlying type has 64 bits, where the
        // integer itself would become a bigint. Values up to 2^53 in size are exact, and From
        // reads such a number back because the 64-bit conversion takes whole numbers.
        aOut.setNumber(static_cast<double>(static_cast<Under>(aValue)));
        return true;
    }
};

bool StringFromScript(JSContext* aCx, JSString* aString, std::string& aOut);
bool StringToScript(JSContext* aCx, std::string_view aText, JS::MutableHandleValue aOut);

template <>
struct Convert<std::string> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isString(); }
    /// Null and undefined read as the empty text; Accepts still refuses them, so that an overload
    /// that takes null as it is comes first.
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::string& aOut) {
        if (aValue.isNullOrUndefined()) {
            aOut.clear();
            return true;
        }
        // Other types are not turned into text: the number 5 is refused, not read as "5".
        if (!aValue.isString()) return ThrowError(aCx, "expected a string");
        return StringFromScript(aCx, aValue.toString(), aOut);
    }
    static bool To(JSContext* aCx, const std::string& aValue, JS::MutableHandleValue aOut) {
        return StringToScript(aCx, aValue, aOut);
    }
};

// Only the way to scripts exists, since a view has no storage in which to keep text read from one.
// kSupported is true all the same, so a vector of views counts as supported, and its To compiles
// while its From does not.
template <>
struct Convert<std::string_view> {
    static constexpr bool kSupported = true;
    static bool To(JSContext* aCx, std::string_view aValue, JS::MutableHandleValue aOut) {
        return StringToScript(aCx, aValue, aOut);
    }
};

template <>
struct Convert<const char*> {
    static constexpr bool kSupported = true;
    static bool To(JSContext* aCx, const char* aValue, JS::MutableHandleValue aOut) {
        // A null pointer has to be caught before the call, because building a string_view from it
        // is undefined. Scripts see null, which keeps it apart from an empty text.
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        return StringToScript(aCx, aValue, aOut);
    }
};

template <>
struct Convert<std::optional<std::string>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isString() || aValue.isNullOrUndefined(); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::optional<std::string>& aOut) {
        // Null must be handled before std::string's conversion, which would read it as empty text.
        // This way null gives no value, and "" gives a value that is empty.
        if (aValue.isNullOrUndefined()) {
            aOut.reset();
            return true;
        }
        std::string text;
        if (!Convert<std::string>::From(aCx, aValue, text)) return false;
        aOut = std::move(text);
        return true;
    }
    static bool To(JSContext* aCx, const std::optional<std::string>& aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        return StringToScript(aCx, *aValue, aOut);
    }
};

// ---- objects ----------------------------------------------------------------------------------

/// The object behind a wrapper as T, checked against T's registered type; null when it is not a T.
template <class T>
T* CastObject(Object* aObject, const TypeInfo* aType) {
    if (!aObject) return nullptr;
    // For a T derived from Object the registered types can settle the question. Any other
    // polymorphic T, such as an interface, may sit beside Object in the full class, and only
    // dynamic_cast can cross over to it.
    if constexpr (std::is_base_of_v<Object, T>) {
        const TypeInfo* want = TypeOf<T>();
        // The static_cast relies on aType describing the real object: a wrong type here would
        // yield a bad pointer, not null. With either type unknown, the C++ type information
        // decides instead.
        if (want && aType) return aType->IsSubclassOf(*want) ? static_cast<T*>(aObject) : nullptr;
        return dynamic_cast<T*>(aObject);
    } else {
        return dynamic_cast<T*>(aObject);
    }
}

// The opposite way to CastObject: from a T to the Object that wrappers hold. The result is null
// for a null input, and for a polymorphic value whose full class has no Object in it.
template <class T>
Object* AsObject(T* aValue) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return aValue;
    } else if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<Object*>(aValue);
    } else {
        return nullptr;
    }
}

// The types that CastObject can check at run time. Both traits need the complete class, so a
// forward declaration of T is not enough where a conversion is used.
template <class T>
constexpr bool IsObjectLike = std::is_base_of_v<Object, T> || std::is_polymorphic_v<T>;

template <class T>
struct Convert<std::shared_ptr<T>, std::enable_if_t<IsObjectLike<T> && !std::is_const_v<T>>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        // Null fits a pointer to any class, so between overloads that differ in the pointer's
        // class alone, null does not decide.
        if (aValue.isNullOrUndefined()) return true;
        const TypeInfo* type = nullptr;
        return CastObject<T>(UnwrapObject(aCx, aValue, &type), type) != nullptr;
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::shared_ptr<T>& aOut) {
        if (aValue.isNullOrUndefined()) {
            aOut.reset();
            return true;
        }
        const TypeInfo* type = nullptr;
        T* object = CastObject<T>(UnwrapObject(aCx, aValue, &type), type);
        // A value that is no wrapper and a wrapper of an unrelated class both end up as null here,
        // and share this error.
        if (!object) return ThrowError(aCx, "expected a host object");
        // Ownership comes from the object itself through SharedFrom. Building a new shared_ptr
        // from the raw pointer would start a second count and delete the object twice.
        aOut = SharedFrom(object);
        return true;
    }
    static bool To(JSContext* aCx, const std::shared_ptr<T>& aValue, JS::MutableHandleValue aOut) {
        Object* object = AsObject(aValue.get());
        return WrapObject(aCx, SharedFrom(object), TypeOf<T>(), aOut);
    }
};

template <class T>
struct Convert<std::weak_ptr<T>, std::enable_if_t<IsObjectLike<T>>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        return Convert<std::shared_ptr<T>>::Accepts(aCx, aValue);
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::weak_ptr<T>& aOut) {
        std::shared_ptr<T> strong;
        if (!Convert<std::shared_ptr<T>>::From(aCx, aValue, strong)) return false;
        // The strong pointer ends with this call, so the result does not keep the object alive;
        // something else has to own it.
        aOut = strong;
        return true;
    }
    static bool To(JSContext* aCx, const std::weak_ptr<T>& aValue, JS::MutableHandleValue aOut) {
        // An expired pointer locks to an empty shared_ptr and takes the same path as one.
        return Convert<std::shared_ptr<T>>::To(aCx, aValue.lock(), aOut);
    }
};

template <class T>
struct Convert<T*, std::enable_if_t<IsObjectLike<std::remove_const_t<T>>>> {
    using U = std::remove_const_t<T>;
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        return Convert<std::shared_ptr<U>>::Accepts(aCx, aValue);
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, T*& aOut) {
        if (aValue.isNullOrUndefined()) {
            aOut = nullptr;
            return true;
        }
        const TypeInfo* type = nullptr;
        // The raw pointer takes no share in the object. Whoever receives it must not keep it past
        // the time for which the object is held elsewhere.
        aOut = CastObject<U>(UnwrapObject(aCx, aValue, &type), type);
        return aOut ? true : ThrowError(aCx, "expected a host object");
    }
    static bool To(JSContext* aCx, T* aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        // Constness ends here: a script gets the same kind of wrapper for a pointer to const as
        // for any other.
        Object* object = AsObject(const_cast<U*>(aValue));
        auto shared = SharedFrom(object);
        // A bare pointer does not say who owns the object, and a wrapper needs a share in it. An
        // object on the stack or inside another is therefore refused here, while a null pointer
        // has already returned as null.
        if (!shared) return ThrowError(aCx, "a host object that is not shared cannot reach scripts");
        return WrapObject(aCx, shared, TypeOf<U>(), aOut);
    }
};

/// A type argument: the class itself.
template <>
struct Convert<const TypeInfo*> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        return aValue.isNullOrUndefined() || TypeOfConstructor(aCx, aValue);
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, const TypeInfo*& aOut) {
        aOut = aValue.isNullOrUndefined() ? nullptr : TypeOfConstructor(aCx, aValue);
        // The condition groups as (aOut or null-like) first, so a null result is an error only
        // when the value was neither null nor undefined.
        return aOut || aValue.isNullOrUndefined() ? true : ThrowError(aCx, "expected a class");
    }
    static bool To(JSContext* aCx, const TypeInfo* aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        // Scripts see a type as its constructor, the same thing that From takes, so a type
        // survives the round trip. The prototype is asked for because ClassObjectsFor fills both.
        // Both are rooted since script objects may move during a collection.
        JS::RootedObject ctor(aCx), proto(aCx);
        if (!ClassObjectsFor(aCx, *aValue, &ctor, &proto)) return false;
        aOut.setObject(*ctor);
        return true;
    }
};

// ---- records ----------------------------------------------------------------------------------

bool RecordFromScript(JSContext* aCx, const TypeInfo* aType, JS::HandleValue aValue, void* aRecord);
// The record travels as an untyped pointer, so aType must describe exactly the object behind
// aRecord; the compiler cannot check the pairing, and the typed callers below derive both from one
// T.
bool RecordToScript(JSContext* aCx, const TypeInfo* aType, const void* aRecord, JS::MutableHandleValue aOut);
/// Writes the record's fields onto an existing script object (after a method changed the record).
bool RecordWriteBack(JSContext* aCx, const TypeInfo* aType, const void* aRecord, JS::HandleObject aTarget);

// Records are copied by value, field by field, so they must be default constructible and
// assignable. Polymorphic types are kept out because they pass by reference as wrapped objects,
// and vectors and shared pointers because they have conversions of their own that would clash.
template <class T>
constexpr bool IsScriptRecord =
    IsRecord<T> && !IsVector<T>::value && !IsSharedPtr<T>::value && std::is_default_constructible_v<T> &&
    std::is_copy_assignable_v<T> && !std::is_polymorphic_v<T>;

template <class T>
struct Convert<T,
               std::enable_if_t<IsScriptRecord<T> && !std::is_same_v<T, std::string> &&
                                !std::is_same_v<T, std::optional<std::string>> && !std::is_same_v<T, ScriptBuffer>>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        // Host wrappers and functions are refused so that overloads taking an object or a delegate
        // can claim them. Fields are not looked at, so an Array or a Map passes this test as well.
        return aValue.isObject() && !UnwrapObject(aCx, aValue) && !JS::IsCallable(&aValue.toObject());
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, T& aOut) {
        return RecordFromScript(aCx, TypeOf<T>(), aValue, &aOut);
    }
    static bool To(JSContext* aCx, const T& aValue, JS::MutableHandleValue aOut) {
        return RecordToScript(aCx, TypeOf<T>(), &aValue, aOut);
    }
};

// ---- bytes, lists and maps ------------------------------------------------------------------

bool BytesFromScript(JSContext* aCx, JS::HandleValue aValue, std::vector<uint8_t>& aOut);
bool IsBytesValue(JSContext* aCx, JS::HandleValue aValue);

/// A byte array: Uint8Array in scripts; an ArrayBuffer or a list of numbers is accepted too.
template <>
struct Convert<std::vector<uint8_t>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return IsBytesValue(aCx, aValue); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::vector<uint8_t>& aOut) {
        return BytesFromScript(aCx, aValue, aOut);
    }
    static bool To(JSContext* aCx, const std::vector<uint8_t>& aValue, JS::MutableHandleValue aOut);
};

/// The script byte buffer: ArrayBuffer in scripts; a Uint8Array is accepted too.
template <>
struct Convert<ScriptBuffer> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return IsBytesValue(aCx, aValue); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, ScriptBuffer& aOut) {
        // The bytes go into a local first, so a failed conversion leaves aOut as it was.
        std::vector<uint8_t> bytes;
        if (!BytesFromScript(aCx, aValue, bytes)) return false;
        aOut = ScriptBuffer(std::move(bytes));
        return true;
    }
    static bool To(JSContext* aCx, const ScriptBuffer& aValue, JS::MutableHandleValue aOut);
};

/// A script byte buffer or none: null in scripts (undefined is accepted).
template <>
struct Convert<std::optional<ScriptBuffer>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        return aValue.isNullOrUndefined() || Convert<ScriptBuffer>::Accepts(aCx, aValue);
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::optional<ScriptBuffer>& aOut) {
        // Null and an empty buffer stay distinct: null gives no buffer, an ArrayBuffer of length 0
        // gives a buffer with no bytes.
        if (aValue.isNullOrUndefined()) {
            aOut.reset();
            return true;
        }
        ScriptBuffer buffer;
        if (!Convert<ScriptBuffer>::From(aCx, aValue, buffer)) return false;
        aOut = std::move(buffer);
        return true;
    }
    static bool To(JSContext* aCx, const std::optional<ScriptBuffer>& aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        return Convert<ScriptBuffer>::To(aCx, *aValue, aOut);
    }
};

/// True for an Array, a live list view, or another object with a numeric length.
bool IsListLike(JSContext* aCx, JS::HandleValue aValue);
bool ListLength(JSContext* aCx, JS::HandleObject aList, uint32_t& aLength);

// Bytes have their own conversion and are left out. An element type without a conversion makes the
// vector unsupported too, and this carries through nesting: a vector of vectors works when its
// innermost type does.
template <class T, class A>
struct Convert<std::vector<T, A>, std::enable_if_t<!std::is_same_v<T, uint8_t> && Convert<T>::kSupported>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return IsListLike(aCx, aValue); }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::vector<T, A>& aOut) {
        if (!aValue.isObject()) return ThrowError(aCx, "expected an array");
        JS::RootedObject list(aCx, &aValue.toObject());
        uint32_t length = 0;
        if (!ListLength(aCx, list, length)) return false;
        // The list is built aside and moved into aOut at the end, so an element that fails halfway
        // leaves the caller's list untouched.
        std::vector<T, A> out;
        out.reserve(length);
        JS::RootedValue item(aCx);
        // The length is read once, before the loop. Reading an element can run script code that
        // changes the list: items added meanwhile are ignored, and removed ones read as undefined.
        // Holes do the same, so [1, , 3] becomes 1, 0, 3 as int32_t, while for int64_t the hole is
        // an error.
        for (uint32_t i = 0; i < length; ++i) {
            if (!JS_GetElement(aCx, list, i, &item)) return false;
            T value{};
            if (!Convert<T>::From(aCx, item, value)) return false;
            out.push_back(std::move(value));
        }
        aOut = std::move(out);
        return true;
    }
    static bool To(JSContext* aCx, const std::vector<T, A>& aValue, JS::MutableHandleValue aOut) {
        // The result is a new Array with copies of the elements, so later changes by a script do
        // not reach the host's vector. The array is rooted because each element's To may allocate
        // and set off a collection.
        JS::RootedObject array(aCx, JS::NewArrayObject(aCx, aValue.size()));
        if (!array) return false;
        JS::RootedValue item(aCx);
        for (size_t i = 0; i < aValue.size(); ++i) {
            if (!Convert<T>::To(aCx, aValue[i], &item)) return false;
            if (!JS_SetElement(aCx, array, static_cast<uint32_t>(i), item)) return false;
        }
        aOut.setObject(*array);
        return true;
    }
};

/// A list or none: an Array, or null where the host has no list at all (null and undefined are
/// accepted for none).
template <class T, class A>
struct Convert<std::optional<std::vector<T, A>>, std::enable_if_t<Convert<std::vector<T, A>>::kSupported>> {
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        return aValue.isNullOrUndefined() || Convert<std::vector<T, A>>::Accepts(aCx, aValue);
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, std::optional<std::vector<T, A>>& aOut) {
        // None and an empty list are different answers: null resets aOut, while [] gives a list of
        // length 0.
        if (aValue.isNullOrUndefined()) {
            aOut.reset();
            return true;
        }
        std::vector<T, A> list;
        if (!Convert<std::vector<T, A>>::From(aCx, aValue, list)) return false;
        aOut = std::move(list);
        return true;
    }
    static bool To(JSContext* aCx, const std::optional<std::vector<T, A>>& aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        return Convert<std::vector<T, A>>::To(aCx, *aValue, aOut);
    }
};

/// Calls `aVisit(key, value)` for each entry of a Map, a live map view, or a plain object. A plain
/// object's keys are strings, except with `aIndexKeys`, where a key that is an array index below
/// 2^31 comes as that number: for a visitor that reads keys as 32-bit integers, which reads the
/// number and its text alike, and is spared making and reading the text.
bool ForEachEntry(JSContext* aCx, JS::HandleValue aMap,
                  const std::function<bool(JS::HandleValue, JS::HandleValue)>& aVisit, bool aIndexKeys = false);

// The common base of the std::map and std::unordered_map conversions, so that both follow the same
// rules for keys, duplicates and failures.
template <class M>
struct MapConvert {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static constexpr bool kSupported = Convert<K>::kSupported && Convert<V>::kSupported;
    static bool Accepts(JSContext*, JS::HandleValue aValue) {
        // A shallow test: an Array or a host wrapper passes too, and an unfit key or value shows
        // only in From. A more specific overload should therefore be tried before one that takes a
        // map.
        return aValue.isObject() && !JS::IsCallable(&aValue.toObject());
    }
    // Keys that Convert reads alike from a number and from its text (ToInt32 or ToUint32).
    static constexpr bool kIndexKeys = std::is_integral_v<K> && !std::is_same_v<K, bool> && sizeof(K) <= 4;
    static bool From(JSContext* aCx, JS::HandleValue aValue, M& aOut) {
        M out;
        bool ok = ForEachEntry(
            aCx, aValue,
            [&](JS::HandleValue aKey, JS::HandleValue aItem) {
                K key{};
                V value{};
                if (!Convert<K>::From(aCx, aKey, key) || !Convert<V>::From(aCx, aItem, value)) return false;
                // Distinct script keys can read as the same host key, and the later entry then
                // wins. A Map with the keys 1 and "1" gives one entry under an int32_t key, as do
                // 1 and 257 under uint8_t.
                out.insert_or_assign(std::move(key), std::move(value));
                return true;
            },
            kIndexKeys);
        if (!ok) return false;
        aOut = std::move(out);
        return true;
    }
    static bool To(JSContext* aCx, const M& aValue, JS::MutableHandleValue aOut) {
        // A Map and not a plain object, because its keys keep their type. An int64_t key arrives
        // as a bigint, so a script must look up 5n; the number 5 is a different key. Entries are
        // added in the container's own order, which is sorted for std::map and unspecified for
        // std::unordered_map.
        JS::RootedObject map(aCx, JS::NewMapObject(aCx));
        if (!map) return false;
        JS::RootedValue key(aCx), value(aCx);
        for (const auto& [k, v] : aValue) {
            if (!Convert<K>::To(aCx, k, &key) || !Convert<V>::To(aCx, v, &value)) return false;
            if (!JS::MapSet(aCx, map, key, value)) return false;
        }
        aOut.setObject(*map);
        return true;
    }
};

template <class K, class V, class C, class A>
struct Convert<std::map<K, V, C, A>> : MapConvert<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct Convert<std::unordered_map<K, V, H, E, A>> : MapConvert<std::unordered_map<K, V, H, E, A>> {};

// ---- live views of lists and maps that an object owns ----------------------------------------

/// Element operations of one list type, shared by all views of that type.
struct ListOps {
    // In each entry aList must point to the very list type the table was made for, since the
    // functions cast it back unchecked.
    uint32_t (*length)(const void* aList);
    bool (*get)(JSContext* aCx, const void* aList, uint32_t aIndex, JS::MutableHandleValue aOut);
    bool (*set)(JSContext* aCx, void* aList, uint32_t aIndex, JS::HandleValue aValue);  ///< aIndex == length appends
    bool (*copy)(JSContext* aCx, const void* aList, JS::MutableHandleValue aOut);       ///< the whole list, as a value
};
// The same for maps. Keys arrive as script values and are converted for each call, so a lookup can
// fail with an exception and not merely miss.
struct MapOps {
    uint32_t (*size)(const void* aMap);
    bool (*get)(JSContext* aCx, const void* aMap, JS::HandleValue aKey, JS::MutableHandleValue aOut);
    bool (*set)(JSContext* aCx, void* aMap, JS::HandleValue aKey, JS::HandleValue aValue);
    bool (*has)(JSContext* aCx, const void* aMap, JS::HandleValue aKey, bool& aOut);
    bool (*entries)(JSContext* aCx, const void* aMap, JS::MutableHandleValue aOut);  ///< an Array of [key, value]
};

/// A view over `aList`, kept valid by holding `aOwner`.
bool MakeListView(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aList, const ListOps* aOps,
                  JS::MutableHandleValue aOut);
// As with a list view, aMap must live as long as aOwner does, and aOps must be the table for the
// map's exact type.
bool MakeMapView(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aMap, const MapOps* aOps,
                 JS::MutableHandleValue aOut);

template <class L>
const ListOps* ListOpsOf() {
    using T = typename L::value_type;
    // One table per list type, built on first use and kept for the rest of the program, so views
    // can hold a plain pointer to it. The lambdas capture nothing, which is what lets them turn
    // into function pointers.
    static const ListOps ops{
        [](const void* aList) { return static_cast<uint32_t>(static_cast<const L*>(aList)->size()); },
        [](JSContext* aCx, const void* aList, uint32_t aIndex, JS::MutableHandleValue aOut) {
            const auto& list = *static_cast<const L*>(aList);
            // Reading past the end gives undefined and no exception, as a script Array does.
            if (aIndex >= list.size()) {
                aOut.setUndefined();
                return true;
            }
            // The element itself is converted by Convert, not as a further view. For a list of
            // lists, the item is a fresh Array, and changes to it do not reach the host.
            return Convert<T>::To(aCx, list[aIndex], aOut);
        },
        [](JSContext* aCx, void* aList, uint32_t aIndex, JS::HandleValue aValue) {
            auto& list = *static_cast<L*>(aList);
            T value{};
            // Conversion comes before the index test because it can run script code that changes
            // this very list; the size has to be read afterwards. A failure here leaves the list
            // unchanged.
            if (!Convert<T>::From(aCx, aValue, value)) return false;
            if (aIndex < list.size()) {
                list[aIndex] = std::move(value);
                return true;
            }
            // With three elements, index 2 replaces, index 3 appends and index 4 throws, so a
            // script cannot make holes in a host list.
            if (aIndex == list.size()) {
                list.push_back(std::move(value));
                return true;
            }
            return ThrowError(aCx, "index out of range");
        },
        [](JSContext* aCx, const void* aList, JS::MutableHandleValue aOut) {
            return Convert<L>::To(aCx, *static_cast<const L*>(aList), aOut);
        },
    };
    return &ops;
}

template <class M>
const MapOps* MapOpsOf() {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static const MapOps ops{
        [](const void* aMap) { return static_cast<uint32_t>(static_cast<const M*>(aMap)->size()); },
        [](JSContext* aCx, const void* aMap, JS::HandleValue aKey, JS::MutableHandleValue aOut) {
            K key{};
            if (!Convert<K>::From(aCx, aKey, key)) return false;
            const auto& map = *static_cast<const M*>(aMap);
            // find does not insert a missing key, which operator[] would do, and the map is const
            // here anyway. The iterator is taken after the key's conversion, because that may run
            // script code.
            auto it = map.find(key);
            if (it == map.end()) {
                aOut.setUndefined();
                return true;
            }
            return Convert<V>::To(aCx, it->second, aOut);
        },
        [](JSContext* aCx, void* aMap, JS::HandleValue aKey, JS::HandleValue aValue) {
            K key{};
            V value{};
            // Key and value are both converted before the map is touched, so a bad value does not
            // leave a new key behind.
            if (!Convert<K>::From(aCx, aKey, key) || !Convert<V>::From(aCx, aValue, value)) return false;
            static_cast<M*>(aMap)->insert_or_assign(std::move(key), std::move(value));
            return true;
        },
        [](JSContext* aCx, const void* aMap, JS::HandleValue aKey, bool& aOut) {
            K key{};
            // Asking for a key of the wrong type is a plain no, not an error: a text key asked of
            // a map with integer keys gives false without an exception.
            if (!Convert<K>::Accepts(aCx, aKey)) {
                aOut = false;
                return true;
            }
            // A key that Accepts lets through can still fail: 1.5 is a number, but it is no key
            // for a map keyed by int64_t, and the exception then reaches the script.
            if (!Convert<K>::From(aCx, aKey, key)) return false;
            aOut = static_cast<const M*>(aMap)->count(key) > 0;
            return true;
        },
        [](JSContext* aCx, const void* aMap, JS::MutableHandleValue aOut) {
            const auto& map = *static_cast<const M*>(aMap);
            // The entries are a snapshot: the Array does not follow later changes to the map.
            JS::RootedObject array(aCx, JS::NewArrayObject(aCx, map.size()));
            if (!array) return false;
            JS::RootedValue key(aCx), value(aCx);
            uint32_t i = 0;
            for (const auto& [k, v] : map) {
                if (!Convert<K>::To(aCx, k, &key) || !Convert<V>::To(aCx, v, &value)) return false;
                JS::RootedValueArray<2> pair(aCx);
                pair[0].set(key);
                pair[1].set(value);
                JS::RootedObject entry(aCx, JS::NewArrayObject(aCx, pair));
                // A null entry means the allocation failed, and the test stops before
                // JS_SetElement. The index advances only for pairs that were made.
                if (!entry || !JS_SetElement(aCx, array, i++, entry)) return false;
            }
            aOut.setObject(*array);
            return true;
        },
    };
    return &ops;
}

/// Byte arrays count: one that an object owns is a view like any other list, not a Uint8Array copy.
template <class T>
constexpr bool IsListType = IsVector<T>::value;
// False by default, and true for the two standard maps below. Together with IsListType it decides
// in OwnedToScript what becomes a live view.
template <class T>
struct IsMapType : std::false_type {};
template <class K, class V, class C, class A>
struct IsMapType<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMapType<std::unordered_map<K, V, H, E, A>> : std::true_type {};

/// A list or map that `aOwner` owns: a live view, which holds `aOwner` so that the list outlives it.
/// `aValue` must be part of `aOwner` (a field, or what a getter returns of its own fields), so that
/// its address stays good while the owner lives; replacing its contents keeps the view on it.
/// Without an owner that a view can hold (a static, a record copied for the call): a copy.
template <class T>
bool OwnedToScript(JSContext* aCx, Object* aOwner, T& aValue, JS::MutableHandleValue aOut) {
    using U = std::remove_const_t<T>;
    if constexpr (IsListType<T> || IsMapType<T>::value) {
        std::shared_ptr<Object> owner = SharedFrom(aOwner);
        // Without a shared owner nothing would keep the address good, so the contents are copied,
        // and script changes to the copy stay in the script.
        if (!owner) return Convert<U>::To(aCx, aValue, aOut);
        if constexpr (IsListType<T>) {
            return MakeListView(aCx, std::move(owner), &aValue, ListOpsOf<T>(), aOut);
        } else {
            return MakeMapView(aCx, std::move(owner), &aValue, MapOpsOf<T>(), aOut);
        }
    } else {
        // Other values, such as numbers, text and records, go through their normal conversion, and
        // the owner plays no part.
        return Convert<U>::To(aCx, aValue, aOut);
    }
}

// ---- delegates ----------------------------------------------------------------------------------

/// The script function behind a delegate target made by this layer.
struct ScriptFunctionRef {
    // Holding the environment's core keeps its alive flag readable and its slots releasable, even
    // after the environment itself has shut down.
    std::shared_ptr<EnvCore> env;
    uint32_t slot = 0;
    uint32_t id = 0;  ///< the function's identity in its environment
};

/// The identity of `aFunction` in the current environment (the same function, the same id).
bool FunctionIdentity(JSContext* aCx, JS::HandleObject aFunction, uint32_t& aId);
/// Calls a script function held in a slot, in its environment's realm. Throws ScriptError on failure.
void CallScriptFunction(const ScriptFunctionRef& aRef, const JS::HandleValueArray& aArgs,
                        JS::MutableHandleValue aResult);
/// The delegate stored in a native delegate function, or null.
const void* NativeDelegateOf(JSContext* aCx, JS::HandleValue aValue, const void* aSignatureTag);
// The copy is passed untyped along with the function that deletes it. aCall casts the payload back
// to the delegate type, so the copy, aDelete, aCall and aSignatureTag must all belong to one type.
bool MakeNativeDelegate(JSContext* aCx, void* aDelegateCopy, void (*aDelete)(void*), JSNative aCall,
                        const void* aSignatureTag, const char* aName, JS::MutableHandleValue aOut);
void* NativeDelegatePayload(const JS::CallArgs& aArgs);

// The address is what counts, not the value: each type gets its own variable, and inline gives it
// one address across the program. Making and recognising a native delegate must use the same
// argument, or the untyped pointer would be cast to the wrong delegate type.
template <class Sig>
inline constexpr char kSignatureTag = 0;

// Lets the host call a script function as a delegate. The target owns one slot, taken with
// HoldSlot before it is made and released in its destructor. Delegates should share it through a
// shared_ptr, since a copy of the target would release the same slot twice.
template <class R, class... A>
class ScriptFunctionTarget final : public Delegate<R(A...)>::Target {
public:
    explicit ScriptFunctionTarget(ScriptFunctionRef aRef) : mRef(std::move(aRef)) {}
    ~ScriptFunctionTarget() override { mRef.env->ReleaseSlot(mRef.slot); }

    R Invoke(A... aArgs) const override {
        EnvCore& env = *mRef.env;
        // This test comes first because the context and global must not be touched once the
        // environment has ended. A late call then does nothing and returns a default such as 0, an
        // empty text or a null pointer, on whatever thread it comes.
        if (!env.alive.load(std::memory_order_acquire)) return Default();
        // The script context belongs to one thread, so a call from another thread cannot even
        // raise a script exception. It throws a C++ error instead.
        if (!MainThread::IsCurrent()) throw Error("script functions may only be called on the main thread");
        JSContext* cx = env.cx;
        // The realm must be entered before the arguments are converted, so that the arrays, maps
        // and wrappers made for them belong to the function's own global.
        JSAutoRealm realm(cx, env.global);
        JS::RootedValueArray<sizeof...(A)> argv(cx);
        // The host caller expects C++ exceptions, so the pending script exception is turned into
        // one. ThrowPendingToHost must not return, as the code after it takes the conversion as
        // done.
        if (!ConvertArgs(cx, argv, std::index_sequence_for<A...>{}, aArgs...)) ThrowPendingToHost(cx, "arguments");
        JS::RootedValue result(cx);
        CallScriptFunction(mRef, argv, &result);
        if constexpr (!std::is_void_v<R>) {
            std::decay_t<R> out{};
            // A function that returns nothing gives undefined, which each type reads its own way:
            // 0 for int32_t, empty text for std::string, NaN for double, and an error for int64_t.
            if (!Convert<std::decay_t<R>>::From(cx, result, out)) ThrowPendingToHost(cx, "result");
            return out;
        }
    }
    // Identity is the environment and the function's id, not the slot or this target's address.
    // Converting one function twice makes two targets with equal keys, which is what allows a
    // handler to be found again for removal. The third part is the same for all targets of this
    // class.
    DelegateKey Key() const override { return {reinterpret_cast<uintptr_t>(mRef.env.get()), mRef.id, 0x5C}; }
    bool Alive() const override { return mRef.env->alive.load(std::memory_order_acquire); }
    bool MainThreadOnly() const override { return true; }
    const ScriptFunctionRef& Ref() const { return mRef; }

private:
    static R Default() {
        if constexpr (!std::is_void_v<R>) return std::decay_t<R>{};
    }
    template <size_t N, size_t... I>
    static bool ConvertArgs(JSContext* aCx, JS::RootedValueArray<N>& aOut, std::index_sequence<I...>,
                            const A&... aArgs) {
        (void)aCx;
        // The fold converts from left to right and stops at the first failure, leaving that
        // argument's exception pending. References are decayed, so a list goes over as a copy, and
        // a script's changes to it do not come back.
        return (Convert<std::decay_t<A>>::To(aCx, aArgs, aOut[I]) && ...);
    }

    ScriptFunctionRef mRef;
};

template <class R, class... A>
struct Convert<Delegate<R(A...)>> {
    using D = Delegate<R(A...)>;
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext*, JS::HandleValue aValue) {
        return aValue.isNullOrUndefined() || (aValue.isObject() && JS::IsCallable(&aValue.toObject()));
    }
    static bool From(JSContext* aCx, JS::HandleValue aValue, D& aOut) {
        if (aValue.isNullOrUndefined()) {
            aOut = D();
            return true;
        }
        if (!aValue.isObject() || !JS::IsCallable(&aValue.toObject())) return ThrowError(aCx, "expected a function");
        // A function that To made from this same delegate type is unpacked to the delegate inside,
        // so a round trip adds no layer of script calls. With another signature the tag does not
        // match, and it is treated as an ordinary script function.
        if (const void* native = NativeDelegateOf(aCx, aValue, &kSignatureTag<D>)) {
            aOut = *static_cast<const D*>(native);
            return true;
        }
        EnvCore* env = CurrentEnv(aCx);
        if (!env) return ThrowError(aCx, "no script environment");
        JS::RootedObject fn(aCx, &aValue.toObject());
        ScriptFunctionRef ref{env->shared_from_this(), 0, 0};
        // The identity is found before the slot is taken, because it can fail: returning after
        // HoldSlot without a target would leave the slot held, as the target's destructor is what
        // releases it.
        if (!FunctionIdentity(aCx, fn, ref.id)) return false;
        ref.slot = env->HoldSlot(fn);
        aOut = D::FromTarget(std::make_shared<ScriptFunctionTarget<R, A...>>(std::move(ref)));
        return true;
    }
    static bool To(JSContext* aCx, const D& aValue, JS::MutableHandleValue aOut) {
        if (!aValue) {
            aOut.setNull();
            return true;
        }
        EnvCore* env = CurrentEnv(aCx);
        // Only a delegate with a single target can stand for one script function; a combined one
        // must go out as a native function that calls them all.
        if (aValue.Count() == 1) {
            auto* script = dynamic_cast<const ScriptFunctionTarget<R, A...>*>(aValue.TargetAt(0).get());
            // Within its own environment, the original function is handed back, so a script that
            // compares it with === finds the same object. One from another environment is not
            // passed on directly and gets a native function around it.
            if (script && script->Ref().env.get() == env && env) {
                aOut.setObject(*env->SlotObject(script->Ref().slot));
                return true;
            }
        }
        return MakeNativeDelegate(
            aCx, new D(aValue), [](void* aCopy) { delete static_cast<D*>(aCopy); }, &CallNative, &kSignatureTag<D>,
            "delegate", aOut);
    }

private:
    // A JSNative is a bare function pointer with no room for state, so the delegate to call is
    // read back from the function object being called.
    static bool CallNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp);
};

// ---- events and tasks -----------------------------------------------------------------------

/// add/remove of one event type.
struct EventOps {
    bool (*add)(JSContext* aCx, void* aEvent, JS::HandleValue aHandler);
    bool (*remove)(JSContext* aCx, void* aEvent, JS::HandleValue aHandler);
};

template <class... A>
const EventOps* EventOpsOf() {
    using E = Event<A...>;
    // One table per event type, as with the list and map tables; aEvent must be exactly the
    // Event<A...> it was made for.
    static const EventOps ops{
        [](JSContext* aCx, void* aEvent, JS::HandleValue aHandler) {
            typename E::Handler h;
            if (!Convert<typename E::Handler>::From(aCx, aHandler, h)) return false;
            static_cast<E*>(aEvent)->Add(h);
            return true;
        },
        [](JSContext* aCx, void* aEvent, JS::HandleValue aHandler) {
            typename E::Handler h;
            if (!Convert<typename E::Handler>::From(aCx, aHandler, h)) return false;
            // The handler here is a newly converted delegate, not the one that was added, so it
            // can match only by value. For script functions, that is the key made of environment
            // and function id.
            static_cast<E*>(aEvent)->Remove(h);
            return true;
        },
    };
    return &ops;
}

/// An object with add(fn) and remove(fn) over `aEvent`, which `aOwner` keeps alive (null: static).
bool MakeEventObject(JSContext* aCx, std::shared_ptr<Object> aOwner, void* aEvent, const EventOps* aOps,
                     JS::MutableHandleValue aOut);

template <class... A>
bool EventToScript(JSContext* aCx, Object* aOwner, Event<A...>& aEvent, JS::MutableHandleValue aOut) {
    // The event's address is kept in the script object, so aEvent must be a member of aOwner, or a
    // static when there is no owner.
    return MakeEventObject(aCx, SharedFrom(aOwner), &aEvent, EventOpsOf<A...>(), aOut);
}

/// A promise, settled on the main thread with what `aSettle` gives once the task finishes.
bool MakePromise(JSContext* aCx, JS::MutableHandleValue aOut, uint32_t& aSlot, std::shared_ptr<EnvCore>& aEnv);
/// Resolves (or, when `aError` is set, rejects) the promise held in `aSlot`, then releases the slot.
void SettlePromise(const std::shared_ptr<EnvCore>& aEnv, uint32_t aSlot,
                   const std::function<bool(JSContext*, JS::MutableHandleValue)>& aValue, std::exception_ptr aError);

// Tasks go only to scripts; there is no conversion from a promise. A task without a result is
// supported, although void has no Convert of its own.
template <class T>
struct Convert<Task<T>> {
    static constexpr bool kSupported = std::is_void_v<T> || Convert<T>::kSupported;
    static bool To(JSContext* aCx, const Task<T>& aTask, JS::MutableHandleValue aOut) {
        uint32_t slot = 0;
        std::shared_ptr<EnvCore> env;
        // The promise must exist before the continuation is attached, since a task may already be
        // finished by then. If it cannot be made, the task gets no continuation.
        if (!MakePromise(aCx, aOut, slot, env)) return false;
        // The continuation may run long after this call has returned, so it captures the
        // environment and slot by value, and not the context or a handle. The slot keeps the
        // promise reachable until SettlePromise releases it.
        aTask.Then([env, slot](const Task<T>& aDone) {
            std::exception_ptr error = aDone.Exception();
            SettlePromise(
                env, slot,
                [&](JSContext* aCx2, JS::MutableHandleValue aValue) {
                    if constexpr (std::is_void_v<T>) {
                        aValue.setUndefined();
                        return true;
                    } else {
                        // The result is converted with the context handed to the callback, not
                        // with the one from the outer call.
                        return Convert<T>::To(aCx2, aDone.Result(), aValue);
                    }
                },
                error);
        });
        return true;
    }
};

template <class R, class... A>
bool Convert<Delegate<R(A...)>>::CallNative(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    // The delegate can throw C++ exceptions, as a script target's Invoke does, and these must not
    // unwind through the engine's own frames. Everything, including the conversions, therefore
    // runs inside Guard.
    return Guard(aCx, [&]() -> bool {
        const auto& delegate = *static_cast<const D*>(NativeDelegatePayload(args));
        // The tuple owns the converted arguments until the call is over. Decayed types give a
        // const std::string& parameter a real string to refer to.
        std::tuple<std::decay_t<A>...> values;
        bool ok = [&]<size_t... I>(std::index_sequence<I...>) {
            // args.get gives undefined for an argument the script left out, and extra arguments
            // are ignored. For a delegate taking a string, an int32_t and a double, the call
            // f("a") passes "a", 0 and NaN. The first failing conversion stops the rest, and the
            // delegate is not called.
            return (Convert<std::decay_t<A>>::From(aCx, args.get(I), std::get<I>(values)) && ...);
        }(std::index_sequence_for<A...>{});
        if (!ok) return false;
        if constexpr (std::is_void_v<R>) {
            // The values are passed as lvalues, so parameters that are non-const references can
            // bind. What the delegate writes to them stays in the tuple and does not reach the
            // script.
            std::apply([&](auto&... v) { delegate.Invoke(v...); }, values);
            args.rval().setUndefined();
            return true;
        } else {
            auto result = std::apply([&](auto&... v) { return delegate.Invoke(v...); }, values);
            return Convert<std::decay_t<R>>::To(aCx, result, args.rval());
        }
    });
}

}  // namespace Engine::Script
