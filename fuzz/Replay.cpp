// Runs a fuzz entry over files, as libFuzzer does with a corpus but without its engine: each
// argument is a file, or a folder whose files are run in name order. Any fault aborts the program
// under the sanitizers; reaching the end means every input was read soundly.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* aArgc, char*** aArgv);

int main(int aArgc, char** aArgv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&aArgc, &aArgv);
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < aArgc; ++i) {
        const fs::path path = aArgv[i];
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(path)) {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    if (files.empty()) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
