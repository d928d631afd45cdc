#pragma once

#include "base/Markers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "base/Variant.h"

namespace Engine {

class Object;
class QV_NO_SCRIPT TypeInfo;

enum class QV_NO_SCRIPT TypeKind : uint8_t {
    Class,      ///< derives from Object; shared by reference
    Value,      ///< a record copied by value (Vector3, Rect, settings sections)
    Enum,       ///< an enumeration
    Interface,  ///< an abstract class with pure virtual members only
    Static,     ///< static members only; no instances
};

enum class QV_NO_SCRIPT MemberKind : uint8_t { Constructor, Method, Property, Field, Event };
enum class QV_NO_SCRIPT Access : uint8_t { Public, Protected, Private };

/// The shape of a member's C++ type, as far as reflection clients need it.
enum class QV_NO_SCRIPT ShapeKind : uint8_t {
    Void,
    Bool,
    Int,
    UInt,
    Float,
    String,
    Enum,
    Object,
    Value,
    List,
    Map,
    Delegate,
    Event,
    Task,
    Bytes,
    Type,
    Opaque
};

struct QV_NO_SCRIPT TypeShape {
    ShapeKind kind = ShapeKind::Opaque;
    uint16_t size = 0;                    ///< bytes of the C++ type
    const TypeInfo* (*type)() = nullptr;  ///< the class, record or enumeration, when there is one
    const TypeShape* element = nullptr;   ///< list element or map value
    const TypeShape* key = nullptr;       ///< map key
    bool pointer = false;                 ///< raw pointer or shared/weak pointer: may be null
    bool weak = false;                    ///< a weak reference
};

/// One member of a registered type.
///
/// Reflection accessors take the instance as `const void*`: for a Class type that is an `Object*`,
/// for a Value type a pointer to the record itself, for a static member null. They are null where
/// the member's type has no Variant form.
struct QV_NO_SCRIPT MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Method;
    bool isStatic = false;
    Access access = Access::Public;
    bool scriptVisible = true;
    bool readOnly = false;
    const TypeShape* shape = nullptr;  ///< field or property type; method result
    const TypeInfo* declaringType = nullptr;
    Variant (*get)(const void* aInstance) = nullptr;
    bool (*set)(void* aInstance, const Variant& aValue) = nullptr;
    /// Script binding of the member; read by platform/script only.
    const void* script = nullptr;
};

struct QV_NO_SCRIPT EnumEntry {
    std::string name;
    int64_t value;
};

/// A registered type: its names, kind, bases and members.
///
/// Types are registered by generated code and built on first use. Any thread may read a built type.
class QV_NO_SCRIPT TypeInfo {
public:
    const std::string& Name() const { return mName; }
    const std::string& Namespace() const { return mNamespace; }
    /// Namespace, enclosing types and name joined by '.', as scripts see it.
    const std::string& FullName() const { return mFullName; }
    TypeKind Kind() const { return mKind; }
    size_t Size() const { return mSize; }
    bool IsAbstract() const { return Built().abstract; }

    const TypeInfo* BaseType() const;
    const std::vector<const TypeInfo*>& Interfaces() const;
    const TypeInfo* DeclaringType() const;
    /// Members declared by this type itself, in declaration order.
    const std::vector<MemberInfo>& Members() const;
    const std::vector<EnumEntry>& EnumEntries() const;

    /// The member of that name declared here or, with `aInherited`, by a base.
    const MemberInfo* FindMember(std::string_view aName, bool aInherited = true) const;
    /// True for this type and for every type that derives from it or implements it.
    bool IsSubclassOf(const TypeInfo& aOther) const;
    /// A new instance by the parameterless constructor; null when there is none.
    std::shared_ptr<Object> CreateInstance() const;
    /// Name of an enumeration value; empty when none has that value.
    std::string_view EnumName(int64_t aValue) const;
    std::optional<int64_t> EnumValue(std::string_view aName) const;

    /// Script binding data of the type; read by platform/script only.
    const void* Script() const;

    /// Filled by the generated registration in one pass.
    struct Parts {
        const TypeInfo* (*base)() = nullptr;
        std::vector<const TypeInfo* (*)()> interfaces;
        const TypeInfo* (*declaring)() = nullptr;
        std::vector<MemberInfo> members;
        std::vector<EnumEntry> enumEntries;
        std::shared_ptr<Object> (*create)() = nullptr;
        bool abstract = false;
        const void* script = nullptr;
    };

    /// `aBuild` fills the parts on first use: generated code passes a function, types made from a
    /// schema at run time a closure over their schema entry.
    TypeInfo(std::string aNamespace, std::string aName, std::string aFullName, TypeKind aKind, size_t aSize,
             std::function<void(Parts&)> aBuild);

private:
    const Parts& Built() const;

    std::string mNamespace;
    std::string mName;
    std::string mFullName;
    TypeKind mKind;
    size_t mSize;
    std::function<void(Parts&)> mBuild;
    mutable std::once_flag mOnce;
    mutable Parts mParts;
    mutable const TypeInfo* mBase = nullptr;
    mutable std::vector<const TypeInfo*> mInterfaces;
};

/// Every registered type, by name and by C++ type.
class QV_NO_SCRIPT TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view aFullName);
    static const TypeInfo* Find(std::type_index aType);
    template <class T>
    static const TypeInfo* Of() {
        static const TypeInfo* type = Find(std::type_index(typeid(T)));
        return type;
    }
    /// Every registered type, in the order of registration.
    static std::vector<const TypeInfo*> All();

    /// Used by generated code: registers a type once, at static initialisation.
    static const TypeInfo* Add(std::unique_ptr<TypeInfo> aType, std::type_index aCppType);
    /// Registers a type that has no C++ class of its own (one made from a schema). Returns the type
    /// already registered under its full name, if any.
    static const TypeInfo* Add(std::unique_ptr<TypeInfo> aType);
    /// Adds a source of types that can only be made once static initialisation is over (a schema
    /// that its library registers then). Sources run once, in the order added, before the first
    /// look-up by name or listing; they register their types with Add.
    static void AddSource(void (*aSource)());
};

/// The registered type of T, or null when T is not registered.
template <class T>
const TypeInfo* TypeOf() {
    return TypeRegistry::Of<T>();
}

}  // namespace Engine
