#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace NativeTesting {

using TempFolder = Engine::Testing::TempFolder;

std::vector<uint8_t> Pattern(size_t aSize, uint32_t aSeed = 1);
void WriteFile(const std::string& aPath, const std::vector<uint8_t>& aBytes);
std::vector<uint8_t> ReadFile(const std::string& aPath);
/// A zip made with libzip: name -> content; `aStore` keeps entries uncompressed.
void MakeZip(const std::string& aPath, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& aEntries,
             bool aStore);
/// Runs a shell command; its exit status.
int Shell(const std::string& aCommand);

}  // namespace NativeTesting
