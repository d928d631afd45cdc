#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvalin::Game::Config {

/// The effect resources shown on a hero (HeroID) in special states: fade-out, invincible, frozen,
/// invisible, stone, water and the others.
/// A text-payload record: its fields, in this order, are the columns of its table and of its CSV
/// file; a new one holds 0, empty texts and empty arrays.
struct HeroEffect {
    int64_t Id = 0;
    int64_t IsNeed = 0;
    int64_t HeroID = 0;
    std::string FadeOut;
    std::string Invincible;
    std::string Frozen;
    std::string Invisible;
    std::string DemonReform;
    std::string PhysicalInvincible;
    std::string Bloodthirsty;
    std::string Dark;
    std::string Shadow;
    std::string Stone;
    std::string Water;
    std::string Disappear;
    std::string Ink;
    std::string Soul;
    std::string Crazy;
    std::string version;
};

}  // namespace Quorvalin::Game::Config
