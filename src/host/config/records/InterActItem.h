#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvalin::Game::Config {

/// One interactive map item: item and resource types, the way of interaction and its results, drops,
/// icons and offsets, effects with their sizes and times, lock and unlock settings, preconditions.
/// A text-payload record: its fields, in this order, are the columns of its table and of its CSV
/// file; a new one holds 0, empty texts and empty arrays.
struct InterActItem {
    int64_t Id = 0;
    int64_t InterActItemType = 0;
    int64_t ResType = 0;
    std::string DynamicItemRes;
    int64_t InterActWay = 0;
    int64_t InterActRandom = 0;
    int64_t DropData = 0;
    int64_t InterActDropUI = 0;
    int64_t InterActResultEffect = 0;
    int64_t DisposalAfterInteract = 0;
    std::string IdentifyIcon;
    std::vector<int64_t> IconOffset;
    int64_t IconScale = 0;
    std::vector<int64_t> LoadingOffset;
    int64_t LoadingScale = 0;
    int64_t StrongHold = 0;
    int64_t SpeechBubbles = 0;
    int64_t IsDisplayRange = 0;
    int64_t DisplayRange = 0;
    int64_t IsTreasureMap = 0;
    int64_t InteractResultType = 0;
    std::string InterAction;
    std::string InterEndAction;
    std::string InterActionEffect;
    std::string TopEffect;
    std::string BottomEffect;
    int64_t GroundIconAlter = 0;
    int64_t IsFragment = 0;
    std::vector<float> InterActItemEffectMove;
    int64_t IdentifyScope = 0;
    int64_t IsBigIcon = 0;
    std::string OpenEffect;
    int64_t PreStrongholdID = 0;
    int64_t Name = 0;
    int64_t NameColor = 0;
    std::string LockPrefabRes;
    std::string UnlockEffect;
    std::vector<std::vector<int64_t>> LockSizeAndDistance;
    int64_t UnlockDelayTime = 0;
    int64_t TreasureMapDelayTime = 0;
    std::vector<int64_t> ActivePreInteractID;
    std::vector<int64_t> ActivePreStrongholdID;
    std::string ActiveEffect;
    std::vector<float> ActiveOffset;
    int64_t ActiveEffectSize = 0;
    int64_t ActiveOffsetTime = 0;
    std::vector<int64_t> PreInteractiveObjectID;
    int64_t PreInteractTips = 0;
    std::string ContinueEffect;
    int64_t ContinueEffectSize = 0;
    std::vector<float> ContinueEffectDistance;
    int64_t version = 0;
};

}  // namespace Quorvalin::Game::Config
