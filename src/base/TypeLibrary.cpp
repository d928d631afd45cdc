/*
 * Remembers which library each type came from, in one locked table keyed by the type's address.
 */
#include "base/TypeLibrary.h"

#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {

struct Libraries {
    std::mutex lock;
    std::unordered_map<const TypeInfo*, std::string> byType;
};

Libraries& Table() {
    static Libraries libraries;
    return libraries;
}

}  // namespace

bool TypeLibrary::Set(std::initializer_list<const TypeInfo*> aTypes, const char* aLibrary) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    // emplace leaves an existing entry alone, so the first library wins.
    for (const TypeInfo* type : aTypes)
        if (type) table.byType.emplace(type, aLibrary);
    return true;
}

std::string_view TypeLibrary::Of(const TypeInfo& aType) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    const auto found = table.byType.find(&aType);
    // The view outlives the lock because entries are not changed or erased, and rehashing does not
    // move them.
    return found != table.byType.end() ? std::string_view(found->second) : std::string_view();
}

}  // namespace Engine
