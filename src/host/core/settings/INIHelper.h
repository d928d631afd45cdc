#pragma once

#include <string>
#include <vector>

#include "base/Object.h"
#include "host/core/settings/SectionData.h"

namespace Quorvalin::Framework::Config {

/// Reads a settings file of INI form into sections of named entries.
///
/// "[name]" starts a section (letters, digits, '.' and white space between the brackets; anywhere
/// in the line); "name = value" is an entry, kept only when the line has exactly one '='; ';'
/// starts a comment, which a value therefore cannot hold. Entries before any header belong to the
/// section "Default". Comment lines before an entry, or the comment after it on its line, become
/// its annotation. A section name given twice is one section: the later entries join the earlier
/// ones, with a warning. Main thread only.
class INIHelper : public Engine::Object {
public:
    static constexpr char ANNOTATION_TAG = ';';
    static constexpr char TYPE_NEST_SEPARATOR = '.';
    static const std::string LINEBREAK_TAG;
    static const std::string DEFAULTSECTION_NAME;

    /// Reads and parses the file at once; a missing or empty file is logged and gives no section.
    INIHelper(const std::string& aINIFilePath, bool aInApk);

    /// 0 and the value of the section's first entry named `aConfName`; 1 and "" when there is none.
    int GetValue(const std::string& aSectionName, const std::string& aConfName, std::string& aConfValue) const;
    /// Sets the value of the section's first entry of that name (its annotation stays), else adds
    /// the entry, making the section when needed. Changes the parsed data only, not the file.
    void UpdateValue(const std::string& aSectionName, const std::string& aConfName, const std::string& aConfValue,
                     const std::string& aComment);

    /// The sections in the order in which the file completed them.
    const std::vector<SectionData>& Sections() const { return mINIData; }

protected:
    void DoParse();

private:
    void Complete(SectionData aSection);
    SectionData* FindSection(const std::string& aName);

    std::vector<SectionData> mINIData;
    std::string mINIFilePath;
    bool mInApk = false;
};

}  // namespace Quorvalin::Framework::Config
