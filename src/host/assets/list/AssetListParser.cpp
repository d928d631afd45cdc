/*
 * Converts asset lists between text and maps. ParseAssetList skips to the first ";" and then runs
 * ReadBundles, ReadResources and ReadExtras in that order over one shared Reader, each starting
 * where the previous one stopped. The first character of a line ("+", ";" or "#") decides which
 * section it opens. Dependencies between bundles are written as zero-based positions among the
 * bundle entries, so reader and writer must agree on that order.
 */
#include "host/assets/list/AssetListParser.h"

#include <algorithm>

#include "host/assets/core/Log.h"

namespace Quorvalin::AssetManager::ResourceProvider {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& aText) {
    size_t begin = 0, end = aText.size();
    while (begin < end && IsSpace(aText[begin])) ++begin;
    while (end > begin && IsSpace(aText[end - 1])) --end;
    return aText.substr(begin, end - begin);
}

// A cursor over the text. It holds a reference, not a copy, so the text must outlive it.
class Reader {
public:
    explicit Reader(const std::string& aText) : t(aText) {}

    bool AtEnd() const { return p >= t.size(); }
    // At the end this gives NUL, which matches no section mark, so the section loops stop without
    // a test of their own.
    char Peek() const { return AtEnd() ? '\0' : t[p]; }

    // The line from the position to the next LF (not included); `aHadLf` tells whether one came.
    std::string Line(bool& aHadLf) {
        size_t lf = t.find('\n', p);
        aHadLf = lf != std::string::npos;
        size_t end = aHadLf ? lf : t.size();
        std::string line = t.substr(p, end - p);
        // A last line without LF moves the position to the end of the text, so loops that test
        // AtEnd still finish.
        p = aHadLf ? lf + 1 : t.size();
        return line;
    }

    // Digits and "_": the first number non-zero makes the last one the compressed size.
    static void Numbers(const std::string& aText, size_t& aPos, ResFileInfo& aInfo) {
        // Starting with one zero keeps front() and back() valid when the text has no digits.
        std::vector<int64_t> numbers{0};
        while (aPos < aText.size()) {
            char c = aText[aPos];
            if (c >= '0' && c <= '9') {
                int64_t& n = numbers.back();
                // Once another digit could overflow, further digits are dropped and the number
                // keeps its value.
                if (n <= (INT64_MAX - 9) / 10) n = n * 10 + (c - '0');
            } else if (c == '_') {
                numbers.push_back(0);
            } else {
                break;
            }
            ++aPos;
        }
        // "120_80" gives size 120 and csize 80, "120" gives size 120 and csize 0, and "0_80" gives
        // size 80 and csize 0.
        if (numbers.front() != 0) {
            aInfo.size = numbers.front();
            aInfo.csize = numbers.size() > 1 ? numbers.back() : 0;
        } else {
            aInfo.size = numbers.back();
            aInfo.csize = 0;
        }
    }

    // Quotes up to 32 characters from the position. The min keeps substr from throwing when the
    // position is past the end.
    void Fail() const { Log::Fatal("Parse assetList failed. " + t.substr(std::min(p, t.size()), 32)); }

    const std::string& t;
    size_t p = 0;
};

/// Logs why the list is refused, puts the reader back at `aAt` and fails it.
bool Refuse(Reader& r, size_t aAt, const std::string& aWhy) {
    Log::Fatal(aWhy);
    // The line has already been consumed, so the position goes back for Fail to quote the refused
    // line itself.
    r.p = aAt;
    r.Fail();
    return false;
}

