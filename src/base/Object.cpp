/*
 * Numbers objects, counts the living ones with process-wide atomics, and looks up an object's
 * registered type at run time, which also gives the log text its name.
 */
#include "base/Object.h"

#include <typeindex>

#include "base/TypeInfo.h"

namespace Engine {
namespace {

// Relaxed order is enough because the atomic add alone keeps two threads from drawing the same id.
std::atomic<int> gNextInstanceId{1};
std::atomic<int64_t> gLiveObjects{0};

}  // namespace

Object::Object() : mInstanceId(gNextInstanceId.fetch_add(1, std::memory_order_relaxed)) {
    gLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() { gLiveObjects.fetch_sub(1, std::memory_order_relaxed); }

const TypeInfo& Object::GetType() const {
    // typeid reads the dynamic type, so derived classes need no override of their own.
    if (const TypeInfo* t = TypeRegistry::Find(std::type_index(typeid(*this)))) return *t;
    static const TypeInfo* root = TypeRegistry::Of<Object>();
    if (root) return *root;
    // Only reached in a program that links no bindings at all.
    static const TypeInfo bare("Engine", "Object", "Engine.Object", TypeKind::Class, sizeof(Object), nullptr);
    return bare;
}

std::string Object::ToString() const { return GetType().FullName() + "#" + std::to_string(mInstanceId); }

int64_t Object::LiveCount() { return gLiveObjects.load(std::memory_order_relaxed); }

}  // namespace Engine
