#pragma once

#include <string>

#include "base/Markers.h"

namespace Quorvalin::Framework::Enviornment {

/// One relative or absolute path text, with '/' as separator, and a builder that joins parts with
/// exactly one '/' between them.
///
/// Joining uses one builder shared by every joining operation, here and in EnvPath and
/// EnvPathEditor: main thread only. A part that is empty or only white space is skipped; a part
/// that starts with '.' is glued on as an extension; two slashes never meet.
struct EnvPathString {
    EnvPathString() = default;
    explicit EnvPathString(std::string aPath) : mRelative(std::move(aPath)) {}

    static EnvPathString From(const std::string& aPath) { return EnvPathString(aPath); }

    /// The path text.
    std::string ToString() const { return mRelative; }
    QV_NO_SCRIPT operator const std::string&() const { return mRelative; }
    QV_PROPERTY int Length() const { return static_cast<int>(mRelative.size()); }

    /// Empties the shared builder.
    static void BeginCombine();
    /// Joins `aStr` onto the shared builder.
    static void Append(const std::string& aStr);
    /// Joins this path onto the shared builder.
    void AppendSelf() const;
    /// The builder's text as a path; the builder is emptied.
    static EnvPathString EndCombine();

    /// This path followed by the parts.
    EnvPathString Suffixed(const std::string& aPath0 = "", const std::string& aPath1 = "",
                           const std::string& aPath2 = "", const std::string& aPath3 = "") const;
    /// The parts followed by this path.
    EnvPathString Prefix(const std::string& aPath0 = "", const std::string& aPath1 = "", const std::string& aPath2 = "",
                         const std::string& aPath3 = "") const;
    /// This path below "Assets".
    QV_PROPERTY EnvPathString FromAssets() const;
    /// This path below the project folder (the current directory).
    QV_PROPERTY EnvPathString FromProject() const;
    /// This path below the application's data folder.
    QV_PROPERTY EnvPathString FromAppData() const;

    /// Replaces every `aOld` in this path by `aNew`, keeps the result and returns it.
    EnvPathString Replace(const std::string& aOld, const std::string& aNew);

    friend bool operator==(const EnvPathString&, const EnvPathString&) = default;

    /// The path text. A field scripts see, so that the value keeps it when it crosses.
    std::string mRelative;
};

}  // namespace Quorvalin::Framework::Enviornment
