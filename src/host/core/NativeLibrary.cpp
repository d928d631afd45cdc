/*
 * Opens the shared library once per process and looks up entry addresses in it by name. Entry goes
 * through Load on every call; under gLock, Load keeps the first handle that opens and returns it
 * from then on. Nothing here closes the handle, so addresses already given out stay usable.
 */
#include "host/core/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

#include "base/Error.h"

namespace Quorvalin::Framework {
namespace {

constexpr const char* kFileName = "libnative.so";

std::mutex gLock;
void* gHandle = nullptr;

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return {};
    std::string text(path, size_t(n));
    return text.substr(0, text.rfind('/'));
}

void* Load() {
    std::lock_guard lock(gLock);
    if (gHandle) return gHandle;
    const std::string folder = ProgramFolder();
    std::string why;
    for (const std::string& candidate :
         {folder + "/" + kFileName, folder + "/../lib/" + kFileName, std::string(kFileName)}) {
        if (candidate.front() == '/' && ::access(candidate.c_str(), F_OK) != 0) continue;
        // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load
        // instead of a later call.
        gHandle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (gHandle) return gHandle;
        why = ::dlerror();
    }
    throw Engine::Error("cannot load the native library \"native\": " + why);
}

}  // namespace

void* NativeLibrary::Entry(const char* aName) {
    void* handle = Load();
    ::dlerror();
    void* entry = ::dlsym(handle, aName);
    if (!entry) throw Engine::Error(std::string("entry point \"") + aName + "\" not found in the native library");
    return entry;
}

bool NativeLibrary::Loaded() {
    std::lock_guard lock(gLock);
    return gHandle != nullptr;
}

}  // namespace Quorvalin::Framework
