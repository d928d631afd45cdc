/*
 * Formats map diagnostics with their call site and hands them to the engine log. The public
 * methods share one line builder and differ in the log level they end at, with Debug compiled to
 * nothing when NDEBUG is defined.
 */
#include "host/map/lines/MapLog.h"

#include <fmt/format.h>

#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::SlgTerrain {
namespace {

// The member alone, without the return type and parameters the compiler adds.
std::string MemberName(const std::source_location& aWhere) {
    std::string name = aWhere.function_name();
    // "void A::B::Run(int)" shrinks to "void A::B::Run", then "A::B::Run", then "Run". The
    // parameters go first because they may hold spaces and scopes of their own, which the searches
    // from the end would find.
    auto paren = name.find('(');
    if (paren != std::string::npos) name.resize(paren);
    auto space = name.rfind(' ');
    if (space != std::string::npos) name.erase(0, space + 1);
    auto scope = name.rfind("::");
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

std::string Line(const std::string& aFile, const std::string& aMessage, const std::source_location& aWhere) {
    return fmt::format("[{}:{}@{}]{}", aFile, aWhere.line(), MemberName(aWhere), aMessage);
}

}  // namespace

void MapLog::Debug(const std::string& aFile, const std::string& aMessage, std::source_location aWhere) {
#ifndef NDEBUG
    Engine::EngineLog::Info(Line(aFile, aMessage, aWhere));
#else
    (void)aFile;
    (void)aMessage;
    (void)aWhere;
#endif
}

void MapLog::Warn(const std::string& aFile, const std::string& aMessage, std::source_location aWhere) {
    Engine::EngineLog::Warning(Line(aFile, aMessage, aWhere));
}

void MapLog::Fatal(const std::string& aFile, const std::string& aMessage, std::source_location aWhere) {
    Engine::EngineLog::Error(Line(aFile, aMessage, aWhere));
}

}  // namespace Quorvalin::SlgTerrain
