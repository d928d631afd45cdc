/*
 * Chooses at compile time how a C++ type is converted and described. VariantTraits holds the
 * conversions: containers and pointers hand their elements to the traits of the element type, and
 * From answers false when a Variant does not fit. ShapeOf gives the description as data; it goes
 * through Detail::WeakShape to MakeShape, which calls ShapeOf again for nested types. Records and
 * enum names depend on the type registry, which is reached through TypeOf at run time.
 */
#pragma once

// C++ values to and from Variant, and the shape of a C++ type, as generated registration uses them.

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Delegate.h"
#include "base/Event.h"
#include "base/Object.h"
#include "base/Task.h"
#include "base/TypeInfo.h"
#include "base/Variant.h"

namespace Engine {

// These tests match the plain type only: a const std::shared_ptr does not count, which is why
// ShapeOf strips const and volatile first.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Lists library classes that would otherwise pass for records. Without the entry for std::map,
// both the map and the record specialisation of VariantTraits would match and the choice would be
// ambiguous.
template <class T>
struct IsLibraryType : std::false_type {};
template <class K, class V, class C, class A>
struct IsLibraryType<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsLibraryType<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <class T>
struct IsLibraryType<std::optional<T>> : std::true_type {};
template <class T>
struct IsLibraryType<std::weak_ptr<T>> : std::true_type {};
// A view owns no text to read into; listed here, it is not taken for a record and has no
// conversion.
template <>
struct IsLibraryType<std::string_view> : std::true_type {};

/// True for record types: classes that are not objects, containers, texts or callables.
template <class T>
constexpr bool IsRecord = std::is_class_v<T> && !std::is_base_of_v<Object, T> && !IsDelegate<T>::value &&
                          !IsEvent<T>::value && !IsTask<T>::value && !IsLibraryType<T>::value &&
                          !std::is_same_v<T, std::string>;

/// Sets the fields of a record from a map and reads them back (by the record's registered fields).
Variant RecordToVariant(const TypeInfo* aType, const void* aRecord);
// Returns false for a null type, for a value that is not a map, and at the first entry whose
// setter refuses it.
bool RecordFromVariant(const TypeInfo* aType, void* aRecord, const Variant& aValue);

// The fallback for types without a conversion. It has no To or From, so generic code must test
// kSupported before calling them. The unnamed second parameter gives the specialisations a place
// for their enable_if conditions.
template <class T, class = void>
struct VariantTraits {
    static constexpr bool kSupported = false;
};

template <>
struct VariantTraits<bool> {
    static constexpr bool kSupported = true;
    static Variant To(bool aValue) { return aValue; }
    static bool From(const Variant& aValue, bool& aOut) {
        // Numbers are accepted beside real bools, but text, lists and null are not. On failure
        // aOut keeps its old value.
        if (aValue.GetKind() != Variant::Kind::Bool && !aValue.IsNumber()) return false;
        aOut = aValue.AsBool();
        return true;
    }
};

template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kSupported = true;
    static Variant To(T aValue) {
        // A Variant integer is a signed 64-bit number, so the upper half of the unsigned 64-bit
        // range goes out as a double: 2^63 is written as 9223372036854775808.0. Large values may
        // lose their lowest digits that way.
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            if (aValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return static_cast<double>(aValue);
        }
        return static_cast<int64_t>(aValue);
    }
    static bool From(const Variant& aValue, T& aOut) {
        if (!aValue.IsNumber() && aValue.GetKind() != Variant::Kind::Bool) return false;
        if (aValue.GetKind() == Variant::Kind::Double) {
            double d = aValue.AsDouble();
            // The test is negated so that NaN, for which both comparisons are false, is refused
            // too. For uint8_t, 300.0 is refused and 3.9 is stored as 3.
            if (!(d >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                return false;
            aOut = static_cast<T>(d);
            return true;
        }
        int64_t v = aValue.AsInt();
        // The limits of narrower types fit in int64_t, so both ends can be compared there: -1 is
        // refused for uint32_t, whose lowest value is 0. The maximum of an unsigned 64-bit type
        // does not fit, and no int64_t can exceed it, so that case checks the sign alone.
        if constexpr (sizeof(T) < 8 || std::is_signed_v<T>) {
            if (v < static_cast<int64_t>(std::numeric_limits<T>::lowest()) ||
                (sizeof(T) < 8 && v > static_cast<int64_t>(std::numeric_limits<T>::max())))
                return false;
        } else if (v < 0) {
            return false;
        }
        aOut = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr bool kSupported = true;
    static Variant To(T aValue) { return static_cast<double>(aValue); }
    static bool From(const Variant& aValue, T& aOut) {
        // Unlike the integer conversion, this one refuses bools. Reading into a float rounds to
        // the nearest float.
        if (!aValue.IsNumber()) return false;
        aOut = static_cast<T>(aValue.AsDouble());
        return true;
    }
};

template <class T>
struct VariantTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr bool kSupported = true;
    // Written as a number, so saving an enum does not need its type to be registered; reading it
    // back by name does.
    static Variant To(T aValue) { return static_cast<int64_t>(aValue); }
    /// A number, or the name of a member.
    static bool From(const Variant& aValue, T& aOut) {
        if (aValue.GetKind() == Variant::Kind::String) {
            const TypeInfo* type = TypeOf<T>();
            // An unregistered enum and an unknown name both end as an empty optional, and so as a
            // refusal.
            auto value = type ? type->EnumValue(aValue.AsString()) : std::nullopt;
            if (!value) return false;
            aOut = static_cast<T>(*value);
            return true;
        }
        if (!aValue.IsNumber()) return false;
        aOut = static_cast<T>(aValue.AsInt());
        return true;
    }
};

template <>
struct VariantTraits<std::string> {
    static constexpr bool kSupported = true;
    static Variant To(const std::string& aValue) { return aValue; }
    static bool From(const Variant& aValue, std::string& aOut) {
        if (aValue.GetKind() != Variant::Kind::String) return false;
        aOut = aValue.AsString();
        return true;
    }
};

// Null stands for no text and stays distinct from an empty string, which is written as a string.
template <>
struct VariantTraits<std::optional<std::string>> {
    static constexpr bool kSupported = true;
    static Variant To(const std::optional<std::string>& aValue) { return aValue ? Variant(*aValue) : Variant(); }
    static bool From(const Variant& aValue, std::optional<std::string>& aOut) {
        if (aValue.IsNull()) {
            aOut.reset();
            return true;
        }
        if (aValue.GetKind() != Variant::Kind::String) return false;
        aOut = aValue.AsString();
        return true;
    }
};

template <class T>
struct VariantTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr bool kSupported = true;
    // The pointer is first converted to the common base, so the Variant is built the same way
    // whatever T is.
    static Variant To(const std::shared_ptr<T>& aValue) { return Variant(std::shared_ptr<Object>(aValue)); }
    static bool From(const Variant& aValue, std::shared_ptr<T>& aOut) {
        // Null is a valid value here and clears the pointer, so a true result does not promise an
        // object.
        if (aValue.IsNull()) {
            aOut.reset();
            return true;
        }
        const auto& object = aValue.AsObject();
        if (!object) return false;
        // Checks the object's real class at run time: an object that is not a T is refused and
        // aOut stays as it was.
        auto cast = std::dynamic_pointer_cast<T>(object);
        if (!cast) return false;
        aOut = std::move(cast);
        return true;
    }
};

template <class T>
struct VariantTraits<std::weak_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr bool kSupported = true;
    // lock() yields an empty pointer once the object has been freed, so an expired reference is
    // written like an empty one.
    static Variant To(const std::weak_ptr<T>& aValue) { return Variant(std::shared_ptr<Object>(aValue.lock())); }
    static bool From(const Variant& aValue, std::weak_ptr<T>& aOut) {
        std::shared_ptr<T> strong;
        if (!VariantTraits<std::shared_ptr<T>>::From(aValue, strong)) return false;
        // The result does not keep the object alive; once strong goes out of scope, that is up to
        // aValue or another owner.
        aOut = strong;
        return true;
    }
};

