// A folder of a test's own under the system's temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace Engine::Testing {

/// A fresh folder with a name of its own (mkdtemp), so that tests running at once never share one;
/// removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& aPrefix = "qv-test-") {
        std::string pattern = (std::filesystem::temp_directory_path() / (aPrefix + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string operator/(const std::string& aName) const { return (mPath / aName).string(); }

private:
    std::filesystem::path mPath;
};

}  // namespace Engine::Testing
