/*
 * Lists the modules mapped into the process by asking the dynamic linker, and turns each file path
 * into a short module name. The program's own path comes from the /proc/self/exe link and heads
 * the list, because the linker's walk gives the program no name.
 */
#include "platform/engine/system/Assembly.h"

#include <link.h>

#include <filesystem>

namespace Engine {
namespace {

namespace fs = std::filesystem;

std::string ProgramPath() {
    std::error_code error;
    // The error_code form does not throw; a failed read gives an empty path, and so an empty name.
    return fs::read_symlink("/proc/self/exe", error).string();
}

// Cuts at the first ".so", so version suffixes go too: "/usr/lib/libnative.so.1" becomes "native".
std::string ModuleName(const std::string& aPath) {
    std::string name = fs::path(aPath).filename().string();
    if (name.starts_with("lib")) name.erase(0, 3);
    if (auto dot = name.find(".so"); dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

Assembly::Assembly(std::string aName, std::string aLocation)
    : mName(std::move(aName)), mLocation(std::move(aLocation)) {}

std::string Assembly::GameAssemblyName() { return ModuleName(ProgramPath()); }

std::vector<std::shared_ptr<Assembly>> Assembly::GetLoaded() {
    std::vector<std::string> paths{ProgramPath()};
    dl_iterate_phdr(
        [](dl_phdr_info* aInfo, size_t, void* aPaths) {
            // The program comes first with no name; the kernel's own module has no file.
            const std::string path = aInfo->dlpi_name ? aInfo->dlpi_name : "";
            if (!path.empty() && path.front() == '/') static_cast<std::vector<std::string>*>(aPaths)->push_back(path);
            return 0;
        },
        &paths);
    std::vector<std::shared_ptr<Assembly>> loaded;
    loaded.reserve(paths.size());
    for (const auto& path : paths) loaded.push_back(std::make_shared<Assembly>(ModuleName(path), path));
    return loaded;
}

}  // namespace Engine