template <class T>
struct VariantTraits<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr bool kSupported = true;
    // SharedFrom finds the existing owner instead of starting a second one, which would free the
    // object twice. An object that no shared_ptr owns yields null.
    static Variant To(T* aValue) { return Variant(std::static_pointer_cast<Object>(SharedFrom(aValue))); }
    /// The object must be kept alive by someone else, as with any raw pointer.
    static bool From(const Variant& aValue, T*& aOut) {
        std::shared_ptr<T> strong;
        if (!VariantTraits<std::shared_ptr<T>>::From(aValue, strong)) return false;
        aOut = strong.get();
        return true;
    }
};

// Takes part only when the element type has a conversion, so support carries through nesting: a
// vector of vectors of int works because int does.
template <class T, class A>
struct VariantTraits<std::vector<T, A>, std::enable_if_t<VariantTraits<T>::kSupported>> {
    static constexpr bool kSupported = true;
    static Variant To(const std::vector<T, A>& aValue) {
        Variant::List list;
        list.reserve(aValue.size());
        for (const auto& v : aValue) list.push_back(VariantTraits<T>::To(v));
        return list;
    }
    static bool From(const Variant& aValue, std::vector<T, A>& aOut) {
        if (aValue.GetKind() != Variant::Kind::List) return false;
        // Filled on the side and moved over at the end, so one bad element leaves aOut unchanged.
        std::vector<T, A> out;
        out.reserve(aValue.AsList().size());
        for (const auto& v : aValue.AsList()) {
            // The element type must be default-constructible, since From fills an existing value.
            T item{};
            if (!VariantTraits<T>::From(v, item)) return false;
            out.push_back(std::move(item));
        }
        aOut = std::move(out);
        return true;
    }
};

