#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace NativeTesting {

/// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& aName) const { return (mPath / aName).string(); }

private:
    std::filesystem::path mPath;
};

std::vector<uint8_t> Pattern(size_t aSize, uint32_t aSeed = 1);
void WriteFile(const std::string& aPath, const std::vector<uint8_t>& aBytes);
std::vector<uint8_t> ReadFile(const std::string& aPath);
/// A zip made with libzip: name -> content; `aStore` keeps entries uncompressed.
void MakeZip(const std::string& aPath, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& aEntries,
             bool aStore);
/// Runs a shell command; its exit status.
int Shell(const std::string& aCommand);

}  // namespace NativeTesting