// Works in two passes: the first reads every entry and keeps its dependencies as numbers, the
// second turns the numbers into names. An entry may refer to one further down, so names cannot be
// looked up while reading.
bool ReadBundles(Reader& r, BundleFileMap& aMap) {
    struct Pending {
        std::string name;
        std::vector<int> deps;
    };
    // Keeps the entries in the order of the text, which the numbers count by; aMap is sorted by
    // name and would give other positions.
    std::vector<Pending> order;
    while (r.Peek() == '+') {
        size_t lineStart = r.p;
        bool lf = false;
        std::string line = r.Line(lf);
        size_t space = line.find(' ');
        if (space == std::string::npos) {
            return Refuse(r, lineStart, "expect space");
        }
        std::string name = line.substr(1, space - 1);
        if (!AssetListParser::IsPlainName(name) || aMap.count(name)) {
            return Refuse(r, lineStart, "invalid bundle name:" + name);
        }
        BundleFileInfo info;
        size_t pos = space + 1;
        Reader::Numbers(line, pos, info);
        info.hash = AssetListParser::ParseHashInFileName(name);
        Pending pending{name, {}};
        // -1 means no digit seen since the last comma, so empty items as in "0,,2" add nothing.
        int index = -1;
        for (; pos < line.size(); ++pos) {
            char c = line[pos];
            if (c == ' ' || c == '\r') continue;
            if (c >= '0' && c <= '9') {
                // Held at 1000000000, which names no entry, before it can overflow.
                if (index < 0) index = 0;
                index = index > 100000000 ? 1000000000 : std::min(index * 10 + (c - '0'), 1000000000);
                continue;
            }
            if (c != ',') Log::Fatal("unexpect char:" + std::string(1, c) + " at " + std::to_string(lineStart + pos));
            if (index >= 0) pending.deps.push_back(index);
            index = -1;
        }
        // The last number has no comma after it and is stored here: "+a.ab12.bin 120_80 0,2" ends
        // with the dependencies 0 and 2.
        if (index >= 0) pending.deps.push_back(index);

        // Path lines up to the next entry or section.
        bool first = true;
        bool hasRoot = false;
        std::string root;
        std::vector<std::string> subs;
        // Since "+" and ";" end the entry, no path line may begin with either.
        while (!r.AtEnd() && r.Peek() != '+' && r.Peek() != ';') {
            bool hadLf = false;
            std::string pathLine = Trim(r.Line(hadLf));
            if (first) {
                if (!hadLf) {
                    Log::Fatal("expect LF");
                    r.Fail();
                    return false;
                }
                root = pathLine;
                hasRoot = true;
                first = false;
            } else if (!pathLine.empty()) {
                subs.push_back(pathLine);
            }
        }
        if (hasRoot) {
            // A single path line is a whole asset path, not a folder: "ui/a.png" alone becomes a
            // sub path without root. "ui" followed by "a.png" and "b.png" makes "ui" the root, and
            // a blank first line followed by paths leaves the root empty.
            if (!root.empty() && subs.empty()) {
                info.AssetSubPathArr.push_back(root);
            } else {
                info.AssetPathRoot = root;
                info.AssetSubPathArr = std::move(subs);
            }
        }
        aMap.emplace(name, std::move(info));
        order.push_back(std::move(pending));
    }
    for (auto& pending : order) {
        auto& info = aMap[pending.name];
        for (int index : pending.deps) {
            // Numbers start at 0, so with three entries 2 is the last valid one. The value
            // 1000000000 used for oversized numbers is refused here too.
            if (index >= static_cast<int>(order.size())) {
                Log::Fatal("invalid deps for bundle:" + pending.name + " dep:" + std::to_string(index));
                return false;
            }
            const std::string& dep = order[static_cast<size_t>(index)].name;
            if (dep == pending.name) {
                Log::Warn(pending.name + " dependent self");
                continue;
            }
            info.DepBundles.push_back(dep);
        }
    }
    return true;
}

bool ReadResources(Reader& r, ResFileMap& aMap) {
    while (r.Peek() == ';') {
        size_t start = r.p;
        bool lf = false;
        std::string type = Trim(r.Line(lf).substr(1));
        if (!lf) {
            return Refuse(r, start, "expect LF");
        }
        if (!AssetListParser::IsPlainName(type) || aMap.count(type)) {
            return Refuse(r, start, "invalid resource type:" + type);
        }
        // Creates the entry even if no file follows, so a type without files is kept.
        auto& files = aMap[type];
        while (!r.AtEnd() && r.Peek() != ';' && r.Peek() != '#') {
            size_t lineStart = r.p;
            std::string line = r.Line(lf);
            size_t space = line.find(' ');
            // A blank line has no space either, so inside a resource section it fails the whole
            // list.
            if (space == std::string::npos) {
                return Refuse(r, lineStart, "expect space");
            }
            std::string name = Trim(line.substr(0, space));
            if (!AssetListParser::IsPlainName(name) || files.count(name)) {
                return Refuse(r, lineStart, "invalid file name:" + name);
            }
            ResFileInfo info;
            size_t pos = space + 1;
            Reader::Numbers(line, pos, info);
            info.hash = AssetListParser::ParseHashInFileName(name);
            files.emplace(name, info);
        }
    }
    return true;
}

bool ReadExtras(Reader& r, ExtraInfoMap& aMap) {
    while (r.Peek() == '#') {
        size_t start = r.p;
        bool lf = false;
        std::string name = Trim(r.Line(lf).substr(1));
        if (!lf) {
            return Refuse(r, start, "expect LF");
        }
        // A name that appears twice is not refused; its lines are added to those already read.
        auto& lines = aMap[name];
        while (!r.AtEnd() && r.Peek() != '#') {
            std::string line = Trim(r.Line(lf));
            if (!lf) {
                Log::Fatal("expect LF");
                r.Fail();
                return false;
            }
            // Blank lines are kept as empty strings, unlike blank lines among a bundle's paths.
            lines.push_back(line);
        }
    }
    return true;
}

