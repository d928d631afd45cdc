/*
 * Holds the process-wide table of registered types and fills in each type's details on first use.
 * Registration stores a TypeInfo with its names and a build function; accessors that need members,
 * bases or enum entries go through Built, which runs that function once. Bases and interfaces are
 * given as look-up functions, so types may register in any order as long as their bases are there
 * by then.
 */
#include "base/TypeInfo.h"

#include <unordered_map>

#include "base/Object.h"

namespace Engine {
namespace {

// The vector owns the types and both maps hold plain pointers into it. Entries are not removed,
// and growing the vector moves only the unique_ptrs, so a pointer handed out stays valid.
struct Registry {
    std::mutex lock;
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byCpp;
};

// A function-local static is constructed on first call, so registrations in other source files can
// use it during static initialisation, whatever their order.
Registry& Types() {
    static Registry registry;
    return registry;
}

std::vector<void (*)()>& Sources() {
    static std::vector<void (*)()> sources;
    return sources;
}

// Runs the sources once. They register through Add, which takes the registry's lock, so they run
// outside it; a look-up from inside a source sees what is registered so far.
void RunSources() {
    static std::once_flag once;
    // Per thread, so a look-up made by a source returns early instead of re-entering call_once,
    // which would deadlock. Other threads see false and wait until the sources finish.
    static thread_local bool running = false;
    if (running) return;
    std::call_once(once, [] {
        running = true;
        for (auto source : Sources()) source();
        running = false;
    });
}

}  // namespace

TypeInfo::TypeInfo(std::string aNamespace, std::string aName, std::string aFullName, TypeKind aKind, size_t aSize,
                   std::function<void(Parts&)> aBuild)
    : mNamespace(std::move(aNamespace)),
      mName(std::move(aName)),
      mFullName(std::move(aFullName)),
      mKind(aKind),
      mSize(aSize),
      mBuild(std::move(aBuild)) {}

// Threads that arrive during the first build wait for it. A build function must not call an
// accessor of its own type that comes back here.
const TypeInfo::Parts& TypeInfo::Built() const {
    std::call_once(mOnce, [this] {
        if (mBuild) mBuild(mParts);
        for (auto& m : mParts.members) m.declaringType = this;
        mBase = mParts.base ? mParts.base() : nullptr;
        // Interfaces whose look-up gives null are dropped, so users of the list can dereference
        // its entries unchecked.
        for (auto lookup : mParts.interfaces)
            if (const TypeInfo* t = lookup()) mInterfaces.push_back(t);
    });
    return mParts;
}

const TypeInfo* TypeInfo::BaseType() const {
    Built();
    return mBase;
}

const std::vector<const TypeInfo*>& TypeInfo::Interfaces() const {
    Built();
    return mInterfaces;
}

const TypeInfo* TypeInfo::DeclaringType() const {
    const auto& parts = Built();
    return parts.declaring ? parts.declaring() : nullptr;
}

const std::vector<MemberInfo>& TypeInfo::Members() const { return Built().members; }

const std::vector<EnumEntry>& TypeInfo::EnumEntries() const { return Built().enumEntries; }

const void* TypeInfo::Script() const { return Built().script; }

// At each level a type's own members come first, then its interfaces, then the base; an interface
// member therefore hides a base member of the same name.
const MemberInfo* TypeInfo::FindMember(std::string_view aName, bool aInherited) const {
    for (const TypeInfo* t = this; t; t = aInherited ? t->BaseType() : nullptr) {
        for (const auto& m : t->Members())
            if (m.name == aName) return &m;
        if (aInherited) {
            for (const TypeInfo* i : t->Interfaces())
                if (const MemberInfo* m = i->FindMember(aName, true)) return m;
        }
    }
    return nullptr;
}

// Compares addresses, which works because a full name has only one registered TypeInfo.
bool TypeInfo::IsSubclassOf(const TypeInfo& aOther) const {
    for (const TypeInfo* t = this; t; t = t->BaseType()) {
        if (t == &aOther) return true;
        for (const TypeInfo* i : t->Interfaces())
            if (i->IsSubclassOf(aOther)) return true;
    }
    return false;
}

std::shared_ptr<Object> TypeInfo::CreateInstance() const {
    const auto& parts = Built();
    return parts.create ? parts.create() : nullptr;
}

std::string_view TypeInfo::EnumName(int64_t aValue) const {
    for (const auto& e : EnumEntries())
        if (e.value == aValue) return e.name;
    return {};
}

std::optional<int64_t> TypeInfo::EnumValue(std::string_view aName) const {
    for (const auto& e : EnumEntries())
        if (e.name == aName) return e.value;
    return std::nullopt;
}

const TypeInfo* TypeRegistry::Find(std::string_view aFullName) {
    RunSources();
    auto& r = Types();
    std::lock_guard guard(r.lock);
    auto it = r.byName.find(std::string(aFullName));
    return it == r.byName.end() ? nullptr : it->second;
}

// Does not run the sources. TypeRegistry::Of caches this answer, even null, so ask only after the
// type is registered.
const TypeInfo* TypeRegistry::Find(std::type_index aType) {
    auto& r = Types();
    std::lock_guard guard(r.lock);
    auto it = r.byCpp.find(aType);
    return it == r.byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    RunSources();
    auto& r = Types();
    std::lock_guard guard(r.lock);
    std::vector<const TypeInfo*> all;
    all.reserve(r.types.size());
    for (const auto& t : r.types) all.push_back(t.get());
    return all;
}

const TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> aType, std::type_index aCppType) {
    auto& r = Types();
    std::lock_guard guard(r.lock);
    // On a duplicate name the new TypeInfo is destroyed on return, so callers must keep the
    // returned pointer, not their own.
    if (auto it = r.byName.find(aType->FullName()); it != r.byName.end()) return it->second;
    const TypeInfo* type = aType.get();
    r.byName.emplace(type->FullName(), type);
    r.byCpp.emplace(aCppType, type);
    r.types.push_back(std::move(aType));
    return type;
}

const TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> aType) {
    auto& r = Types();
    std::lock_guard guard(r.lock);
    if (auto it = r.byName.find(aType->FullName()); it != r.byName.end()) return it->second;
    const TypeInfo* type = aType.get();
    r.byName.emplace(type->FullName(), type);
    r.types.push_back(std::move(aType));
    return type;
}

// Takes no lock, and a source added after the first run is not called.
void TypeRegistry::AddSource(void (*aSource)()) { Sources().push_back(aSource); }

}  // namespace Engine
