#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvalin::Game::Config {

/// One hero: model and resource paths, skill lists, attribute, position and troop settings, quality,
/// camp and other classes, voices and scene settings.
/// A text-payload record: its fields, in this order, are the columns of its table and of its CSV
/// file; a new one holds 0, empty texts and empty arrays.
struct Heros {
    int64_t id = 0;
    int64_t ModelId = 0;
    int64_t IsBreak = 0;
    int64_t BreakHeroId = 0;
    int64_t BreakSLGSkill = 0;
    int64_t BreakCost = 0;
    int64_t IsHot = 0;
    int64_t IsFashion = 0;
    int64_t FashionModelId = 0;
    int64_t name = 0;
    int64_t HeroPositionId = 0;
    int64_t HeroDescribeId = 0;
    std::string AnimateResourcePath;
    std::string AnimateResourceHighPath;
    std::string HeadshotResourcePath;
    std::string SpineResourcePath;
    std::string BagImageResourcePath;
    std::string HandbookImageResourcePath;
    std::string FrameAnimSpriteResourcePath;
    std::string RageSkilHeadNormalshotResourcePath;
    std::string RageSkilHeadshotResourcePath;
    std::vector<int64_t> SkillID;
    std::vector<int64_t> RPGSkillUnlock;
    std::vector<std::vector<int64_t>> AddtionalSkill;
    std::vector<std::vector<int64_t>> ChainSkillList;
    std::vector<int64_t> EvolveChangeSkill;
    int64_t AttributeID = 0;
    int64_t PosWeight = 0;
    int64_t PosType = 0;
    int64_t BodySize = 0;
    int64_t IgnoreCollision = 0;
    int64_t ImmuneOverlap = 0;
    int64_t IsLead = 0;
    int64_t IsFemaleLead = 0;
    int64_t IsHero = 0;
    int64_t quality = 0;
    int64_t Gender = 0;
    int64_t Nation = 0;
    int64_t ProfessionIcon = 0;
    std::vector<int64_t> Profession;
    int64_t TargetPriority = 0;
    int64_t chip = 0;
    int64_t compose = 0;
    int64_t transform = 0;
    std::vector<int64_t> firstReward;
    int64_t job0 = 0;
    int64_t job1 = 0;
    int64_t damageType = 0;
    int64_t camp = 0;
    int64_t sex = 0;
    std::vector<int64_t> SLGSkill;
    std::vector<int64_t> SLGSkillUnlock;
    int64_t HeroBattleZoom = 0;
    std::string TeamHeroPaintingVoice;
    std::string ManOfTheMatchVoice;
    int64_t DeadBodyDisappearRule = 0;
    std::vector<std::string> ViewBossTimeline;
    int64_t HeroSlotBattleEffectZoom = 0;
    std::string Live2DResourcePath;
    int64_t WalkRunSpeed = 0;
    int64_t ExclusiveEquipmentId = 0;
    int64_t IsHideWhenBorn = 0;
    int64_t DefaultSceneID = 0;
    int64_t IsAllowChangeScene = 0;
    std::string version;
};

}  // namespace Quorvalin::Game::Config
