/*
 * Gives fuzz entries a file on disk for readers that take a path. WriteInput asks TempFolder for
 * the place, and the first such call creates the folder.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Quorvalin::Fuzz {

namespace fs = std::filesystem;

namespace {

struct Folder {
    // The process id keeps fuzzers running side by side apart.
    fs::path path = fs::temp_directory_path() / ("qv-fuzz-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        // Passing an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& TempFolder() {
    static const Folder folder;
    static const std::string text = folder.path.string();
    return text;
}

std::string WriteInput(const std::string& aName, const uint8_t* aData, size_t aSize) {
    const std::string path = TempFolder() + "/" + aName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aData), static_cast<std::streamsize>(aSize));
    return path;
}

}  // namespace Quorvalin::Fuzz