std::string SizeText(const ResFileInfo& aInfo) {
    std::string text = std::to_string(aInfo.size);
    // The compressed size is written only when positive, in the "120_80" form that Numbers reads.
    if (aInfo.csize > 0) text += "_" + std::to_string(aInfo.csize);
    return text;
}

}  // namespace

bool AssetListParser::IsPlainName(const std::string& aName) {
    // NUL is refused as well because a std::string can carry one, while a C path would end there
    // and name another file.
    return !aName.empty() && aName != "." && aName != ".." && aName.find_first_of("/\\") == std::string::npos &&
           aName.find('\0') == std::string::npos;
}

bool AssetListParser::ParseAssetList(const std::string& aContent, BundleFileMap& aBundleMap, ResFileMap& aResMap,
                                     ExtraInfoMap& aExtraMap) {
    // After a failure the maps may hold the entries read so far, so pass maps that can be thrown
    // away, as AssetList::Load does.
    aBundleMap.clear();
    aResMap.clear();
    aExtraMap.clear();
    // Everything before the first ";" is skipped, the version line included; AssetList::Init is
    // what checks that one.
    size_t semicolon = aContent.find(';');
    if (semicolon == std::string::npos) {
        Log::Fatal("expect ;");
        return false;
    }
    Reader r(aContent);
    r.p = semicolon;
    bool lf = false;
    r.Line(lf);
    if (!lf) {
        Log::Fatal("expect Bundle");
        return false;
    }
    return ReadBundles(r, aBundleMap) && ReadResources(r, aResMap) && ReadExtras(r, aExtraMap);
}

std::string AssetListParser::Serialize(const std::string& aVersion, const BundleFileMap& aBundleMap,
                                       const ResFileMap& aResMap, ExtraInfoMap& aExtraMap) {
    std::string out = aVersion + "\n";
    out += ";Bundle\n";
    std::map<std::string, size_t> indexOf;
    // Numbers the bundles in map order, the order the next loop writes them in, so ReadBundles
    // counts the same positions. For bundles a, b and c that is 0, 1 and 2.
    for (auto& [name, info] : aBundleMap) indexOf.emplace(name, indexOf.size());
    for (auto& [name, info] : aBundleMap) {
        out += "+" + name + " " + SizeText(info);
        if (!info.DepBundles.empty()) {
            std::vector<size_t> deps;
            // A dependency on a bundle that is not in the map has no number and is left out.
            for (auto& dep : info.DepBundles)
                if (auto it = indexOf.find(dep); it != indexOf.end()) deps.push_back(it->second);
            std::sort(deps.begin(), deps.end());
            out += " ";
            for (size_t i = 0; i < deps.size(); ++i) out += (i ? "," : "") + std::to_string(deps[i]);
        }
        out += "\n";
        if (info.AssetPathRoot.empty()) {
            // The blank line stands for an empty root. Without it ReadBundles would take the first
            // of several paths as the root; a single path needs none.
            if (info.AssetSubPathArr.size() > 1) out += "\n";
        } else {
            out += info.AssetPathRoot + "\n";
        }
        for (auto& sub : info.AssetSubPathArr) out += sub + "\n";
    }
    for (auto& [type, files] : aResMap) {
        out += ";" + type + "\n";
        for (auto& [name, info] : files) out += name + " " + SizeText(info) + "\n";
    }
    for (auto& [name, lines] : aExtraMap) {
        out += "#" + name + "\n";
        // Sorts the caller's own vectors, so the text does not depend on the order in which lines
        // were added.
        std::sort(lines.begin(), lines.end());
        for (auto& line : lines) out += line + "\n";
    }
    return out;
}

std::string AssetListParser::ParseHashInFileName(const std::string& aFileName) {
    size_t last = aFileName.rfind('.');
    // A dot at position 0 has to stop here: last - 1 would wrap round and the next search would
    // find the same dot again.
    if (last == std::string::npos || last == 0) return {};
    size_t before = aFileName.rfind('.', last - 1);
    if (before == std::string::npos) return {};
    // "ui.ab12.png" gives "ab12".
    return aFileName.substr(before + 1, last - before - 1);
}

std::string AssetListParser::RemoveHashInFileName(const std::string& aFileName) {
    size_t last = aFileName.rfind('.');
    if (last == std::string::npos || last == 0) return {};
    size_t before = aFileName.rfind('.', last - 1);
    if (before == std::string::npos) return {};
    // "ui.ab12.png" becomes "ui" plus ".png".
    return aFileName.substr(0, before) + aFileName.substr(last);
}

}  // namespace Quorvalin::AssetManager::ResourceProvider
