#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Quorvalin::Bench {

/// One speed goal: the host's way against a bare reference, measured in the same run.
struct Goal {
    std::string name;
    double limit;                       ///< the largest acceptable ratio host / reference
    std::function<double()> host;       ///< nanoseconds per operation
    std::function<double()> reference;  ///< nanoseconds per operation
};

/// A folder of this run's own under the temporary folder, for the goals' files; the run removes it
/// with everything in it when it ends.
const std::filesystem::path& Scratch();

struct Medians {
    double host;
    double reference;
};
/// The medians of `aRuns` measurements of each side of `aGoal`, taken in turns after one warm-up each.
Medians MeasureTakingTurns(const Goal& aGoal, int aRuns = 7);

std::vector<Goal> ScriptGoals();
std::vector<Goal> EngineGoals();
/// Opens a headless drawing surface; none when no context can be made.
std::vector<Goal> RenderGoals();
std::vector<Goal> ConfigGoals();
std::vector<Goal> AssetGoals();
std::vector<Goal> LaunchGoals();

/// The launch goal's reference: starts the bare libraries and ends; 0 when all of them ran.
int BareLaunch();
std::vector<Goal> NetGoals();
std::vector<Goal> CanvasGoals();
std::vector<Goal> ConsoleGoals();
std::vector<Goal> HeapDumpGoals();
std::vector<Goal> EffectsGoals();
/// Opens a headless drawing surface; none when no context can be made.
std::vector<Goal> MapGoals();
/// Draws on a headless surface; the drawing goals measure 0 when none can be opened.
std::vector<Goal> UiGoals();

}  // namespace Quorvalin::Bench
