#pragma once

#include <exception>
#include <string>

#include "base/Event.h"
#include "base/Markers.h"
#include "platform/engine/core/LogType.h"

namespace Engine {

/// The engine's console: info goes to standard output, warnings and errors to standard error.
///
/// Any thread may log. Every message also raises MessageLogged on the thread that logged it, after
/// the console line is written; a handler that logs in turn reaches the console but does not raise
/// the event again, and an exception thrown by a handler is dropped.
class EngineLog {
public:
    static void Info(const std::string& aMessage);
    static void Warning(const std::string& aMessage);
    /// `aStackTrace` is printed under the message when it is not empty.
    static void Error(const std::string& aMessage, const std::string& aStackTrace = "");
    static void Write(LogType aType, const std::string& aMessage, const std::string& aStackTrace);

    /// Logs an exception at error level as "`aContext`: message", with its stack trace when it is an
    /// Engine::Error.
    QV_NO_SCRIPT static void Exception(const std::exception_ptr& aError, const std::string& aContext);

    /// Whether messages reach standard output and error (default true). The event is raised either way.
    QV_PROPERTY static bool ConsoleOutput();
    QV_PROPERTY static void ConsoleOutput(bool aEnabled);

    /// Message, stack text (may be empty) and type of every message.
    static Event<std::string, std::string, LogType> MessageLogged;
};

}  // namespace Engine
