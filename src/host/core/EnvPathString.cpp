/*
 * Joins path parts with '/' in one shared text builder and replaces text inside a path. Suffixed
 * and Prefix run the same sequence, BeginCombine, Append for the parts, EndCombine, and differ in
 * whether the path's own text goes first or last. As the builder is shared, one join must end
 * before the next begins; nested calls keep to this because arguments are evaluated before
 * BeginCombine runs.
 */
#include "host/core/EnvPathString.h"

#include <algorithm>
#include <cctype>

#include "host/core/EnvPath.h"
#include "host/core/EnvPathEditor.h"

namespace Quorvalin::Framework::Enviornment {

namespace {

std::string& Builder() {
    // Built on first use, so a join also works while other static objects are still being
    // initialised.
    static std::string builder = [] {
        std::string text;
        text.reserve(256);
        return text;
    }();
    return builder;
}

bool IsBlank(const std::string& aText) {
    // True for empty text as well. The cast matters because isspace is undefined for negative char
    // values, as in non-ASCII text.
    return std::all_of(aText.begin(), aText.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

void EnvPathString::BeginCombine() { Builder().clear(); }

void EnvPathString::Append(const std::string& aStr) {
    if (IsBlank(aStr)) return;
    std::string& builder = Builder();
    std::string_view part = aStr;
    // "a/" and "/b" give "a/b", "a" and "b" give "a/b", and "a" and ".scene" give "a.scene". The
    // first part keeps a leading '/'. front() is valid here since blank parts have already
    // returned.
    if (!builder.empty()) {
        char last = builder.back();
        char first = part.front();
        if (last == '/' && first == '/')
            part.remove_prefix(1);
        else if (last != '/' && first != '.' && first != '/')
            builder += '/';
    }
    builder += part;
}

void EnvPathString::AppendSelf() const { Append(mRelative); }

EnvPathString EnvPathString::EndCombine() {
    EnvPathString path(Builder());
    Builder().clear();
    return path;
}

EnvPathString EnvPathString::Suffixed(const std::string& aPath0, const std::string& aPath1, const std::string& aPath2,
                                      const std::string& aPath3) const {
    BeginCombine();
    AppendSelf();
    for (const std::string* part : {&aPath0, &aPath1, &aPath2, &aPath3}) Append(*part);
    return EndCombine();
}

EnvPathString EnvPathString::Prefix(const std::string& aPath0, const std::string& aPath1, const std::string& aPath2,
                                    const std::string& aPath3) const {
    BeginCombine();
    for (const std::string* part : {&aPath0, &aPath1, &aPath2, &aPath3}) Append(*part);
    AppendSelf();
    return EndCombine();
}

EnvPathString EnvPathString::FromAssets() const { return Prefix("Assets"); }

EnvPathString EnvPathString::FromProject() const { return Prefix(EnvPathEditor::ProjectData()); }

EnvPathString EnvPathString::FromAppData() const { return Prefix(EnvPath::AppData()); }

EnvPathString EnvPathString::Replace(const std::string& aOld, const std::string& aNew) {
    // An empty search text matches at the same place every time, so the loop below would never
    // advance.
    if (aOld.empty()) return *this;
    std::string out;
    size_t at = 0;
    // The search resumes after the match and never looks at inserted text, so aNew may contain
    // aOld: "a" to "aa" turns "aba" into "aabaa".
    for (size_t found; (found = mRelative.find(aOld, at)) != std::string::npos; at = found + aOld.size()) {
        out.append(mRelative, at, found - at);
        out += aNew;
    }
    out.append(mRelative, at);
    mRelative = std::move(out);
    return *this;
}

}  // namespace Quorvalin::Framework::Enviornment
