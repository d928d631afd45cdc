/*
 * Turns a record into a map and back through its registered members; fields are written out, while
 * reading also accepts properties that have a setter.
 */
#include "base/Reflect.h"

namespace Engine {

Variant RecordToVariant(const TypeInfo* aType, const void* aRecord) {
    Variant::Map map;
    // Goes from the derived type up to its bases, so inherited fields follow the type's own.
    for (const TypeInfo* t = aType; t; t = t->BaseType()) {
        for (const auto& m : t->Members()) {
            if (m.kind != MemberKind::Field || m.isStatic || !m.get) continue;
            map.emplace_back(m.name, m.get(aRecord));
        }
    }
    return map;
}

bool RecordFromVariant(const TypeInfo* aType, void* aRecord, const Variant& aValue) {
    if (!aType || aValue.GetKind() != Variant::Kind::Map) return false;
    for (const auto& [name, value] : aValue.AsMap()) {
        const MemberInfo* m = aType->FindMember(name);
        if (!m || m->isStatic || (m->kind != MemberKind::Field && m->kind != MemberKind::Property) || !m->set) continue;
        // Unknown names are skipped, but a refused value stops here with earlier entries already
        // written.
        if (!m->set(aRecord, value)) return false;
    }
    return true;
}

}  // namespace Engine
