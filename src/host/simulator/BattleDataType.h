/*
 * Groups plain data types in one class that has no data of its own and serves as their scope. The
 * T records form a tree under TBattleArgs, and each child record hangs on a shared_ptr, so a
 * copied record shares its children with the source. The classes after it are separate rows with
 * private fields, each read and replaced through two methods of the same name, and no record
 * points to them. Nothing here checks, converts or links values; filling the data and testing for
 * null is up to the code that uses it.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"

namespace Quorvalin::Tools {

/// Plain records of the battle simulator's tooling: the start arguments of one battle and the
/// configuration rows it mirrors. The host only carries them; scripts do not see them. After
/// construction every member is 0, false, empty or null unless its declaration says otherwise.
class QV_NO_SCRIPT BattleDataType {
public:
    /// The kind of battle.
    enum EBattleType : int32_t {
        // The enumerators are unscoped, so they are named directly in BattleDataType, as in
        // BattleDataType::EBattleTypeNone, and turn into an int without a cast. The way back needs
        // one: EBattleType(3) is EBattleTypeSLGPVE.
        EBattleTypeNone = 0,
        EBattleTypeRPGPVE = 1,
        EBattleTypeRPGPVP = 2,
        EBattleTypeSLGPVE = 3,
        // Because the underlying type is fixed, casting an int32_t is well defined even where no
        // enumerator matches. EBattleType(9) simply holds 9, so a switch over values from outside
        // needs a default branch.
        EBattleTypeSLGPVP = 4,
    };

    /// The game feature that starts the battle.
    enum EBattleStarter : int32_t {
        // Both enums put their enumerators into the scope of BattleDataType, so the two zeros need
        // different names, and a new name must be unused in both.
        EBattleNone = 0,
        // Equal numbers mean different things in the two enums: 1 is EBattleMajorInstanceNormal
        // here and EBattleTypeRPGPVE in EBattleType. A bare integer has to travel with the
        // knowledge of which enum it came from.
        EBattleMajorInstanceNormal = 1,
        EBattleMajorInstanceElite = 2,
        EBattleMajorInstanceDaily = 3,
        EBattleMajorExpedition = 4,
        EBattleMajorTower = 5,
        EBattleMajorArena = 6,
        EBattleMajorAdventure = 7,
        EBattleMajorHuntSoul = 8,
        // The prefix is not uniform. This name and the EBattleCross names further down lack Major,
        // so a search for EBattleMajor misses them.
        EBattleSLGCountryWar = 9,
        EBattleMajorGuildBoss = 10,
        EBattleMajorCompare = 11,
        EBattleMajorRPGMine = 12,
        EBattleMajorGuildWar = 13,
        EBattleMajorWorldBoss = 14,
        EBattleMajor3v3 = 15,
        EBattleMajorAdvancedArena = 16,
        EBattleMajorGuildInvadeMonster = 17,
        EBattleMajorAR = 18,
        EBattleMajorInstanceBeast = 19,
        EBattleMajorCampTower = 20,
        EBattleMajorAdventureTower = 21,
        EBattleMajorGroupingKnockoutMatch = 22,
        EBattleMajorAdventureEnemyRaid = 23,
        // Two starters carry TD in their names, this one with 24 and EBattleMajorActivityTD with
        // 31. A test for one number does not cover the other.
        EBattleMajorTD = 24,
        EBattleMajorCrossChallenge = 25,
        EBattleMajorCrossWorldBoss = 26,
        EBattleCrossGuildWarCallForBattle = 27,
        EBattleCrossGuildWarTower = 28,
        EBattleMajorActivityLimitChallenge = 29,
        // The CrossLevy starters are 30, 33 and 34. A range test from 30 to 34 would also take in
        // EBattleMajorActivityTD and EBattleMajorLevy, so compare with each value.
        EBattleCrossLevy = 30,
        EBattleMajorActivityTD = 31,
        EBattleMajorLevy = 32,
        EBattleCrossLevyTower = 33,
        // The numbers run from 0 to 34 without a gap and each is written out, so inserting a name
        // does not shift the others. A new starter takes 35; renumbering would change the meaning
        // of values already stored as integers.
        EBattleCrossLevySuperBoss = 34,
    };

    // Declaring the records first lets a member refer to one through std::shared_ptr, which
    // accepts an incomplete type, whatever order the definitions follow. A member that holds a
    // record by value would still need the full definition above it.
    struct TBattleArgs;
    struct TArmyInfo;
    struct TUnitInfo;
    struct TSkillAttribute;
    struct TAttribute;
    struct TDebugExtraInfo;
    struct TModuleAttrInfo;
    struct TSceneInfo;
    struct TExtraOption;
    struct TBattleUserInput;
    struct TBattleFieldInput;
    struct TRankInfo;
    struct TRankSingle;
    struct TTDEnemy;
    struct TTDTimeInfo;
    struct TTDSingle;
    struct TSkillCount;
    struct TTDFriend;
    struct TPointBuff;
    struct TTDRecordInfo;
    struct TFriendCD;

    /// A skill and its level. Contained in `TUnitInfo`, `TArmyInfo`.
    struct TSkillAttribute {
        // An unfilled skill cannot be told from one whose Id really is 0. Units and armies both
        // use this type, so a field added here appears in both lists.
        uint32_t Id = 0;
        uint32_t Level = 0;
    };

    /// An attribute id and value. Contained in `TUnitInfo`.
    struct TAttribute {
        // Id has 32 bits and Value 64. Putting a wide number into Id drops the upper half:
        // 4294967297 becomes 1.
        uint32_t Id = 0;
        // Unsigned, so going below zero wraps: 5 minus 7 gives 18446744073709551614. Compare
        // before subtracting.
        uint64_t Value = 0;
    };

    /// One module's attribute contribution. Contained in `TDebugExtraInfo`.
    struct TModuleAttrInfo {
        // A number in spite of its name; it can be compared, but printing it gives digits.
        uint32_t ModuleName = 0;
        uint64_t ModuleValue = 0;
    };

    /// Debug figures of a unit. Contained in `TUnitInfo`.
    struct TDebugExtraInfo {
        // There is no stored total, and a sum over ModuleValue needs 64 bits: two entries of
        // 3000000000 give 6000000000, which a uint32_t would cut to 1705032704.
        std::vector<std::shared_ptr<TModuleAttrInfo>> ModuleAttrInfo;
    };

    /// One unit (hero) of an army. Contained in `TArmyInfo`, `TTDEnemy`, `TTDFriend`.
    struct TUnitInfo {
        // Hid and Htid are separate numbers with no check that ties them. Hid also appears in
        // TRankSingle, TTDSingle and TFriendCD; among the other records Htid appears only in
        // TFriendCD.
        uint32_t Hid = 0;
        uint32_t Htid = 0;
        uint32_t Pos = 0;
        uint32_t Level = 0;
        // No maximum is kept in a field beside it, so this number alone does not tell how full the
        // unit is.
        uint64_t CurHp = 0;
        uint32_t CurRage = 0;
        // Elements are pointers and can be null: resize(3) on an empty list adds three null
        // entries, not three blank skills. The filling code creates each record itself.
        std::vector<std::shared_ptr<TSkillAttribute>> SkillArr;
        // A list, not a map: the order of insertion is kept and the same Id may occur twice. A
        // lookup is a linear search that has to decide whether the first match counts or the
        // values are added up.
        std::vector<std::shared_ptr<TAttribute>> AttrArr;
        uint32_t BaseSizeScale = 0;
        uint32_t TroopId = 0;
        uint32_t TroopNum = 0;
        uint32_t Star = 0;
        uint32_t AdvLv = 0;
        // Null until assigned, which is a different state from a record whose list is empty. Test
        // the pointer before following it.
        std::shared_ptr<TDebugExtraInfo> DebugInfo;
        uint64_t FightForce = 0;
        // A plain number, not a pointer: it keeps no other record alive, and nothing here resolves
        // it.
        uint32_t LinkTo = 0;
    };

    /// One side's army. Contained in `TBattleArgs` (`Army1Arr`, `Army2Arr`).
    struct TArmyInfo {
        // Putting the same pointer into two armies makes a change through one visible in the
        // other. A separate unit needs a new record copied from the old one, and even that copy
        // still shares the skill and attribute entries until they are copied too.
        std::vector<std::shared_ptr<TUnitInfo>> UnitArr;
        std::string PlayerName;
        // A stored figure, not a sum over UnitArr. Changing the units or their own FightForce
        // leaves it as it was, so the filling code keeps them in step.
        uint64_t FightForce = 0;
        uint32_t HeadId = 0;
        uint64_t Uid = 0;
        // Separate from the SkillArr of the units; an entry added here reaches no unit's list.
        std::vector<std::shared_ptr<TSkillAttribute>> ArmySkillArr;
        // Signed, unlike HeadId and Uid. Compared with a uint32_t, a negative number is converted
        // first, so -1 equals 4294967295.
        int32_t ArmyId = 0;
    };

    /// One recorded input event. Contained in `TBattleUserInput`.
    struct TBattleFieldInput {
        // The one signed number of the event, so it alone can go below zero.
        int32_t FrameTime = 0;
        uint32_t Eid = 0;
        uint32_t Event = 0;
        uint32_t FieldNum = 0;
        uint32_t Index = 0;
        // The event has a single raw payload slot of 32 bits. A negative or fractional value has
        // to be encoded by the writer and decoded in the same way by the reader.
        uint32_t Data1 = 0;
    };

    /// Recorded user inputs. Contained in `TBattleArgs` (`RecordInputs`).
    struct TBattleUserInput {
        // Events stay in the order in which they were added. Nothing sorts them by FrameTime, so
        // code that walks the list once relies on the recorder having appended in time order.
        std::vector<std::shared_ptr<TBattleFieldInput>> Input;
    };

    /// Switches of the battle presentation. Contained in `TBattleArgs`.
    struct TExtraOption {
        // The switches are off until set. A null ExtraOption in TBattleArgs is a third state next
        // to on and off, and the reader has to handle it.
        bool NeedAuto = false;
        bool LayerHideAuto = false;
        bool LayerHideHeadShot = false;
        bool LayerHideSkip = false;
        bool LayerHideSpeed = false;
        bool LayerHidePause = false;
        bool IsFirstAttack = false;
        bool NeedDoStatistics = false;
        // Independent of LayerHideSkip: setting one does not touch the other.
        uint32_t LayerSkipHideTime = 0;
        uint32_t UnlockLevel = 0;
        // More switches follow after the two numbers, so initialising by position has to count
        // those numbers too. Assigning by name avoids a shift when a field is inserted.
        bool LayerHideTime = false;
        bool LayerHideCoin = false;
        bool IsStoryBattle = false;
        bool LayerHideCameraOffset = false;
        bool LayerHideScreenNum = false;
        bool LayerHideChat = false;
        bool LayerHideRestart = false;
    };

    /// One unit's rank. Contained in `TRankInfo`.
    struct TRankSingle {
        // The two fields start at 1 and 2 instead of 0. A record nobody filled therefore reads as
        // Hid 1 with Rank 2, and a test for zero does not find it.
        uint32_t Hid = 1;
        uint32_t Rank = 2;
    };

    /// The rank lists of both sides. Contained in `TBattleArgs`.
    struct TRankInfo {
        // The two lists are independent and may differ in length. TUnitInfo has no rank field, so
        // a rank is found by searching here, and a search that finds nothing needs an answer of
        // its own.
        std::vector<std::shared_ptr<TRankSingle>> RankSelf;
        std::vector<std::shared_ptr<TRankSingle>> RankEnemy;
    };

    /// The battle scene's configuration reference and limits. Contained in `TBattleArgs`.
    struct TSceneInfo {
        // Name and index are only stored side by side: nothing here loads the configuration or
        // tests that the index exists in it.
        std::string ConfName;
        uint32_t ConfIndex = 0;
        uint32_t TimeLimit = 0;
        uint32_t CutSceneMethod = 0;
    };

    /// A skill and a use count. Contained in `TTDEnemy`, `TTDRecordInfo`.
    struct TSkillCount {
        // To raise a count, search for the SkillId first. Appending blindly leaves two entries for
        // one skill, for example with Count 2 and Count 1 instead of a single 3.
        uint32_t SkillId = 0;
        uint32_t Count = 0;
    };

    /// One enemy of a wave. Contained in `TTDTimeInfo`.
    struct TTDSingle {
        // An entry is just five numbers, without hit points, skills or attributes. Those are
        // fields of TUnitInfo, the type that TTDEnemy::UnitArr holds.
        uint32_t Hid = 0;
        uint32_t Pos = 0;
        // Stored per enemy and not in TTDTimeInfo, so entries of the same EnemyArr can carry
        // different Wave numbers.
        int32_t Wave = 0;
        int32_t PathIndex = 0;
        int32_t Energy = 0;
    };

    /// One timed enemy wave. Contained in `TTDEnemy`.
    struct TTDTimeInfo {
        // Two waves may have the same GameTime, and nothing sorts them; TTDEnemy::TimeInfo keeps
        // them as they were added.
        uint32_t GameTime = 0;
        // An empty list is a valid state: the wave then has a time and no enemies.
        std::vector<std::shared_ptr<TTDSingle>> EnemyArr;
    };

    /// The enemy side of a TD battle. Contained in `TBattleArgs` (`TDEnemy`).
    struct TTDEnemy {
        // The three lists are not tied by index. Element 0 of UnitArr says nothing about element 0
        // of TimeInfo or SkillCounter.
        std::vector<std::shared_ptr<TUnitInfo>> UnitArr;
        std::vector<std::shared_ptr<TTDTimeInfo>> TimeInfo;
        std::vector<std::shared_ptr<TSkillCount>> SkillCounter;
    };

    /// Buffs of one placement point. Contained in `TTDFriend`.
    struct TPointBuff {
        // The point is given by number, not by place in PointBuffArr, so the list may leave points
        // out: entries with PointIndex 2 and 5 can sit at positions 0 and 1.
        int32_t PointIndex = 0;
        // Holds the numbers by value, so a copied TPointBuff has its own list, unlike the lists of
        // record pointers.
        std::vector<int32_t> BuffArr;
    };

    /// The own side of a TD battle. Contained in `TBattleArgs` (`TDFriend`).
    struct TTDFriend {
        std::vector<std::shared_ptr<TUnitInfo>> UnitArr;
        // Signed, while TTDRecordInfo::RestEnergy is unsigned. In a direct comparison a limit of
        // -1 turns into 4294967295, and every RestEnergy would pass as within it.
        int32_t EnergyLimit = 0;
        std::vector<std::shared_ptr<TPointBuff>> PointBuffArr;
        int32_t EnergyType = 0;
        // Not compared with the size of a list here, so the record can hold more units than this
        // number.
        uint32_t MaxArmy1Num = 0;
    };

    /// One unit's cool-down. Contained in `TTDRecordInfo`.
    struct TFriendCD {
        // The start values 1, 2 and 3 look like real data. Code that creates a record fills all
        // three fields, since a forgotten one does not show up as zero.
        uint32_t Hid = 1;
        uint32_t CD = 2;
        uint32_t Htid = 3;
    };

    /// A recorded TD state. Contained in `TBattleArgs` (`TDRecordInfo`).
    struct TTDRecordInfo {
        std::vector<std::shared_ptr<TFriendCD>> FriendCD;
        // Begins at 2 while both lists begin empty. A state with nothing left has to write 0
        // explicitly.
        uint32_t RestEnergy = 2;
        // The same element type as TTDEnemy::SkillCounter. Assigning one list to the other copies
        // pointers, so a Count raised through either side changes both; a snapshot needs new
        // TSkillCount records.
        std::vector<std::shared_ptr<TSkillCount>> SkillCounter;
    };

    /// One battle's start arguments. Contained in no other record.
    struct TBattleArgs {
        // The cast of 0 yields EBattleTypeNone, so a fresh record names no kind of battle.
        EBattleType BattleType = EBattleType(0);
        // Each side is a list and may hold no army, one or several. Test for empty before taking
        // element 0, then test that pointer as well.
        std::vector<std::shared_ptr<TArmyInfo>> Army1Arr;
        std::vector<std::shared_ptr<TArmyInfo>> Army2Arr;
        // A list too, although its name is singular.
        std::vector<std::shared_ptr<TSceneInfo>> SceneConf;
        std::vector<uint32_t> BehaviorIdArr;
        uint32_t FrameDelt = 0;
        // Being part of the arguments, the seed is kept together with RecordInputs whenever the
        // record is stored. Zero is accepted like other values and is also what an unset seed
        // holds.
        uint32_t RandomSeed = 0;
        std::shared_ptr<TExtraOption> ExtraOption;
        uint32_t BattleId = 0;
        // Chosen independently of BattleType; nothing rejects a pair that does not fit together.
        EBattleStarter BattleStarter = EBattleStarter(0);
        std::shared_ptr<TBattleUserInput> RecordInputs;
        // Not derived from RecordInputs. Either can be set without the other, so the writer sets
        // both, and the reader tests the pointer even when the flag is true.
        bool HasUserInput = false;
        std::string FrontendVersion;
        std::shared_ptr<TRankInfo> RankInfo;
        // Nothing ties the TD parts to BattleType or BattleStarter. The pointers themselves tell
        // whether the data is there, and each of the three can be null on its own.
        std::shared_ptr<TTDEnemy> TDEnemy;
        std::shared_ptr<TTDFriend> TDFriend;
        std::shared_ptr<TTDRecordInfo> TDRecordInfo;
    };

    /// A simulation preset (scenes, hero ids, music).
    class SimulationConfig {
    public:
        // The two methods of a pair share one name and differ by the argument: Id() reads and
        // Id(7) writes. The setter returns nothing, so calls cannot be chained.
        int64_t Id() const { return m_Id; }
        void Id(int64_t aValue) { m_Id = aValue; }
        // Returns a copy of the whole list, so BattleScene().push_back(...) changes only a
        // temporary. To add an entry, take the copy, change it and hand it back to the setter.
        std::vector<std::string> BattleScene() const { return m_BattleScene; }
        void BattleScene(const std::vector<std::string>& aValue) { m_BattleScene = aValue; }
        std::vector<std::string> BattleSceneName() const { return m_BattleSceneName; }
        // Accepts a list of a different length than BattleScene. Code that pairs the two by index
        // checks both sizes first: with 3 scenes and 2 names, index 2 has no name.
        void BattleSceneName(const std::vector<std::string>& aValue) { m_BattleSceneName = aValue; }
        std::vector<int64_t> HeroId() const { return m_HeroId; }
        void HeroId(const std::vector<int64_t>& aValue) { m_HeroId = aValue; }
        std::vector<int64_t> BattleMusic() const { return m_BattleMusic; }
        // Copies the argument, so the caller may change or destroy its own list afterwards. The
        // old content is replaced, not extended, and an empty list clears it.
        void BattleMusic(const std::vector<int64_t>& aValue) { m_BattleMusic = aValue; }
        std::vector<std::string> BattleMusicName() const { return m_BattleMusicName; }
        void BattleMusicName(const std::vector<std::string>& aValue) { m_BattleMusicName = aValue; }
        // A number here, whereas version in the rows from Heros to LocalCn is a std::string. A
        // template that reads version() from all of them has to cope with both types.
        int64_t version() const { return m_version; }
        void version(int64_t aValue) { m_version = aValue; }

    private:
        int64_t m_Id = 0;
        std::vector<std::string> m_BattleScene;
        std::vector<std::string> m_BattleSceneName;
        std::vector<int64_t> m_HeroId;
        std::vector<int64_t> m_BattleMusic;
        std::vector<std::string> m_BattleMusicName;
        int64_t m_version = 0;
    };

    /// One hero's configuration row.
    class Heros {
    public:
        // Lower case here and in LocalCn, but Id in the other rows. Names are case-sensitive, so
        // generic code cannot use one spelling for all of them.
        int64_t id() const { return m_id; }
        void id(int64_t aValue) { m_id = aValue; }
        // ModelId, FashionModelId and ModelIdDefault are stored apart, and none falls back to
        // another: ModelId() gives 0 when unset, even if ModelIdDefault holds 12.
        int64_t ModelId() const { return m_ModelId; }
        void ModelId(int64_t aValue) { m_ModelId = aValue; }
        // Named like a flag but typed as a 64-bit number, as are the other Is methods of this row.
        // The setter keeps what it is given, 2 or -1 included, so whether to test for 1 or for
        // non-zero depends on the data.
        int64_t IsBreak() const { return m_IsBreak; }
        void IsBreak(int64_t aValue) { m_IsBreak = aValue; }
        int64_t BreakHeroId() const { return m_BreakHeroId; }
        void BreakHeroId(int64_t aValue) { m_BreakHeroId = aValue; }
        // A range-based loop directly over the result works, because the temporary lives until the
        // loop ends. Taking begin() from one call and end() from another does not, as each call
        // makes its own vector.
        std::vector<int64_t> BreakSLGSkill() const { return m_BreakSLGSkill; }
        void BreakSLGSkill(const std::vector<int64_t>& aValue) { m_BreakSLGSkill = aValue; }
        std::vector<int64_t> BreakChangeSkill() const { return m_BreakChangeSkill; }
        void BreakChangeSkill(const std::vector<int64_t>& aValue) { m_BreakChangeSkill = aValue; }
        int64_t BreakCost() const { return m_BreakCost; }
        void BreakCost(int64_t aValue) { m_BreakCost = aValue; }
        int64_t IsHot() const { return m_IsHot; }
        void IsHot(int64_t aValue) { m_IsHot = aValue; }
        int64_t HeroFragmentID() const { return m_HeroFragmentID; }
        void HeroFragmentID(int64_t aValue) { m_HeroFragmentID = aValue; }
        int64_t IsFashion() const { return m_IsFashion; }
        void IsFashion(int64_t aValue) { m_IsFashion = aValue; }
        int64_t FashionModelId() const { return m_FashionModelId; }
        void FashionModelId(int64_t aValue) { m_FashionModelId = aValue; }
        // A number, so the display text is not part of this row. LocalizeUi and LocalCn each pair
        // an id with a text, but nothing here links this value to either.
        int64_t name() const { return m_name; }
        void name(int64_t aValue) { m_name = aValue; }
        int64_t HeroPositionId() const { return m_HeroPositionId; }
        void HeroPositionId(int64_t aValue) { m_HeroPositionId = aValue; }
        int64_t HeroDescribeId() const { return m_HeroDescribeId; }
        void HeroDescribeId(int64_t aValue) { m_HeroDescribeId = aValue; }
        // The path methods return the text as stored: no prefix is added and no file is opened. An
        // empty result is what a fresh row gives.
        std::string AnimateResourcePath() const { return m_AnimateResourcePath; }
        void AnimateResourcePath(const std::string& aValue) { m_AnimateResourcePath = aValue; }
        std::string AnimateResourceHighPath() const { return m_AnimateResourceHighPath; }
        void AnimateResourceHighPath(const std::string& aValue) { m_AnimateResourceHighPath = aValue; }
        std::string AnimateResourceHighAct() const { return m_AnimateResourceHighAct; }
        void AnimateResourceHighAct(const std::string& aValue) { m_AnimateResourceHighAct = aValue; }
        std::string HeadshotResourcePath() const { return m_HeadshotResourcePath; }
        void HeadshotResourcePath(const std::string& aValue) { m_HeadshotResourcePath = aValue; }
        std::string SpineResourcePath() const { return m_SpineResourcePath; }
        void SpineResourcePath(const std::string& aValue) { m_SpineResourcePath = aValue; }
        std::string BagImageResourcePath() const { return m_BagImageResourcePath; }
        void BagImageResourcePath(const std::string& aValue) { m_BagImageResourcePath = aValue; }
        std::string HandbookImageResourcePath() const { return m_HandbookImageResourcePath; }
        void HandbookImageResourcePath(const std::string& aValue) { m_HandbookImageResourcePath = aValue; }
        // Differs by one underscore from FrameAnim_SpriteResourcePath further down. They are two
        // fields, and setting one leaves the other unchanged.
        std::string FrameAnimSpriteResourcePath() const { return m_FrameAnimSpriteResourcePath; }
        void FrameAnimSpriteResourcePath(const std::string& aValue) { m_FrameAnimSpriteResourcePath = aValue; }
        std::string HeroLihuiResourcePath() const { return m_HeroLihuiResourcePath; }
        void HeroLihuiResourcePath(const std::string& aValue) { m_HeroLihuiResourcePath = aValue; }
        std::string HeroNameResourcePath() const { return m_HeroNameResourcePath; }
        void HeroNameResourcePath(const std::string& aValue) { m_HeroNameResourcePath = aValue; }
        std::string Starup_NameResourcePath() const { return m_Starup_NameResourcePath; }
        void Starup_NameResourcePath(const std::string& aValue) { m_Starup_NameResourcePath = aValue; }
        std::string FrameAnim_SpriteResourcePath() const { return m_FrameAnim_SpriteResourcePath; }
        void FrameAnim_SpriteResourcePath(const std::string& aValue) { m_FrameAnim_SpriteResourcePath = aValue; }
        // A separate field from RageSkilHeadshotResourcePath. Both names are spelled RageSkil, so
        // a search for RageSkill does not find them.
        std::string RageSkilHeadNormalshotResourcePath() const { return m_RageSkilHeadNormalshotResourcePath; }
        void RageSkilHeadNormalshotResourcePath(const std::string& aValue) {
            m_RageSkilHeadNormalshotResourcePath = aValue;
        }
        std::string RageSkilHeadshotResourcePath() const { return m_RageSkilHeadshotResourcePath; }
        void RageSkilHeadshotResourcePath(const std::string& aValue) { m_RageSkilHeadshotResourcePath = aValue; }
        // SkillID, RPGSkillUnlock and SkillUnlockProgress are lists of their own, and no setter
        // compares their lengths. Check the sizes before reading them by a common index.
        std::vector<int64_t> SkillID() const { return m_SkillID; }
        void SkillID(const std::vector<int64_t>& aValue) { m_SkillID = aValue; }
        std::vector<int64_t> RPGSkillUnlock() const { return m_RPGSkillUnlock; }
        void RPGSkillUnlock(const std::vector<int64_t>& aValue) { m_RPGSkillUnlock = aValue; }
        std::vector<int64_t> SkillUnlockProgress() const { return m_SkillUnlockProgress; }
        void SkillUnlockProgress(const std::vector<int64_t>& aValue) { m_SkillUnlockProgress = aValue; }
        // The inner lists may differ in length or be empty, as in {{1, 2}, {}, {3}}, so check the
        // outer index and then the inner one. EvolveTalent and PromoteTalent use the same spelling
        // of this name.
        std::vector<std::vector<int64_t>> AddtionalSkill() const { return m_AddtionalSkill; }
        void AddtionalSkill(const std::vector<std::vector<int64_t>>& aValue) { m_AddtionalSkill = aValue; }
        // Store the result in a variable before going into it. A reference taken from
        // ChainSkillList()[0] points into a temporary that is gone at the end of the statement.
        std::vector<std::vector<int64_t>> ChainSkillList() const { return m_ChainSkillList; }
        void ChainSkillList(const std::vector<std::vector<int64_t>>& aValue) { m_ChainSkillList = aValue; }
        std::vector<int64_t> EvolveChangeSkill() const { return m_EvolveChangeSkill; }
        void EvolveChangeSkill(const std::vector<int64_t>& aValue) { m_EvolveChangeSkill = aValue; }
        int64_t LevelUpID() const { return m_LevelUpID; }
        void LevelUpID(int64_t aValue) { m_LevelUpID = aValue; }
        int64_t AttributeID() const { return m_AttributeID; }
        void AttributeID(int64_t aValue) { m_AttributeID = aValue; }
        int64_t TroopID() const { return m_TroopID; }
        void TroopID(int64_t aValue) { m_TroopID = aValue; }
        int64_t TroopLv() const { return m_TroopLv; }
        void TroopLv(int64_t aValue) { m_TroopLv = aValue; }
        int64_t Formation() const { return m_Formation; }
        void Formation(int64_t aValue) { m_Formation = aValue; }
        int64_t PosWeight() const { return m_PosWeight; }
        void PosWeight(int64_t aValue) { m_PosWeight = aValue; }
        int64_t PosType() const { return m_PosType; }
        void PosType(int64_t aValue) { m_PosType = aValue; }
        int64_t BodySize() const { return m_BodySize; }
        void BodySize(int64_t aValue) { m_BodySize = aValue; }
        int64_t IgnoreCollision() const { return m_IgnoreCollision; }
        void IgnoreCollision(int64_t aValue) { m_IgnoreCollision = aValue; }
        int64_t ImmuneOverlap() const { return m_ImmuneOverlap; }
        void ImmuneOverlap(int64_t aValue) { m_ImmuneOverlap = aValue; }
        int64_t IsLead() const { return m_IsLead; }
        void IsLead(int64_t aValue) { m_IsLead = aValue; }
        int64_t IsFemaleLead() const { return m_IsFemaleLead; }
        void IsFemaleLead(int64_t aValue) { m_IsFemaleLead = aValue; }
        int64_t IsHero() const { return m_IsHero; }
        void IsHero(int64_t aValue) { m_IsHero = aValue; }
        // quality and Quality are two fields that differ only in the case of the first letter.
        // After quality(4) on a fresh row, Quality() still gives 0. A search that ignores case
        // mixes them up.
        int64_t quality() const { return m_quality; }
        void quality(int64_t aValue) { m_quality = aValue; }
        std::vector<int64_t> UnionProfitID() const { return m_UnionProfitID; }
        void UnionProfitID(const std::vector<int64_t>& aValue) { m_UnionProfitID = aValue; }
        int64_t Quality() const { return m_Quality; }
        void Quality(int64_t aValue) { m_Quality = aValue; }
        int64_t Aptitude() const { return m_Aptitude; }
        void Aptitude(int64_t aValue) { m_Aptitude = aValue; }
        int64_t Gender() const { return m_Gender; }
        void Gender(int64_t aValue) { m_Gender = aValue; }
        int64_t Nation() const { return m_Nation; }
        void Nation(int64_t aValue) { m_Nation = aValue; }
        int64_t ProfessionIcon() const { return m_ProfessionIcon; }
        void ProfessionIcon(int64_t aValue) { m_ProfessionIcon = aValue; }
        // A list, while ProfessionIcon is a single number, so there is no icon per entry in this
        // row.
        std::vector<int64_t> Profession() const { return m_Profession; }
        void Profession(const std::vector<int64_t>& aValue) { m_Profession = aValue; }
        int64_t TargetPriority() const { return m_TargetPriority; }
        void TargetPriority(int64_t aValue) { m_TargetPriority = aValue; }
        int64_t chip() const { return m_chip; }
        void chip(int64_t aValue) { m_chip = aValue; }
        int64_t CommonChip() const { return m_CommonChip; }
        void CommonChip(int64_t aValue) { m_CommonChip = aValue; }
        int64_t compose() const { return m_compose; }
        void compose(int64_t aValue) { m_compose = aValue; }
        int64_t transform() const { return m_transform; }
        void transform(int64_t aValue) { m_transform = aValue; }
        int64_t firstReward() const { return m_firstReward; }
        void firstReward(int64_t aValue) { m_firstReward = aValue; }
        // job0 and job1 are two fixed fields and not a list; a loop over jobs has to name both.
        int64_t job0() const { return m_job0; }
        void job0(int64_t aValue) { m_job0 = aValue; }
        int64_t job1() const { return m_job1; }
        void job1(int64_t aValue) { m_job1 = aValue; }
        int64_t damageType() const { return m_damageType; }
        void damageType(int64_t aValue) { m_damageType = aValue; }
        int64_t camp() const { return m_camp; }
        void camp(int64_t aValue) { m_camp = aValue; }
        int64_t sex() const { return m_sex; }
        void sex(int64_t aValue) { m_sex = aValue; }
        std::vector<int64_t> SLGSkill() const { return m_SLGSkill; }
        void SLGSkill(const std::vector<int64_t>& aValue) { m_SLGSkill = aValue; }
        std::vector<int64_t> SLGSkillUnlock() const { return m_SLGSkillUnlock; }
        void SLGSkillUnlock(const std::vector<int64_t>& aValue) { m_SLGSkillUnlock = aValue; }
        int64_t PromoteID() const { return m_PromoteID; }
        void PromoteID(int64_t aValue) { m_PromoteID = aValue; }
        std::vector<int64_t> PromoteTalentId() const { return m_PromoteTalentId; }
        void PromoteTalentId(const std::vector<int64_t>& aValue) { m_PromoteTalentId = aValue; }
        std::vector<int64_t> PromoteAttributeId() const { return m_PromoteAttributeId; }
        void PromoteAttributeId(const std::vector<int64_t>& aValue) { m_PromoteAttributeId = aValue; }
        std::vector<int64_t> HeroStar() const { return m_HeroStar; }
        void HeroStar(const std::vector<int64_t>& aValue) { m_HeroStar = aValue; }
        // StarUpID and StarUpAttr are nested, while HeroStar, StarChangeHtid and StarChangeSkill
        // are flat. One index gives a whole list in the first two and a single number in the
        // others.
        std::vector<std::vector<int64_t>> StarUpID() const { return m_StarUpID; }
        void StarUpID(const std::vector<std::vector<int64_t>>& aValue) { m_StarUpID = aValue; }
        std::vector<std::vector<int64_t>> StarUpAttr() const { return m_StarUpAttr; }
        // Copies each inner list as well. With 10 lists of 20 numbers that is 200 numbers per
        // call, and the getter copies them again, so fetch the value once before a loop.
        void StarUpAttr(const std::vector<std::vector<int64_t>>& aValue) { m_StarUpAttr = aValue; }
        std::vector<int64_t> StarChangeHtid() const { return m_StarChangeHtid; }
        void StarChangeHtid(const std::vector<int64_t>& aValue) { m_StarChangeHtid = aValue; }
        std::vector<int64_t> StarChangeSkill() const { return m_StarChangeSkill; }
        void StarChangeSkill(const std::vector<int64_t>& aValue) { m_StarChangeSkill = aValue; }
        int64_t AppointmentAptitude() const { return m_AppointmentAptitude; }
        void AppointmentAptitude(int64_t aValue) { m_AppointmentAptitude = aValue; }
        int64_t HeroBattleZoom() const { return m_HeroBattleZoom; }
        void HeroBattleZoom(int64_t aValue) { m_HeroBattleZoom = aValue; }
        std::string TeamHeroPaintingVoice() const { return m_TeamHeroPaintingVoice; }
        void TeamHeroPaintingVoice(const std::string& aValue) { m_TeamHeroPaintingVoice = aValue; }
        std::string ManOfTheMatchVoice() const { return m_ManOfTheMatchVoice; }
        void ManOfTheMatchVoice(const std::string& aValue) { m_ManOfTheMatchVoice = aValue; }
        int64_t DeadBodyDisappearRule() const { return m_DeadBodyDisappearRule; }
        void DeadBodyDisappearRule(int64_t aValue) { m_DeadBodyDisappearRule = aValue; }
        // The only list of texts in this row; its other lists hold numbers.
        std::vector<std::string> ViewBossTimeline() const { return m_ViewBossTimeline; }
        void ViewBossTimeline(const std::vector<std::string>& aValue) { m_ViewBossTimeline = aValue; }
        int64_t HeroSlotBattleEffectZoom() const { return m_HeroSlotBattleEffectZoom; }
        void HeroSlotBattleEffectZoom(int64_t aValue) { m_HeroSlotBattleEffectZoom = aValue; }
        int64_t ModelIdDefault() const { return m_ModelIdDefault; }
        void ModelIdDefault(int64_t aValue) { m_ModelIdDefault = aValue; }
        // The order is kept as given and repeated numbers stay; nothing here sorts or merges them.
        std::vector<int64_t> FavoriteId() const { return m_FavoriteId; }
        void FavoriteId(const std::vector<int64_t>& aValue) { m_FavoriteId = aValue; }
        std::vector<int64_t> FavoriteDes() const { return m_FavoriteDes; }
        void FavoriteDes(const std::vector<int64_t>& aValue) { m_FavoriteDes = aValue; }
        std::vector<int64_t> LikeType() const { return m_LikeType; }
        void LikeType(const std::vector<int64_t>& aValue) { m_LikeType = aValue; }
        std::vector<int64_t> HateType() const { return m_HateType; }
        void HateType(const std::vector<int64_t>& aValue) { m_HateType = aValue; }
        int64_t FavoriteExpId() const { return m_FavoriteExpId; }
        void FavoriteExpId(int64_t aValue) { m_FavoriteExpId = aValue; }
        std::vector<std::vector<int64_t>> FavoriteStoryTask() const { return m_FavoriteStoryTask; }
        void FavoriteStoryTask(const std::vector<std::vector<int64_t>>& aValue) { m_FavoriteStoryTask = aValue; }
        std::string Live2DResourcePath() const { return m_Live2DResourcePath; }
        void Live2DResourcePath(const std::string& aValue) { m_Live2DResourcePath = aValue; }
        int64_t WalkRunSpeed() const { return m_WalkRunSpeed; }
        void WalkRunSpeed(int64_t aValue) { m_WalkRunSpeed = aValue; }
        int64_t HeroForumID() const { return m_HeroForumID; }
        void HeroForumID(int64_t aValue) { m_HeroForumID = aValue; }
        int64_t ExclusiveEquipmentId() const { return m_ExclusiveEquipmentId; }
        void ExclusiveEquipmentId(int64_t aValue) { m_ExclusiveEquipmentId = aValue; }
        int64_t CameraMaxRange() const { return m_CameraMaxRange; }
        void CameraMaxRange(int64_t aValue) { m_CameraMaxRange = aValue; }
        // The type gives no meaning to the positions inside an inner list. That layout is agreed
        // between the data and its reader, so a change to it does not show up as a compile error.
        std::vector<std::vector<int64_t>> BossAttrGrowth() const { return m_BossAttrGrowth; }
        void BossAttrGrowth(const std::vector<std::vector<int64_t>>& aValue) { m_BossAttrGrowth = aValue; }
        int64_t IsArShow() const { return m_IsArShow; }
        void IsArShow(int64_t aValue) { m_IsArShow = aValue; }
        int64_t IsHideWhenBorn() const { return m_IsHideWhenBorn; }
        void IsHideWhenBorn(int64_t aValue) { m_IsHideWhenBorn = aValue; }
        int64_t DefaultSceneID() const { return m_DefaultSceneID; }
        void DefaultSceneID(int64_t aValue) { m_DefaultSceneID = aValue; }
        int64_t IsAllowChangeScene() const { return m_IsAllowChangeScene; }
        void IsAllowChangeScene(int64_t aValue) { m_IsAllowChangeScene = aValue; }
        std::vector<std::vector<int64_t>> StarGiveItem() const { return m_StarGiveItem; }
        void StarGiveItem(const std::vector<std::vector<int64_t>>& aValue) { m_StarGiveItem = aValue; }
        // The endings 1 and 2 mark two fixed sets of TDAttack and TDChainSkillList. Code that
        // picks a set by number needs a branch, and a third set needs new fields and methods.
        std::vector<int64_t> TDAttack1() const { return m_TDAttack1; }
        void TDAttack1(const std::vector<int64_t>& aValue) { m_TDAttack1 = aValue; }
        std::vector<std::vector<int64_t>> TDChainSkillList1() const { return m_TDChainSkillList1; }
        void TDChainSkillList1(const std::vector<std::vector<int64_t>>& aValue) { m_TDChainSkillList1 = aValue; }
        std::vector<int64_t> TDAttack2() const { return m_TDAttack2; }
        void TDAttack2(const std::vector<int64_t>& aValue) { m_TDAttack2 = aValue; }
        std::vector<std::vector<int64_t>> TDChainSkillList2() const { return m_TDChainSkillList2; }
        void TDChainSkillList2(const std::vector<std::vector<int64_t>>& aValue) { m_TDChainSkillList2 = aValue; }
        int64_t TDLocationType() const { return m_TDLocationType; }
        void TDLocationType(int64_t aValue) { m_TDLocationType = aValue; }
        int64_t TDNumberOfBlocks() const { return m_TDNumberOfBlocks; }
        void TDNumberOfBlocks(int64_t aValue) { m_TDNumberOfBlocks = aValue; }
        // Empty on a fresh row, so reading element 0 without testing empty() first goes past the
        // end.
        std::vector<int64_t> TDRangeInfo() const { return m_TDRangeInfo; }
        void TDRangeInfo(const std::vector<int64_t>& aValue) { m_TDRangeInfo = aValue; }
        int64_t TDCostEnergy() const { return m_TDCostEnergy; }
        void TDCostEnergy(int64_t aValue) { m_TDCostEnergy = aValue; }
        int64_t TDReviveTime() const { return m_TDReviveTime; }
        void TDReviveTime(int64_t aValue) { m_TDReviveTime = aValue; }
        int64_t IsAllowGoldTransform() const { return m_IsAllowGoldTransform; }
        void IsAllowGoldTransform(int64_t aValue) { m_IsAllowGoldTransform = aValue; }
        std::vector<int64_t> GoldTransformGroup() const { return m_GoldTransformGroup; }
        void GoldTransformGroup(const std::vector<int64_t>& aValue) { m_GoldTransformGroup = aValue; }
        // Separate from RebornToRedGoldId further down; neither stands in for the other when it is
        // 0.
        int64_t RebornToRedHeroId() const { return m_RebornToRedHeroId; }
        void RebornToRedHeroId(int64_t aValue) { m_RebornToRedHeroId = aValue; }
        int64_t TowerIsFly() const { return m_TowerIsFly; }
        void TowerIsFly(int64_t aValue) { m_TowerIsFly = aValue; }
        int64_t HeroHallExtraStar() const { return m_HeroHallExtraStar; }
        void HeroHallExtraStar(int64_t aValue) { m_HeroHallExtraStar = aValue; }
        int64_t LinkTypeHero() const { return m_LinkTypeHero; }
        void LinkTypeHero(int64_t aValue) { m_LinkTypeHero = aValue; }
        int64_t IsLinked() const { return m_IsLinked; }
        void IsLinked(int64_t aValue) { m_IsLinked = aValue; }
        std::vector<int64_t> GoldHeroBreakID() const { return m_GoldHeroBreakID; }
        void GoldHeroBreakID(const std::vector<int64_t>& aValue) { m_GoldHeroBreakID = aValue; }
        int64_t IsAllowWhiteGold() const { return m_IsAllowWhiteGold; }
        void IsAllowWhiteGold(int64_t aValue) { m_IsAllowWhiteGold = aValue; }
        std::vector<int64_t> WhiteGoldTransform() const { return m_WhiteGoldTransform; }
        void WhiteGoldTransform(const std::vector<int64_t>& aValue) { m_WhiteGoldTransform = aValue; }
        int64_t RebornToRedGoldId() const { return m_RebornToRedGoldId; }
        void RebornToRedGoldId(int64_t aValue) { m_RebornToRedGoldId = aValue; }
        // Its name contains that of GoldHeroBreakID, but it has its own list. A plain text search
        // for the shorter name finds both.
        std::vector<int64_t> WhiteGoldHeroBreakID() const { return m_WhiteGoldHeroBreakID; }
        void WhiteGoldHeroBreakID(const std::vector<int64_t>& aValue) { m_WhiteGoldHeroBreakID = aValue; }
        std::vector<int64_t> WhiteGoldTalentID() const { return m_WhiteGoldTalentID; }
        void WhiteGoldTalentID(const std::vector<int64_t>& aValue) { m_WhiteGoldTalentID = aValue; }
        int64_t CPstarID() const { return m_CPstarID; }
        void CPstarID(int64_t aValue) { m_CPstarID = aValue; }
        std::string CPImage() const { return m_CPImage; }
        void CPImage(const std::string& aValue) { m_CPImage = aValue; }
        int64_t IsTestUseWhiteGold() const { return m_IsTestUseWhiteGold; }
        void IsTestUseWhiteGold(int64_t aValue) { m_IsTestUseWhiteGold = aValue; }
        // Text, so comparing two versions with < goes character by character, and "10" sorts
        // before "9". Testing with == is enough to notice a difference.
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        // A field is reached through the two methods that bear its name without m_. A new column
        // takes three edits of the same type: the field, the getter and the setter.
        int64_t m_id = 0;
        int64_t m_ModelId = 0;
        int64_t m_IsBreak = 0;
        int64_t m_BreakHeroId = 0;
        // Lists and strings start empty through their own constructors. The integers need the
        // written = 0, as without it a row declared as a local variable would hold indeterminate
        // numbers.
        std::vector<int64_t> m_BreakSLGSkill;
        std::vector<int64_t> m_BreakChangeSkill;
        int64_t m_BreakCost = 0;
        int64_t m_IsHot = 0;
        int64_t m_HeroFragmentID = 0;
        int64_t m_IsFashion = 0;
        int64_t m_FashionModelId = 0;
        int64_t m_name = 0;
        int64_t m_HeroPositionId = 0;
        int64_t m_HeroDescribeId = 0;
        std::string m_AnimateResourcePath;
        std::string m_AnimateResourceHighPath;
        std::string m_AnimateResourceHighAct;
        std::string m_HeadshotResourcePath;
        std::string m_SpineResourcePath;
        std::string m_BagImageResourcePath;
        std::string m_HandbookImageResourcePath;
        std::string m_FrameAnimSpriteResourcePath;
        std::string m_HeroLihuiResourcePath;
        std::string m_HeroNameResourcePath;
        std::string m_Starup_NameResourcePath;
        std::string m_FrameAnim_SpriteResourcePath;
        std::string m_RageSkilHeadNormalshotResourcePath;
        std::string m_RageSkilHeadshotResourcePath;
        std::vector<int64_t> m_SkillID;
        std::vector<int64_t> m_RPGSkillUnlock;
        std::vector<int64_t> m_SkillUnlockProgress;
        std::vector<std::vector<int64_t>> m_AddtionalSkill;
        std::vector<std::vector<int64_t>> m_ChainSkillList;
        std::vector<int64_t> m_EvolveChangeSkill;
        int64_t m_LevelUpID = 0;
        int64_t m_AttributeID = 0;
        int64_t m_TroopID = 0;
        int64_t m_TroopLv = 0;
        int64_t m_Formation = 0;
        int64_t m_PosWeight = 0;
        int64_t m_PosType = 0;
        int64_t m_BodySize = 0;
        int64_t m_IgnoreCollision = 0;
        int64_t m_ImmuneOverlap = 0;
        int64_t m_IsLead = 0;
        int64_t m_IsFemaleLead = 0;
        int64_t m_IsHero = 0;
        int64_t m_quality = 0;
        std::vector<int64_t> m_UnionProfitID;
        int64_t m_Quality = 0;
        int64_t m_Aptitude = 0;
        int64_t m_Gender = 0;
        int64_t m_Nation = 0;
        int64_t m_ProfessionIcon = 0;
        std::vector<int64_t> m_Profession;
        int64_t m_TargetPriority = 0;
        int64_t m_chip = 0;
        int64_t m_CommonChip = 0;
        int64_t m_compose = 0;
        int64_t m_transform = 0;
        int64_t m_firstReward = 0;
        int64_t m_job0 = 0;
        int64_t m_job1 = 0;
        int64_t m_damageType = 0;
        int64_t m_camp = 0;
        int64_t m_sex = 0;
        std::vector<int64_t> m_SLGSkill;
        std::vector<int64_t> m_SLGSkillUnlock;
        int64_t m_PromoteID = 0;
        std::vector<int64_t> m_PromoteTalentId;
        std::vector<int64_t> m_PromoteAttributeId;
        std::vector<int64_t> m_HeroStar;
        std::vector<std::vector<int64_t>> m_StarUpID;
        std::vector<std::vector<int64_t>> m_StarUpAttr;
        std::vector<int64_t> m_StarChangeHtid;
        std::vector<int64_t> m_StarChangeSkill;
        int64_t m_AppointmentAptitude = 0;
        int64_t m_HeroBattleZoom = 0;
        std::string m_TeamHeroPaintingVoice;
        std::string m_ManOfTheMatchVoice;
        int64_t m_DeadBodyDisappearRule = 0;
        std::vector<std::string> m_ViewBossTimeline;
        int64_t m_HeroSlotBattleEffectZoom = 0;
        int64_t m_ModelIdDefault = 0;
        std::vector<int64_t> m_FavoriteId;
        std::vector<int64_t> m_FavoriteDes;
        std::vector<int64_t> m_LikeType;
        std::vector<int64_t> m_HateType;
        int64_t m_FavoriteExpId = 0;
        std::vector<std::vector<int64_t>> m_FavoriteStoryTask;
        std::string m_Live2DResourcePath;
        int64_t m_WalkRunSpeed = 0;
        int64_t m_HeroForumID = 0;
        int64_t m_ExclusiveEquipmentId = 0;
        int64_t m_CameraMaxRange = 0;
        std::vector<std::vector<int64_t>> m_BossAttrGrowth;
        int64_t m_IsArShow = 0;
        int64_t m_IsHideWhenBorn = 0;
        int64_t m_DefaultSceneID = 0;
        int64_t m_IsAllowChangeScene = 0;
        std::vector<std::vector<int64_t>> m_StarGiveItem;
        std::vector<int64_t> m_TDAttack1;
        std::vector<std::vector<int64_t>> m_TDChainSkillList1;
        std::vector<int64_t> m_TDAttack2;
        std::vector<std::vector<int64_t>> m_TDChainSkillList2;
        int64_t m_TDLocationType = 0;
        int64_t m_TDNumberOfBlocks = 0;
        std::vector<int64_t> m_TDRangeInfo;
        int64_t m_TDCostEnergy = 0;
        int64_t m_TDReviveTime = 0;
        int64_t m_IsAllowGoldTransform = 0;
        std::vector<int64_t> m_GoldTransformGroup;
        int64_t m_RebornToRedHeroId = 0;
        int64_t m_TowerIsFly = 0;
        int64_t m_HeroHallExtraStar = 0;
        int64_t m_LinkTypeHero = 0;
        int64_t m_IsLinked = 0;
        std::vector<int64_t> m_GoldHeroBreakID;
        int64_t m_IsAllowWhiteGold = 0;
        std::vector<int64_t> m_WhiteGoldTransform;
        int64_t m_RebornToRedGoldId = 0;
        std::vector<int64_t> m_WhiteGoldHeroBreakID;
        std::vector<int64_t> m_WhiteGoldTalentID;
        int64_t m_CPstarID = 0;
        std::string m_CPImage;
        int64_t m_IsTestUseWhiteGold = 0;
        // The row declares no copy operations of its own, so the implicit ones copy each string
        // and list. That makes a copy costly but fully separate from its source, unlike a copied
        // TBattleArgs. Pass rows by const reference where no copy is wanted.
        std::string m_version;
    };

    /// One hero's base and growth attributes.
    class HerosAttribute {
    public:
        // Heros has a field AttributeID, but neither class looks up the other; matching the two is
        // left to the caller.
        int64_t Id() const { return m_Id; }
        void Id(int64_t aValue) { m_Id = aValue; }
        // Stored as given and not computed from the attributes below, so changing those leaves it
        // as it was.
        int64_t BasePower() const { return m_BasePower; }
        void BasePower(int64_t aValue) { m_BasePower = aValue; }
        // Exists beside the single Base fields, and neither form is built from the other: setting
        // BaseHp adds no entry here.
        std::vector<std::vector<int64_t>> BaseAttr() const { return m_BaseAttr; }
        void BaseAttr(const std::vector<std::vector<int64_t>>& aValue) { m_BaseAttr = aValue; }
        int64_t BaseCommand() const { return m_BaseCommand; }
        void BaseCommand(int64_t aValue) { m_BaseCommand = aValue; }
        int64_t BaseStrength() const { return m_BaseStrength; }
        void BaseStrength(int64_t aValue) { m_BaseStrength = aValue; }
        int64_t BaseIntelligence() const { return m_BaseIntelligence; }
        void BaseIntelligence(int64_t aValue) { m_BaseIntelligence = aValue; }
        int64_t BasePolity() const { return m_BasePolity; }
        void BasePolity(int64_t aValue) { m_BasePolity = aValue; }
        int64_t BaseFashion() const { return m_BaseFashion; }
        void BaseFashion(int64_t aValue) { m_BaseFashion = aValue; }
        int64_t BaseCritical() const { return m_BaseCritical; }
        void BaseCritical(int64_t aValue) { m_BaseCritical = aValue; }
        int64_t BasePhysicalHit() const { return m_BasePhysicalHit; }
        void BasePhysicalHit(int64_t aValue) { m_BasePhysicalHit = aValue; }
        int64_t BaseMagicHit() const { return m_BaseMagicHit; }
        void BaseMagicHit(int64_t aValue) { m_BaseMagicHit = aValue; }
        int64_t BaseDodge() const { return m_BaseDodge; }
        void BaseDodge(int64_t aValue) { m_BaseDodge = aValue; }
        // Stands among the Base methods without their prefix, so a search for Base skips it.
        int64_t Exemption() const { return m_Exemption; }
        void Exemption(int64_t aValue) { m_Exemption = aValue; }
        int64_t BaseBlock() const { return m_BaseBlock; }
        void BaseBlock(int64_t aValue) { m_BaseBlock = aValue; }
        int64_t BaseToughness() const { return m_BaseToughness; }
        void BaseToughness(int64_t aValue) { m_BaseToughness = aValue; }
        // An integer cannot hold a multiple such as 1.5; passed to the setter, it becomes 1.
        // Fractions need a scale agreed between the data and its reader, and this class states
        // none.
        int64_t BaseCriticalMultiple() const { return m_BaseCriticalMultiple; }
        void BaseCriticalMultiple(int64_t aValue) { m_BaseCriticalMultiple = aValue; }
        int64_t BaseSpeed() const { return m_BaseSpeed; }
        void BaseSpeed(int64_t aValue) { m_BaseSpeed = aValue; }
        int64_t BaseHp() const { return m_BaseHp; }
        void BaseHp(int64_t aValue) { m_BaseHp = aValue; }
        int64_t BasePhysicalAttack() const { return m_BasePhysicalAttack; }
        void BasePhysicalAttack(int64_t aValue) { m_BasePhysicalAttack = aValue; }
        int64_t BasePhysicalDefend() const { return m_BasePhysicalDefend; }
        void BasePhysicalDefend(int64_t aValue) { m_BasePhysicalDefend = aValue; }
        int64_t BaseMagicAttack() const { return m_BaseMagicAttack; }
        void BaseMagicAttack(int64_t aValue) { m_BaseMagicAttack = aValue; }
        int64_t BaseMagicDefend() const { return m_BaseMagicDefend; }
        void BaseMagicDefend(int64_t aValue) { m_BaseMagicDefend = aValue; }
        // Nothing here adds growth to a base value. Hit points and the physical and magic attack
        // and defence have both a Base and a Grow field; the other Base fields have no Grow
        // partner.
        int64_t GrowHp() const { return m_GrowHp; }
        void GrowHp(int64_t aValue) { m_GrowHp = aValue; }
        int64_t GrowPhysicalAttack() const { return m_GrowPhysicalAttack; }
        void GrowPhysicalAttack(int64_t aValue) { m_GrowPhysicalAttack = aValue; }
        int64_t GrowPhysicalDefend() const { return m_GrowPhysicalDefend; }
        void GrowPhysicalDefend(int64_t aValue) { m_GrowPhysicalDefend = aValue; }
        int64_t GrowMagicAttack() const { return m_GrowMagicAttack; }
        void GrowMagicAttack(int64_t aValue) { m_GrowMagicAttack = aValue; }
        int64_t GrowMagicDefend() const { return m_GrowMagicDefend; }
        void GrowMagicDefend(int64_t aValue) { m_GrowMagicDefend = aValue; }
        int64_t PhysicalAttackTalent() const { return m_PhysicalAttackTalent; }
        void PhysicalAttackTalent(int64_t aValue) { m_PhysicalAttackTalent = aValue; }
        int64_t PhysicalDefendTalent() const { return m_PhysicalDefendTalent; }
        void PhysicalDefendTalent(int64_t aValue) { m_PhysicalDefendTalent = aValue; }
        int64_t MagicAttackTalent() const { return m_MagicAttackTalent; }
        void MagicAttackTalent(int64_t aValue) { m_MagicAttackTalent = aValue; }
        int64_t MagicDefendTalent() const { return m_MagicDefendTalent; }
        void MagicDefendTalent(int64_t aValue) { m_MagicDefendTalent = aValue; }
        // MarchSpeed, PVPMarchSpeed and MarchSpeedExtra are three stored numbers. MarchSpeed()
        // leaves the extra out: with 100 and 20 stored it gives 100, not 120.
        int64_t MarchSpeed() const { return m_MarchSpeed; }
        void MarchSpeed(int64_t aValue) { m_MarchSpeed = aValue; }
        int64_t PVPMarchSpeed() const { return m_PVPMarchSpeed; }
        void PVPMarchSpeed(int64_t aValue) { m_PVPMarchSpeed = aValue; }
        int64_t InvestigationValue() const { return m_InvestigationValue; }
        void InvestigationValue(int64_t aValue) { m_InvestigationValue = aValue; }
        int64_t CityAttackValue() const { return m_CityAttackValue; }
        void CityAttackValue(int64_t aValue) { m_CityAttackValue = aValue; }
        int64_t MarchSpeedExtra() const { return m_MarchSpeedExtra; }
        void MarchSpeedExtra(int64_t aValue) { m_MarchSpeedExtra = aValue; }
        int64_t ProAttTalent() const { return m_ProAttTalent; }
        void ProAttTalent(int64_t aValue) { m_ProAttTalent = aValue; }
        int64_t ProDefTalent() const { return m_ProDefTalent; }
        void ProDefTalent(int64_t aValue) { m_ProDefTalent = aValue; }
        // No range is enforced for the Prob values. When scaling with integers, multiply before
        // dividing: 250 * 30 / 100 is 75, while 30 / 100 * 250 is 0.
        int64_t UniversalHitProb() const { return m_UniversalHitProb; }
        void UniversalHitProb(int64_t aValue) { m_UniversalHitProb = aValue; }
        int64_t UniversalDodgeProb() const { return m_UniversalDodgeProb; }
        void UniversalDodgeProb(int64_t aValue) { m_UniversalDodgeProb = aValue; }
        int64_t UniversalBlockProb() const { return m_UniversalBlockProb; }
        void UniversalBlockProb(int64_t aValue) { m_UniversalBlockProb = aValue; }
        // Add and Sub are kept as two numbers for PVP and again for PVE, and nothing here offsets
        // them: with 10 in both, each getter still returns 10.
        int64_t PVPPercentAdd() const { return m_PVPPercentAdd; }
        void PVPPercentAdd(int64_t aValue) { m_PVPPercentAdd = aValue; }
        int64_t PVPPercentSub() const { return m_PVPPercentSub; }
        void PVPPercentSub(int64_t aValue) { m_PVPPercentSub = aValue; }
        int64_t PVEPercentAdd() const { return m_PVEPercentAdd; }
        void PVEPercentAdd(int64_t aValue) { m_PVEPercentAdd = aValue; }
        int64_t PVEPercentSub() const { return m_PVEPercentSub; }
        void PVEPercentSub(int64_t aValue) { m_PVEPercentSub = aValue; }
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        // Signed fields keep a negative amount as it is. Moving one into the unsigned
        // TAttribute::Value turns -1 into 18446744073709551615.
        int64_t m_Id = 0;
        int64_t m_BasePower = 0;
        std::vector<std::vector<int64_t>> m_BaseAttr;
        int64_t m_BaseCommand = 0;
        int64_t m_BaseStrength = 0;
        int64_t m_BaseIntelligence = 0;
        int64_t m_BasePolity = 0;
        int64_t m_BaseFashion = 0;
        int64_t m_BaseCritical = 0;
        int64_t m_BasePhysicalHit = 0;
        int64_t m_BaseMagicHit = 0;
        int64_t m_BaseDodge = 0;
        int64_t m_Exemption = 0;
        int64_t m_BaseBlock = 0;
        int64_t m_BaseToughness = 0;
        int64_t m_BaseCriticalMultiple = 0;
        int64_t m_BaseSpeed = 0;
        int64_t m_BaseHp = 0;
        int64_t m_BasePhysicalAttack = 0;
        int64_t m_BasePhysicalDefend = 0;
        int64_t m_BaseMagicAttack = 0;
        int64_t m_BaseMagicDefend = 0;
        int64_t m_GrowHp = 0;
        int64_t m_GrowPhysicalAttack = 0;
        int64_t m_GrowPhysicalDefend = 0;
        int64_t m_GrowMagicAttack = 0;
        int64_t m_GrowMagicDefend = 0;
        int64_t m_PhysicalAttackTalent = 0;
        int64_t m_PhysicalDefendTalent = 0;
        int64_t m_MagicAttackTalent = 0;
        int64_t m_MagicDefendTalent = 0;
        int64_t m_MarchSpeed = 0;
        int64_t m_PVPMarchSpeed = 0;
        int64_t m_InvestigationValue = 0;
        int64_t m_CityAttackValue = 0;
        int64_t m_MarchSpeedExtra = 0;
        int64_t m_ProAttTalent = 0;
        int64_t m_ProDefTalent = 0;
        int64_t m_UniversalHitProb = 0;
        int64_t m_UniversalDodgeProb = 0;
        int64_t m_UniversalBlockProb = 0;
        int64_t m_PVPPercentAdd = 0;
        int64_t m_PVPPercentSub = 0;
        int64_t m_PVEPercentAdd = 0;
        int64_t m_PVEPercentSub = 0;
        std::string m_version;
    };

    /// One evolve talent.
    class EvolveTalent {
    public:
        int64_t Id() const { return m_Id; }
        void Id(int64_t aValue) { m_Id = aValue; }
        // Starts in lower case here and in PromoteTalent, unlike the methods around it. The list
        // is flat, and no length is refused.
        std::vector<int64_t> skillChange() const { return m_skillChange; }
        void skillChange(const std::vector<int64_t>& aValue) { m_skillChange = aValue; }
        std::vector<std::vector<int64_t>> AddtionalSkill() const { return m_AddtionalSkill; }
        void AddtionalSkill(const std::vector<std::vector<int64_t>>& aValue) { m_AddtionalSkill = aValue; }
        // A list and not a single number; its length is not matched to that of skillChange, and
        // nothing here sorts by it.
        std::vector<int64_t> ChangePriority() const { return m_ChangePriority; }
        void ChangePriority(const std::vector<int64_t>& aValue) { m_ChangePriority = aValue; }
        // PromoteTalent has no such list, although it shares the skill lists, ChangePriority and
        // FightForce. The two classes have no common base, so code for both has to be a template
        // or be written twice.
        std::vector<int64_t> SkillShowLevel() const { return m_SkillShowLevel; }
        void SkillShowLevel(const std::vector<int64_t>& aValue) { m_SkillShowLevel = aValue; }
        // Signed, while FightForce in TUnitInfo and TArmyInfo is uint64_t. In a mixed comparison a
        // negative number becomes a very large one, so check the sign first.
        int64_t FightForce() const { return m_FightForce; }
        void FightForce(int64_t aValue) { m_FightForce = aValue; }
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        int64_t m_Id = 0;
        std::vector<int64_t> m_skillChange;
        std::vector<std::vector<int64_t>> m_AddtionalSkill;
        std::vector<int64_t> m_ChangePriority;
        std::vector<int64_t> m_SkillShowLevel;
        int64_t m_FightForce = 0;
        std::string m_version;
    };

    /// One promote talent.
    class PromoteTalent {
    public:
        int64_t Id() const { return m_Id; }
        void Id(int64_t aValue) { m_Id = aValue; }
        // Name and Des are numbers, so this row holds no readable text of its own.
        int64_t Name() const { return m_Name; }
        void Name(int64_t aValue) { m_Name = aValue; }
        int64_t Des() const { return m_Des; }
        void Des(int64_t aValue) { m_Des = aValue; }
        // Stays 0 on a row built in code until this is set; filling the other fields does not
        // change it.
        int64_t IsShow() const { return m_IsShow; }
        void IsShow(int64_t aValue) { m_IsShow = aValue; }
        // Nested numbers, unlike the TAttribute records of a unit. The inner length is not fixed
        // by the type, so check it before reading a second number.
        std::vector<std::vector<int64_t>> Attribute() const { return m_Attribute; }
        void Attribute(const std::vector<std::vector<int64_t>>& aValue) { m_Attribute = aValue; }
        std::vector<int64_t> skillChange() const { return m_skillChange; }
        void skillChange(const std::vector<int64_t>& aValue) { m_skillChange = aValue; }
        std::vector<std::vector<int64_t>> AddtionalSkill() const { return m_AddtionalSkill; }
        void AddtionalSkill(const std::vector<std::vector<int64_t>>& aValue) { m_AddtionalSkill = aValue; }
        std::vector<int64_t> ChangePriority() const { return m_ChangePriority; }
        void ChangePriority(const std::vector<int64_t>& aValue) { m_ChangePriority = aValue; }
        // Not recomputed when Attribute or the skill lists change; whoever edits those updates
        // this too.
        int64_t FightForce() const { return m_FightForce; }
        void FightForce(int64_t aValue) { m_FightForce = aValue; }
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        // Ids in the rows are plain numbers, and no row holds a pointer to another, so rows can be
        // created, copied and destroyed in whatever order suits.
        int64_t m_Id = 0;
        int64_t m_Name = 0;
        int64_t m_Des = 0;
        int64_t m_IsShow = 0;
        std::vector<std::vector<int64_t>> m_Attribute;
        std::vector<int64_t> m_skillChange;
        std::vector<std::vector<int64_t>> m_AddtionalSkill;
        std::vector<int64_t> m_ChangePriority;
        int64_t m_FightForce = 0;
        std::string m_version;
    };

    /// One localized UI text.
    class LocalizeUi {
    public:
        int64_t Id() const { return m_Id; }
        void Id(int64_t aValue) { m_Id = aValue; }
        // Keep the result in a variable before calling c_str() on it: a pointer saved from
        // Text().c_str() dangles once the statement has ended.
        std::string Text() const { return m_Text; }
        // Stored byte for byte, with no trimming and no check of the encoding. In UTF-8 text
        // size() counts bytes, which can be more than the characters shown.
        void Text(const std::string& aValue) { m_Text = aValue; }
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        // A row has one text and no field for a language, so a second language needs rows of its
        // own.
        int64_t m_Id = 0;
        std::string m_Text;
        std::string m_version;
    };

    /// One localized text with note and sort key.
    class LocalCn {
    public:
        int64_t id() const { return m_id; }
        void id(int64_t aValue) { m_id = aValue; }
        // Never used in place of text: when text is empty, text() returns an empty string even if
        // a note is there.
        std::string note() const { return m_note; }
        void note(const std::string& aValue) { m_note = aValue; }
        // A string key, so ordering rows by it is lexicographic and "2" comes after "10". The
        // class itself does no sorting.
        std::string sort() const { return m_sort; }
        void sort(const std::string& aValue) { m_sort = aValue; }
        std::string text() const { return m_text; }
        void text(const std::string& aValue) { m_text = aValue; }
        std::string version() const { return m_version; }
        void version(const std::string& aValue) { m_version = aValue; }

    private:
        // Uniqueness is not checked. If two rows share an id, a std::map filled with emplace keeps
        // the first, and one filled through operator[] keeps the last.
        int64_t m_id = 0;
        std::string m_note;
        std::string m_sort;
        std::string m_text;
        // Kept per row, so rows held together may carry different versions; reading it from one
        // row says nothing about the others.
        std::string m_version;
    };
};

}  // namespace Quorvalin::Tools
