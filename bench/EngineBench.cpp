#include "Bench.h"

namespace Quorvalin::Bench {

std::vector<Goal> EngineGoals() { return {}; }

}  // namespace Quorvalin::Bench
