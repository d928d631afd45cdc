// The word filter: a trie of block words over code points. Stop characters are skipped inside a match,
// ASCII letters match without regard to case. A new trie replaces the old one whole.

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/native/Internal.h"
#include "platform/native/NativeApi.h"

namespace Quorvalin::NativeLib {
namespace {

// Builds and queries the set of block words. TrieFilterInit reads the word file into a fresh Trie,
// loading the stop characters before the first word because Add drops them from each word, and
// then publishes the trie in gTrie under gLock. The queries take a shared_ptr through Current,
// decode the text to code points and try Match at successive positions, so a running query keeps
// its own trie alive while another is swapped in. The UTF-8 helpers serve both the loading and the
// queries.
struct Trie {
    struct Node {
        std::unordered_map<char32_t, uint32_t> next;
        bool end = false;
    };
    std::vector<Node> nodes{Node{}};
    std::unordered_set<char32_t> stops;
    int32_t words = 0;

    // Stops, words and text must all pass through here before they are compared, or an upper case
    // letter on one side would never match.
    static char32_t Fold(char32_t aChar) { return aChar >= 'A' && aChar <= 'Z' ? aChar + 32 : aChar; }

    void Add(const std::u32string& aWord) {
        uint32_t at = 0;
        size_t kept = 0;
        for (char32_t c : aWord) {
            c = Fold(c);
            if (stops.count(c)) continue;
            auto it = nodes[at].next.find(c);
            if (it == nodes[at].next.end()) {
                nodes.push_back(Node{});
                // push_back may move the nodes, so nodes[at] is looked up again here and no
                // reference to a node is held across the growth.
                it = nodes[at].next.emplace(c, uint32_t(nodes.size() - 1)).first;
            }
            at = it->second;
            ++kept;
        }
        // A line made only of stop characters is still at the root, which must not become an end
        // node. A repeated word is not counted twice.
        if (kept == 0 || nodes[at].end) return;
        nodes[at].end = true;
        ++words;
    }

    /// Length of the longest block word that starts at aStart (stop characters inside it counted), or 0.
    size_t Match(const std::u32string& aText, size_t aStart) const {
        if (stops.count(Fold(aText[aStart]))) return 0;
        uint32_t at = 0;
        size_t longest = 0;
        for (size_t i = aStart; i < aText.size(); ++i) {
            const char32_t c = Fold(aText[i]);
            if (i > aStart && stops.count(c)) continue;
            auto it = nodes[at].next.find(c);
            if (it == nodes[at].next.end()) break;
            at = it->second;
            // With the words ab and abcd and the stop character '-', the text a-bcx sets 3 at b,
            // walks on to c and breaks at x, so 3 is returned.
            if (nodes[at].end) longest = i - aStart + 1;
        }
        return longest;
    }
};

std::mutex gLock;
std::shared_ptr<const Trie> gTrie;

std::shared_ptr<const Trie> Current() {
    std::lock_guard lock(gLock);
    return gTrie;
}

}  // namespace

bool FilterReady() { return Current() != nullptr; }

bool FilterContains(const std::string& aText) {
    auto trie = Current();
    if (!trie) return false;
    const std::u32string text = DecodeUtf8(aText);
    for (size_t i = 0; i < text.size(); ++i) {
        if (trie->Match(text, i)) return true;
    }
    return false;
}

std::string FilterReplace(const std::string& aText, char32_t aMask) {
    auto trie = Current();
    if (!trie) return aText;
    std::u32string text = DecodeUtf8(aText);
    for (size_t i = 0; i < text.size();) {
        size_t n = trie->Match(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        for (size_t k = i; k < i + n; ++k) text[k] = aMask;
        // Jumping past the match keeps the mask characters just written from being matched
        // themselves.
        i += n;
    }
    return EncodeUtf8(text);
}

std::u32string DecodeUtf8(const std::string& aText) {
    std::u32string out;
    out.reserve(aText.size());
    const auto* s = reinterpret_cast<const unsigned char*>(aText.data());
    const size_t n = aText.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow: 0xe4 >> 4 is 0xe, so 2. ASCII
        // was handled above, and a stray continuation byte gives 0, which makes ok false.
        const size_t extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : 0;
        bool ok = extra > 0 && i + extra < n;
        char32_t cp = c & (0x3f >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xc0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Only one byte is consumed after an error, so decoding picks up again at the next
            // byte, and each bad byte yields its own U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& aText) {
    std::string out;
    out.reserve(aText.size());
    for (char32_t c : aText) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

}  // namespace Quorvalin::NativeLib

using namespace Quorvalin::NativeLib;

int32_t TrieFilterInit(const char* aBlockWordPath, int32_t aBlockWordInApk, int32_t aBlockWordInObb,
                       const char* aStopWordTxt) {
    if (!aBlockWordPath) return -1;
    auto bytes = ReadWholeFile(aBlockWordPath, PlaceOf(aBlockWordInApk != 0, aBlockWordInObb != 0), false);
    if (!bytes) {
        Log(kWarn, std::string("word filter: cannot read ") + aBlockWordPath);
        return -1;
    }
    auto trie = std::make_shared<Trie>();
    for (char32_t c : DecodeUtf8(aStopWordTxt ? aStopWordTxt : "")) trie->stops.insert(Trie::Fold(c));
    std::string text(bytes->begin(), bytes->end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) trie->Add(DecodeUtf8(line));
        start = end + 1;
    }
    // Read before the move below leaves trie empty.
    const int32_t words = trie->words;
    std::lock_guard lock(gLock);
    gTrie = std::move(trie);
    return words;
}
