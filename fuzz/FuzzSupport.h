#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvalin::Fuzz {

/// The input as text.
inline std::string Text(const uint8_t* aData, size_t aSize) { return {reinterpret_cast<const char*>(aData), aSize}; }

/// Writes the input to `aName` in this process's own temporary folder, replacing what was there,
/// and gives its path: for readers that take a file.
std::string WriteInput(const std::string& aName, const uint8_t* aData, size_t aSize);

/// The process's temporary folder, made on first use and removed at exit.
const std::string& TempFolder();

}  // namespace Quorvalin::Fuzz
