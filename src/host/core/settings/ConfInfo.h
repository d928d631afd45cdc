#pragma once

#include <string>

namespace Quorvalin::Framework::Config {

/// One entry of a settings file: its name, value text and the comment that belongs to it.
struct ConfInfo {
    ConfInfo() = default;
    ConfInfo(std::string aName, std::string aValue, std::string aAnnotation)
        : Name(std::move(aName)), Value(std::move(aValue)), Annotation(std::move(aAnnotation)) {}

    std::string Name;
    std::string Value;
    std::string Annotation;
};

}  // namespace Quorvalin::Framework::Config
