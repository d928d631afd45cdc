/*
 * Writes parsed sections onto live objects through the member descriptions of the type registry.
 * DeserializeObject turns a section name into a Target: a static class, the root object, or the
 * object Walk reaches along a dotted path. BindEntry then picks the member with Writable, has the
 * caller's converter turn the text into a value, and calls the setter. A section that cannot be
 * resolved loses all its entries, while an entry that does not fit loses only itself.
 */
#include "host/core/settings/INIHelperExtend.h"

#include "base/Format.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Framework::Config {

namespace {

using Engine::MemberInfo;
using Engine::MemberKind;
using Engine::TypeInfo;
using Engine::Variant;

/// What a section binds onto: an instance of `type`, or its static members when `instance` is null.
struct Target {
    // Holds the address of the Engine::Object part, both for the root and for each step below it;
    // member accessors receive it untyped.
    void* instance = nullptr;
    const TypeInfo* type = nullptr;
    std::shared_ptr<Engine::Object> keep;  // holds a section object while it is filled
};

bool IsValueMember(const MemberInfo* aMember) {
    return aMember && (aMember->kind == MemberKind::Property || aMember->kind == MemberKind::Field);
}

/// The object at `aPath` below `aRoot`, made where a step is still null; nothing when a step is missing.
std::optional<Target> Walk(Engine::Object& aRoot, const TypeInfo& aRootType, const std::string& aPath) {
    Target target{&aRoot, &aRootType, nullptr};
    size_t start = 0;
    // For "Net.Retry" the first pass takes "Net" and sets start to 4; the second takes "Retry" and
    // sets start to 10, past the size of 9, which ends the loop. With "<=" a trailing '.' still
    // yields an empty step to look up, rather than being ignored.
    while (start <= aPath.size()) {
        size_t dot = aPath.find(INIHelper::TYPE_NEST_SEPARATOR, start);
        std::string step = aPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? aPath.size() + 1 : dot + 1;

        const MemberInfo* member = target.type->FindMember(step);
        // A step must be public, readable and of a registered object type. Writable makes no such
        // access check for the entries themselves.
        bool usable = IsValueMember(member) && member->access == Engine::Access::Public && member->get &&
                      member->shape && member->shape->kind == Engine::ShapeKind::Object && member->shape->type;
        if (!usable) {
            Log::Warn(Engine::Format("Parse INI Err : property not found : {0}!", step));
            return std::nullopt;
        }
        const TypeInfo* stepType = member->shape->type();
        std::shared_ptr<Engine::Object> value = member->get(target.instance).AsObject();
        if (!value) {
            value = stepType ? stepType->CreateInstance() : nullptr;
            if (!value) {
                Engine::EngineLog::Warning("Parse INI Err : property not found : " + step + "!");
                return std::nullopt;
            }
        }
        // The setter also runs for an object that was already there, and it runs before this
        // section's entries are bound, so it sees the object without them.
        if (member->set) member->set(target.instance, Variant(value));
        // The shared pointer goes into keep because value ends with this pass, and the raw pointer
        // alone would not hold the object.
        target = Target{value.get(), stepType, value};
    }
    return target;
}

/// The member that an entry named `aName` writes: the property, its backing field when it is
/// read-only, or the field of that name.
const MemberInfo* Writable(const TypeInfo& aType, const std::string& aName, bool& aReadOnly) {
    // Tells the two null results apart for the warning: false for an unknown name, true for a
    // member that exists but cannot be written.
    aReadOnly = false;
    const MemberInfo* member = aType.FindMember(aName);
    if (!IsValueMember(member)) return nullptr;
    if (member->set) return member;
    // For a property Level without a setter this looks up the field mLevel.
    const MemberInfo* backing = aType.FindMember("m" + aName);
    if (backing && backing->kind == MemberKind::Field && backing->set) return backing;
    aReadOnly = true;
    return nullptr;
}

// Wording for the warning only; a registered type's own name goes before the general word for its
// kind.
std::string ShapeName(const Engine::TypeShape& aShape) {
    using Engine::ShapeKind;
    if (aShape.type && aShape.type()) return aShape.type()->FullName();
    switch (aShape.kind) {
        case ShapeKind::Bool:
            return "bool";
        case ShapeKind::Int:
        case ShapeKind::UInt:
            return "integer";
        case ShapeKind::Float:
            return "number";
        case ShapeKind::String:
            return "string";
        case ShapeKind::List:
            return "list";
        default:
            return "value of its type";
    }
}

void BindEntry(const Target& aTarget, const ConfInfo& aEntry, const INIHelperExtend::Converter& aConverter) {
    bool readOnly = false;
    const MemberInfo* member = Writable(*aTarget.type, aEntry.Name, readOnly);
    if (!member) {
        Log::Warn(readOnly ? "Parse INI Err : read-only config name: " + aEntry.Name
                           : "Undefined config name: " + aEntry.Name);
        return;
    }
    std::optional<Variant> value = member->shape ? aConverter(aEntry.Value, *member->shape) : std::nullopt;
    // The setter is called only when there is a value, and a false result from it ends in the same
    // warning as a failed conversion. A static member gets a null instance even when the section
    // names an object.
    if (!value || !member->set(member->isStatic ? nullptr : aTarget.instance, *value)) {
        Log::Warn(Engine::Format("Parse INI Err : {0} = {1} is not a {2}!", aEntry.Name, aEntry.Value,
                                 member->shape ? ShapeName(*member->shape) : std::string("value")));
    }
}

}  // namespace

const std::string INIHelperExtend::STATIC_PREFIX = "static ";

void INIHelperExtend::DeserializeObject(Engine::Object& aObj, const TypeInfo& aObjType, const Converter& aConverter,
                                        const TypeLookup& aTypeLookup) const {
    for (const SectionData& section : Sections()) {
        std::string name = section.SectionName;
        std::optional<Target> target;
        // Tested before the path rule, since the rest of the name is a class name and not a member
        // path: "static Log" is looked up as "Log". Without a lookup function, each such section
        // is reported as not found.
        if (name.starts_with(STATIC_PREFIX)) {
            name.erase(0, STATIC_PREFIX.size());
            const TypeInfo* type = aTypeLookup ? aTypeLookup(name) : nullptr;
            if (!type) {
                Engine::EngineLog::Warning("Parse INI Err : static class not found : " + name + "!");
                continue;
            }
            target = Target{nullptr, type, nullptr};
        } else if (name == DEFAULTSECTION_NAME) {
            // This name is taken for the root itself, so a member called Default cannot be reached
            // as a section.
            target = Target{&aObj, &aObjType, nullptr};
        } else {
            target = Walk(aObj, aObjType, name);
            if (!target) continue;
        }
        // The target lives until this pass ends, so its keep holds the object through all the
        // entries.
        for (const ConfInfo& entry : section.ConfInfoList) BindEntry(*target, entry, aConverter);
    }
}

}  // namespace Quorvalin::Framework::Config
