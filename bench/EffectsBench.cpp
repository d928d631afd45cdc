// Fog-of-war costs: clearing one cell on a small and a large grid, and a whole rebuild against one
// bare pass over the bitmap and the fog distances.
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "Bench.h"
#include "host/effects/fog/PlaneFogDynamicMeshFadeOut.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Bench {
namespace {

using Clock = std::chrono::steady_clock;

double NanosecondsSince(Clock::time_point aStart) {
    return std::chrono::duration<double, std::nano>(Clock::now() - aStart).count();
}

/// A grid of `aNum` x `aNum` cells of size 1 with an edge of 4. Scattered, it has explored areas as a
/// game has them: discs of radius 12 cells around random points, about one cell in 25 in all.
std::shared_ptr<MatLib::PlaneFogSetting> Grid(int aNum, bool aScatter) {
    const float margin = 6;
    auto s = std::make_shared<MatLib::PlaneFogSetting>(
        Engine::Rect(-margin, -margin, static_cast<float>(aNum) + 2 * margin, static_cast<float>(aNum) + 2 * margin),
        margin, margin, aNum, aNum, 1, 1, 4, 0, 1);
    if (aScatter) {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> cell(0, aNum - 1);
        const int radius = 12;
        for (int disc = 0; disc < aNum * aNum / 11000; ++disc) {
            const int cx = cell(random), cz = cell(random);
            for (int z = std::max(0, cz - radius); z < std::min(aNum, cz + radius); ++z)
                for (int x = std::max(0, cx - radius); x < std::min(aNum, cx + radius); ++x)
                    if ((x - cx) * (x - cx) + (z - cz) * (z - cz) < radius * radius) s->SetFog(x, z, false);
        }
    }
    return s;
}

/// Nanoseconds per SetFog(x, z, false) along a march: one cell on from the last, row after row; the
/// bit is set again between, so every call clears a fogged cell.
double ClearOne(int aNum) {
    static std::shared_ptr<MatLib::PlaneFogSetting> grids[2];
    auto& s = grids[aNum > 64];
    if (!s) s = Grid(aNum, false);
    constexpr int kCalls = 20000;
    auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        const int x = i % aNum, z = (i / aNum * 5) % aNum;
        s->SetFog(x, z, false);
        auto& bits = s->BitMap();
        const size_t b = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(aNum);
        bits[b / 8] = static_cast<uint8_t>(bits[b / 8] | (1u << (b % 8)));
    }
    return NanosecondsSince(start) / kCalls;
}

struct Fog {
    std::shared_ptr<Engine::SceneObject> object;
    std::shared_ptr<MatLib::PlaneFogDynamicMeshFadeOut> fog;
};

Fog& Rebuilt(int aNum) {
    static Fog fogs[2];
    Fog& f = fogs[aNum > 256];
    if (!f.object) {
        f.object = std::make_shared<Engine::SceneObject>("fog");
        f.fog = std::make_shared<MatLib::PlaneFogDynamicMeshFadeOut>();
        f.object->AddComponentInstance(f.fog);
        f.fog->Init(Grid(aNum, true));
    }
    return f;
}

/// Nanoseconds per extended cell of GenMesh.
double Rebuild(int aNum) {
    auto& f = Rebuilt(aNum);
    auto& s = *f.fog->Setting();
    const double cells = double(s.VertNumWithEdgeX - 1) * (s.VertNumWithEdgeZ - 1);
    auto start = Clock::now();
    f.fog->GenMesh();
    return NanosecondsSince(start) / cells;
}

/// Nanoseconds per extended cell of one pass that reads each cell's bit and its four corner distances.
double BarePass(int aNum) {
    auto& s = *Rebuilt(aNum).fog->Setting();
    const auto& bits = s.BitMap();
    const auto& d = s.DistanceMapWithEdge();
    const int w = s.VertNumWithEdgeX, h = s.VertNumWithEdgeZ, e = s.EdgeGridNumX;
    const double cells = double(w - 1) * (h - 1);
    auto start = Clock::now();
    int kinds[3] = {0, 0, 0};
    for (int z = 0; z + 1 < h; ++z) {
        for (int x = 0; x + 1 < w; ++x) {
            const int gx = x - e, gz = z - e;
            bool fogged = true;
            if (gx >= 0 && gx < aNum && gz >= 0 && gz < aNum) {
                const size_t b = static_cast<size_t>(gx) + static_cast<size_t>(gz) * static_cast<size_t>(aNum);
                fogged = (bits[b / 8] >> (b % 8)) & 1u;
            }
            const size_t i = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(w);
            const bool soft =
                d[i] < 1 || d[i + 1] < 1 || d[i + static_cast<size_t>(w)] < 1 || d[i + static_cast<size_t>(w) + 1] < 1;
            ++kinds[fogged ? (soft ? 1 : 2) : 0];
        }
    }
    const double ns = NanosecondsSince(start) / cells;
    if (kinds[0] + kinds[1] + kinds[2] == 0) return 0;
    return ns;
}

}  // namespace

std::vector<Goal> EffectsGoals() {
    return {
        {"fog: clear one cell, 1024 x 1024 vs 64 x 64 grid", 1.5, [] { return ClearOne(1024); },
         [] { return ClearOne(64); }},
        {"fog: rebuild vs one bare pass over bits and distances", 3.0, [] { return Rebuild(1024); },
         [] { return BarePass(1024); }},
        {"fog: rebuild per cell, 1024 x 1024 vs 256 x 256 grid", 1.5, [] { return Rebuild(1024); },
         [] { return Rebuild(256); }},
    };
}

}  // namespace Quorvalin::Bench
