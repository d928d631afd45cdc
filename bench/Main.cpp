// quorvalin-bench: the speed goals as ratios against references measured in the same run.
#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Bench.h"
#include "TempFolder.h"
#include "base/Dispatch.h"
#include "host/net/NetworkMgr.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/script/ScriptEnvironment.h"
#include "probe/Probe.h"

namespace Quorvalin::Bench {

// The run's files, in one folder that goes when the program ends.
const std::filesystem::path& Scratch() {
    static const Engine::Testing::TempFolder folder("qv-bench-");
    return folder.Path();
}

Medians MeasureTakingTurns(const Goal& aGoal, int aRuns) {
    std::vector<double> host, reference;
    aGoal.host();  // warm up
    aGoal.reference();
    // The two sides take turns, so that a busy spell of the machine falls on both rather than on one.
    for (int i = 0; i < aRuns; ++i) {
        host.push_back(aGoal.host());
        reference.push_back(aGoal.reference());
    }
    auto median = [](std::vector<double>& aSamples) {
        std::sort(aSamples.begin(), aSamples.end());
        return aSamples[aSamples.size() / 2];
    };
    return {median(host), median(reference)};
}

}  // namespace Quorvalin::Bench

int main(int argc, char** argv) {
    using namespace Quorvalin::Bench;
    if (argc == 2 && std::string(argv[1]) == "--bare-launch") return BareLaunch();  // the launch goal's reference
    // `--only <words>` keeps the goals whose name contains them: one goal under a profiler. Anything
    // else is refused before the first goal, so that a mistyped flag does not start the whole run.
    const bool only = argc == 3 && std::string(argv[1]) == "--only";
    if (argc > 1 && !only) {
        std::fprintf(stderr, "usage: quorvalin-bench [--only WORDS]\n");
        return 2;
    }
    Engine::MainThread::Adopt();
    std::vector<Goal> goals = ScriptGoals();
    for (auto& g : EngineGoals()) goals.push_back(std::move(g));
    for (auto& g : RenderGoals()) goals.push_back(std::move(g));
    for (auto& g : AssetGoals()) goals.push_back(std::move(g));
    for (auto& g : LaunchGoals()) goals.push_back(std::move(g));
    for (auto& g : CanvasGoals()) goals.push_back(std::move(g));
    for (auto& g : ConsoleGoals()) goals.push_back(std::move(g));
    for (auto& g : HeapDumpGoals()) goals.push_back(std::move(g));
    for (auto& g : ConfigGoals()) goals.push_back(std::move(g));
    for (auto& g : NetGoals()) goals.push_back(std::move(g));
    for (auto& g : EffectsGoals()) goals.push_back(std::move(g));
    for (auto& g : MapGoals()) goals.push_back(std::move(g));
    for (auto& g : UiGoals()) goals.push_back(std::move(g));
    if (only) {
        const std::string words = argv[2];
        std::erase_if(goals, [&](const Goal& g) { return g.name.find(words) == std::string::npos; });
    }
    int missed = 0;
    std::printf("%-52s %12s %12s %8s %6s\n", "goal", "host ns/op", "ref ns/op", "ratio", "limit");
    for (const Goal& g : goals) {
        const auto [host, reference] = MeasureTakingTurns(g);
        double ratio = reference > 0 ? host / reference : 0;
        bool ok = ratio <= g.limit;
        missed += ok ? 0 : 1;
        std::printf("%-52s %12.2f %12.2f %7.2fx %5.1fx %s\n", g.name.c_str(), host, reference, ratio, g.limit,
                    ok ? "ok" : "MISSED");
    }
    std::printf("%zu goals, %d missed\n", goals.size(), missed);
    Engine::GraphicsDevice::Close();
    Quorvalin::Framework::Net::NetworkMgr::Instance().Shutdown();
    Quorvalin::Bench::Probe::receiver = nullptr;
    Engine::ScriptEnvironment::Shutdown();
    Engine::ThreadPool::Shared().Shutdown();
    return 0;
}
