// The heap dump against a bare walk of the same objects that formats the same report lines, and
// the dump's cost per object at two sizes of the heap.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Bench.h"
#include "heap/HeapChain.h"
#include "host/devtools/heapdump/HeapDump.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Bench {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Folder() {
    static const auto folder = [] {
        auto path = Scratch() / "heap";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void MakeChain(int aLength) {
    HeapChain::sHead = std::make_shared<HeapLink>();
    HeapLink* last = HeapChain::sHead.get();
    for (int i = 1; i < aLength; ++i) {
        last->next = std::make_shared<HeapLink>();
        last = last->next.get();
    }
}

void FreeChain() {
    // Link by link: freeing from the head would recurse as deep as the chain is long.
    for (auto at = std::move(HeapChain::sHead); at;) at = std::exchange(at->next, nullptr);
}

double Seconds(Clock::time_point aStart) { return std::chrono::duration<double>(Clock::now() - aStart).count(); }

/// Nanoseconds per link of a whole dump of a chain of `aLength` links.
double Dump(int aLength) {
    MakeChain(aLength);
    Engine::EngineLog::ConsoleOutput(false);  // the dump's progress lines
    const auto start = Clock::now();
    Tools::HeapDump::Create(Folder().string(), true);
    const double seconds = Seconds(start);
    Engine::EngineLog::ConsoleOutput(true);
    std::filesystem::remove(Tools::HeapDump::LastReportPath());
    FreeChain();
    return seconds * 1e9 / aLength;
}

/// Nanoseconds per link of following the chain and writing each link's report line as the dump
/// names it (the parent's name and the field while it is short, the parent's number after that),
/// and again in the list of new objects, as every dump after the first lists a chain made since.
double BareWalk(int aLength) {
    MakeChain(aLength);
    const auto start = Clock::now();
    {
        std::ofstream out(Folder() / "bare", std::ios::binary | std::ios::trunc);
        std::vector<std::string> lines;
        std::string parent = "[bench/heap][Quorvalin.Bench.HeapChain].sHead";
        int index = 1;
        constexpr int64_t kLink = 40;
        for (const HeapLink* at = HeapChain::sHead.get(); at; at = at->next.get(), ++index) {
            const std::string name = parent + "[HeapLink]";
            lines.push_back('[' + std::to_string(index) + ']' + name + " [] " +
                            std::to_string(kLink * (aLength - index + 1)) + '\n');
            out << lines.back();
            parent = name.size() <= 256 ? name + ".next" : "[" + std::to_string(index) + "].next";
        }
        for (const std::string& line : lines) out << line;
    }
    const double seconds = Seconds(start);
    std::filesystem::remove(Folder() / "bare");
    FreeChain();
    return seconds * 1e9 / aLength;
}

}  // namespace

std::vector<Goal> HeapDumpGoals() {
    return {
        {"heap dump of 10,000 objects vs a bare walk", 3.0, [] { return Dump(10000); }, [] { return BareWalk(10000); }},
        {"heap dump per object: 40,000 vs 10,000 objects", 1.3, [] { return Dump(40000); }, [] { return Dump(10000); }},
    };
}

}  // namespace Quorvalin::Bench