// The shared body for ordered and hashed maps with text keys. It does not test V itself; the
// specialisations below do that before they inherit from it.
template <class M>
struct StringMapTraits {
    using V = typename M::mapped_type;
    static constexpr bool kSupported = true;
    static Variant To(const M& aValue) {
        Variant::Map map;
        for (const auto& [k, v] : aValue) map.emplace_back(k, VariantTraits<V>::To(v));
        return map;
    }
    static bool From(const Variant& aValue, M& aOut) {
        if (aValue.GetKind() != Variant::Kind::Map) return false;
        M out;
        for (const auto& [k, v] : aValue.AsMap()) {
            V item{};
            if (!VariantTraits<V>::From(v, item)) return false;
            // emplace keeps the first entry of a repeated key: a = 1 followed by a = 2 reads as 1.
            out.emplace(k, std::move(item));
        }
        aOut = std::move(out);
        return true;
    }
};

// Only text keys are covered, because a Variant map is keyed by names; a std::map with int keys
// has a shape but no conversion.
template <class V>
struct VariantTraits<std::map<std::string, V>, std::enable_if_t<VariantTraits<V>::kSupported>>
    : StringMapTraits<std::map<std::string, V>> {};
template <class V>
struct VariantTraits<std::unordered_map<std::string, V>, std::enable_if_t<VariantTraits<V>::kSupported>>
    : StringMapTraits<std::unordered_map<std::string, V>> {};

/// Records: maps of their registered fields.
template <class T>
struct VariantTraits<T, std::enable_if_t<IsRecord<T> && !IsVector<T>::value && !IsSharedPtr<T>::value &&
                                         std::is_default_constructible_v<T>>> {
    static constexpr bool kSupported = true;
    // A type that is not registered gives a null TypeInfo, and with it an empty map.
    static Variant To(const T& aValue) { return RecordToVariant(TypeOf<T>(), &aValue); }
    // Writes straight into aOut, so a failure can leave some fields changed. Inside a vector or
    // map the target is a temporary item, which is then dropped.
    static bool From(const Variant& aValue, T& aOut) { return RecordFromVariant(TypeOf<T>(), &aOut, aValue); }
};

// Declared ahead because MakeShape and ShapeOf call each other for nested types.
template <class T>
const TypeShape* ShapeOf();

