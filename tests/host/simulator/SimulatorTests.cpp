/*
 * Pins the initial values of the battle record types, including the few that do not start at zero
 * or empty.
 */
#include <gtest/gtest.h>

#include "host/simulator/BattleDataType.h"

namespace Quorvalin::Tools {
namespace {

TEST(BattleDataType, RecordsStartEmptyExceptForTheirDeclaredDefaults) {
    const BattleDataType::TBattleArgs args;
    EXPECT_EQ(args.BattleType, BattleDataType::EBattleTypeNone);
    EXPECT_TRUE(args.Army1Arr.empty());
    EXPECT_FALSE(args.ExtraOption);
    EXPECT_TRUE(args.FrontendVersion.empty());
    // These defaults are 1 and 2, so code that fills a record cannot take an untouched field for
    // zero.
    const BattleDataType::TRankSingle rank;
    EXPECT_EQ(rank.Hid, 1u);
    EXPECT_EQ(rank.Rank, 2u);
    const BattleDataType::TTDRecordInfo record;
    EXPECT_EQ(record.RestEnergy, 2u);
    EXPECT_TRUE(record.FriendCD.empty());
    BattleDataType::Heros hero;
    // The two names differ only in case and must keep separate values.
    hero.quality(3);
    hero.Quality(4);
    EXPECT_EQ(hero.quality(), 3);
    EXPECT_EQ(hero.Quality(), 4);
}

}  // namespace
}  // namespace Quorvalin::Tools
