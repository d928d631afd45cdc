// A test can run part of itself in a process of its own, which it then watches or kills: it registers
// an entry by name, and starts its own program with "--child=<name>", which runs that entry instead of
// the tests and exits with what it returns.
#pragma once

namespace Engine::Testing {

using ChildEntry = int (*)();

/// Registers `aEntry` under `aName` (at static initialisation); returns true.
bool RegisterChild(const char* aName, ChildEntry aEntry);

/// When `argv` asks for a child, runs it and sets `aCode` to its result.
bool RunChildIfAsked(int argc, char** argv, int& aCode);

}  // namespace Engine::Testing