namespace Detail {

// The first matching branch wins, so narrow cases come before broad ones: bool before the
// integers, byte vectors before lists. A type that matches none keeps the kind a new TypeShape
// starts with.
template <class T>
TypeShape MakeShape() {
    TypeShape s;
    // void has no size, hence the guard. The field has 16 bits, so a type of 70000 bytes is
    // recorded as 65535 instead of wrapping round to 4464.
    if constexpr (!std::is_void_v<T>) s.size = static_cast<uint16_t>(sizeof(T) > 0xFFFF ? 0xFFFF : sizeof(T));
    if constexpr (std::is_void_v<T>) {
        s.kind = ShapeKind::Void;
        s.size = 0;
    } else if constexpr (std::is_same_v<T, bool>) {
        s.kind = ShapeKind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        s.kind = std::is_signed_v<T> ? ShapeKind::Int : ShapeKind::UInt;
    } else if constexpr (std::is_floating_point_v<T>) {
        s.kind = ShapeKind::Float;
    } else if constexpr (std::is_enum_v<T>) {
        s.kind = ShapeKind::Enum;
        // Stores the address of the lookup function, not its result, so a shape can be made before
        // the type is registered.
        s.type = &TypeOf<T>;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        s.kind = ShapeKind::String;
        // The pointer flag marks text that may be null, which sets an optional string apart from a
        // plain one.
        s.pointer = !std::is_same_v<T, std::string>;
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        s.kind = ShapeKind::Bytes;
    } else if constexpr (std::is_same_v<T, TypeInfo> || std::is_same_v<T, const TypeInfo*>) {
        // Must come before the general pointer branch, which would also set the pointer flag on
        // const TypeInfo*.
        s.kind = ShapeKind::Type;
    } else if constexpr (IsSharedPtr<T>::value) {
        // Copies the target's shape and changes the copy, leaving the shared original alone. The
        // copy also overwrites the size set above, so it is set again to that of the smart
        // pointer.
        s = *ShapeOf<typename T::element_type>();
        s.pointer = true;
        s.size = sizeof(T);
    } else if constexpr (std::is_pointer_v<T>) {
        // Strips one pointer level and the const behind it, so const T* and T* describe the same
        // target.
        s = *ShapeOf<std::remove_cv_t<std::remove_pointer_t<T>>>();
        s.pointer = true;
        s.size = sizeof(T);
    } else if constexpr (std::is_base_of_v<Object, T>) {
        s.kind = ShapeKind::Object;
        s.type = &TypeOf<T>;
    } else if constexpr (IsVector<T>::value) {
        s.kind = ShapeKind::List;
        // Nested shapes are static objects, so this pointer stays valid after the function
        // returns.
        s.element = ShapeOf<typename T::value_type>();
    } else if constexpr (IsDelegate<T>::value) {
        s.kind = ShapeKind::Delegate;
    } else if constexpr (IsEvent<T>::value) {
        s.kind = ShapeKind::Event;
    } else if constexpr (IsTask<T>::value) {
        s.kind = ShapeKind::Task;
    } else if constexpr (IsRecord<T>) {
        // Comes last because IsRecord is also true for shared pointers and vectors, which the
        // branches above have already taken.
        s.kind = ShapeKind::Value;
        s.type = &TypeOf<T>;
    }
    return s;
}

// A class template because functions cannot be partially specialised. Weak pointers and maps get
// their own versions and other types go on to MakeShape; nested types come back through ShapeOf,
// so a map inside a vector arrives here too.
template <class T>
struct WeakShape {
    static TypeShape Make() { return MakeShape<T>(); }
};
template <class T>
struct WeakShape<std::weak_ptr<T>> {
    static TypeShape Make() {
        TypeShape s = *ShapeOf<T>();
        s.pointer = true;
        s.weak = true;
        // The size of the weak pointer itself, replacing the target's size that came with the
        // copy.
        s.size = sizeof(std::weak_ptr<T>);
        return s;
    }
};
template <class K, class V, class C, class A>
struct WeakShape<std::map<K, V, C, A>> {
    static TypeShape Make() {
        TypeShape s;
        s.kind = ShapeKind::Map;
        s.size = sizeof(std::map<K, V, C, A>);
        // Keys may be of any type that has a shape, not just text as in the Variant conversion.
        s.key = ShapeOf<K>();
        s.element = ShapeOf<V>();
        return s;
    }
};
template <class K, class V, class H, class E, class A>
struct WeakShape<std::unordered_map<K, V, H, E, A>> {
    static TypeShape Make() {
        TypeShape s;
        s.kind = ShapeKind::Map;
        s.size = sizeof(std::unordered_map<K, V, H, E, A>);
        s.key = ShapeOf<K>();
        s.element = ShapeOf<V>();
        return s;
    }
};

}  // namespace Detail

/// The shape of T, made once.
template <class T>
const TypeShape* ShapeOf() {
    // Built on the first call, which C++ guarantees happens once even with several threads. int
    // and const int get equal but separate objects, so compare shapes by content and not by
    // address.
    static const TypeShape shape = Detail::WeakShape<std::remove_cv_t<T>>::Make();
    return &shape;
}

}  // namespace Engine
