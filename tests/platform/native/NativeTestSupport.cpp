#include "NativeTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace NativeTesting {

std::vector<uint8_t> Pattern(size_t aSize, uint32_t aSeed) {
    std::mt19937 random(aSeed);
    std::vector<uint8_t> bytes(aSize);
    for (auto& b : bytes) b = uint8_t(random());
    return bytes;
}

void WriteFile(const std::string& aPath, const std::vector<uint8_t>& aBytes) {
    std::filesystem::create_directories(std::filesystem::path(aPath).parent_path());
    std::ofstream out(aPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(aBytes.data()), std::streamsize(aBytes.size()));
}

std::vector<uint8_t> ReadFile(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void MakeZip(const std::string& aPath, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& aEntries,
             bool aStore) {
    int error = 0;
    zip_t* zip = zip_open(aPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : aEntries) {
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        zip_set_file_compression(zip, zip_uint64_t(index), aStore ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

int Shell(const std::string& aCommand) { return std::system(aCommand.c_str()); }

}  // namespace NativeTesting
