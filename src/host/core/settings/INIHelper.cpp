/*
 * Parses INI text into named sections of entries and serves look-ups and in-memory changes on
 * them. The constructor parses at once, so a finished helper already holds its data. DoParse fills
 * one open section and hands it to Complete when a header or the end of the text closes it;
 * Complete stores it, or merges it into an earlier section of the same name. Section names thus
 * stay unique, which lets FindSection stop at the first match.
 */
#include "host/core/settings/INIHelper.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "base/Format.h"
#include "host/core/files/FileUtils.h"
#include "host/core/log/Log.h"

namespace Quorvalin::Framework::Config {

namespace {

// The cast is needed because std::isspace is undefined for a negative char, which a non-ASCII byte
// can be.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(std::string_view aText) {
    size_t begin = 0;
    size_t end = aText.size();
    while (begin < end && IsSpace(aText[begin])) ++begin;
    while (end > begin && IsSpace(aText[end - 1])) --end;
    return std::string(aText.substr(begin, end - begin));
}

bool IsHeaderChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || IsSpace(c); }

/// The trimmed name of the first "[name]" in the line, or nothing.
std::optional<std::string> HeaderName(std::string_view aLine) {
    // A '[' that opens no valid name is passed over and the next one is tried: "[a-b] [Net]" gives
    // "Net".
    for (size_t open = aLine.find('['); open != std::string_view::npos; open = aLine.find('[', open + 1)) {
        size_t end = open + 1;
        while (end < aLine.size() && IsHeaderChar(aLine[end])) ++end;
        if (end > open + 1 && end < aLine.size() && aLine[end] == ']')
            return Trim(aLine.substr(open + 1, end - open - 1));
    }
    return std::nullopt;
}

}  // namespace

const std::string INIHelper::LINEBREAK_TAG = "\r\n";
const std::string INIHelper::DEFAULTSECTION_NAME = "Default";

INIHelper::INIHelper(const std::string& aINIFilePath, bool aInApk) : mINIFilePath(aINIFilePath), mInApk(aInApk) {
    DoParse();
}

void INIHelper::DoParse() {
    std::optional<std::string> text = FileUtils::LoadFile(mINIFilePath, mInApk);
    if (!text || text->empty()) {
        Log::Warn(Engine::Format("INIHelper: Load File : {0} Failed!", mINIFilePath));
        return;
    }
    SectionData current;
    std::string annotation;
    // This view points into the loaded text, which must stay unchanged while the loop runs.
    std::string_view rest = *text;
    while (!rest.empty()) {
        size_t feed = rest.find('\n');
        std::string line = Trim(rest.substr(0, feed));
        rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
        if (line.empty()) continue;
        // Whole-line comments are strung together, ';' included and with no separator, until an
        // entry takes them or a header drops them.
        if (line.front() == ANNOTATION_TAG) {
            annotation += line;
            continue;
        }
        // Cutting the comment first keeps its characters out of the tests below: "a = 1 ; b = 2"
        // is left with one '=' and gives a the value "1". The inline text replaces any comment
        // lines gathered before it.
        if (size_t comment = line.find(ANNOTATION_TAG); comment != std::string::npos) {
            annotation = line.substr(comment + 1);
            line.resize(comment);
        }
        // Headers are tested before entries, so "list = [a]" opens section "a" and adds no entry.
        if (auto header = HeaderName(line)) {
            if (!current.SectionName.empty()) Complete(std::move(current));
            annotation.clear();
            current = SectionData(*header);
            continue;
        }
        if (line.find('=') == std::string::npos) continue;
        if (std::count(line.begin(), line.end(), '=') != 1) continue;
        size_t equals = line.find('=');
        if (current.SectionName.empty()) current = SectionData(DEFAULTSECTION_NAME);
        current.ConfInfoList.emplace_back(Trim(std::string_view(line).substr(0, equals)),
                                          Trim(std::string_view(line).substr(equals + 1)), annotation);
        annotation.clear();
    }
    // No header follows the last section, so it is stored here.
    if (!current.SectionName.empty()) Complete(std::move(current));
}

void INIHelper::Complete(SectionData aSection) {
    if (SectionData* earlier = FindSection(aSection.SectionName)) {
        Log::Warn("Parse INI Err : repeated section : " + aSection.SectionName + "!");
        // Later entries go behind the earlier ones, so for a name present in both, GetValue still
        // finds the earlier value.
        for (auto& entry : aSection.ConfInfoList) earlier->ConfInfoList.push_back(std::move(entry));
        return;
    }
    mINIData.push_back(std::move(aSection));
}

// The pointer leads into mINIData and may dangle once another section is added.
SectionData* INIHelper::FindSection(const std::string& aName) {
    auto found = std::find_if(mINIData.begin(), mINIData.end(),
                              [&](const SectionData& aSection) { return aSection.SectionName == aName; });
    return found == mINIData.end() ? nullptr : &*found;
}

int INIHelper::GetValue(const std::string& aSectionName, const std::string& aConfName, std::string& aConfValue) const {
    // Cleared first, so that a miss cannot leave the caller's old text in place.
    aConfValue.clear();
    for (const SectionData& section : mINIData) {
        if (section.SectionName != aSectionName) continue;
        for (const ConfInfo& entry : section.ConfInfoList) {
            if (entry.Name != aConfName) continue;
            aConfValue = entry.Value;
            return 0;
        }
    }
    return 1;
}

void INIHelper::UpdateValue(const std::string& aSectionName, const std::string& aConfName,
                            const std::string& aConfValue, const std::string& aComment) {
    SectionData* section = FindSection(aSectionName);
    if (!section) {
        mINIData.emplace_back(aSectionName);
        // Taken after emplace_back, which may move the sections to new storage.
        section = &mINIData.back();
    }
    for (ConfInfo& entry : section->ConfInfoList) {
        if (entry.Name != aConfName) continue;
        entry.Value = aConfValue;
        return;
    }
    section->ConfInfoList.emplace_back(aConfName, aConfValue, aComment);
}

}  // namespace Quorvalin::Framework::Config
