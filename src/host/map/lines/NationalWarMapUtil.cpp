/*
 * Converts between tiles and world points, and packs an ornament id and a grid index into one int
 * that the two getters take apart.
 */
#include "host/map/lines/NationalWarMapUtil.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/map/lines/NationalWarMapDefine.h"

namespace Quorvalin::Game::NationalWar {

Engine::Vector3 NationalWarMapUtil::GridToWorld(int aPosX, int aPosY) {
    return {static_cast<float>(aPosX + aPosY) * NationalWarMapDefine::GRID_HALF_WIDTH,
            static_cast<float>(aPosY - aPosX) * NationalWarMapDefine::GRID_HALF_HEIGHT, 0};
}

Engine::Vector3 NationalWarMapUtil::GridToWorld(const Engine::Vector2& aPos) {
    return GridToWorld(static_cast<int>(aPos.x), static_cast<int>(aPos.y));
}

Engine::Vector2 NationalWarMapUtil::WorldToGrid(float aX, float aY) {
    const float a = aX / NationalWarMapDefine::GRID_HALF_WIDTH;
    const float b = aY / NationalWarMapDefine::GRID_HALF_HEIGHT;
    // Tiles are centred on their GridToWorld point, so adding 0.5 before the floor picks the
    // nearest centre. For (7.5, 0.75), a is 5 and b is 1, which gives tile (2, 3).
    return {std::floor((a - b) * 0.5f + 0.5f), std::floor((a + b) * 0.5f + 0.5f)};
}

Engine::Vector2 NationalWarMapUtil::WorldToGrid(const Engine::Vector3& aPos) { return WorldToGrid(aPos.x, aPos.y); }

int NationalWarMapUtil::GetOrnamentInstanceId(int aOrnamentId, int aGridIdx) {
    // Unsigned arithmetic keeps the shift free of signed overflow. Ornament 3 at index 5 gives
    // 196613.
    return static_cast<int>(static_cast<uint32_t>(aGridIdx) + (static_cast<uint32_t>(aOrnamentId) << 16));
}

int NationalWarMapUtil::GetOrnamentGridIdx(int aInstanceId) { return aInstanceId & 0xFFFF; }

int NationalWarMapUtil::GetOrnamentIdByInstanceId(int aInstanceId) { return aInstanceId >> 16; }

}  // namespace Quorvalin::Game::NationalWar
