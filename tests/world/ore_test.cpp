/*
 * Checks which ore a dirt block becomes for a given draw, and when that happens in a running game.
 * The band tests pass numbers straight to ore_for and need no scene. The scene tests watch random
 * draws, so they allow wide ranges for shares but demand exact hit points, costs and timing. Plain
 * dirt draws while it is created; deeper dirts draw once, after a delay that runs only inside the
 * activation window, so their tests place blocks in the sky.
 */
#include "world/ore.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "tests/core/game_fixture.h"
#include "world/blocks.h"
#include "world/layout.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

// Bands are open at both ends. Stone covers 880001 to 929998 and coal starts at 930001, so 929999
// and 930000 both give nothing. The same holds for 970000 and 1000000.
TEST(OreBands, ValuesOnABandsEndLeaveTheBlockUnchanged) {
  const Kind drawing[] = {Kind::dirt,      Kind::dirt10000, Kind::dirt20000,
                          Kind::dirt30000, Kind::dirt40000, Kind::dirt50000};
  for (Kind k : drawing) {
    for (std::int64_t p : {0, 880000, 929999, 930000, 970000, 1000000}) {
      EXPECT_EQ(world::ore_for(k, p), std::nullopt) << core::name_of(k) << " p=" << p;
    }
  }
  // The gaps between the rich bands of the deepest dirts.
  EXPECT_EQ(world::ore_for(Kind::dirt40000, 990000), std::nullopt);
  EXPECT_EQ(world::ore_for(Kind::dirt40000, 992000), std::nullopt);
  EXPECT_EQ(world::ore_for(Kind::dirt40000, 995000), std::nullopt);
  EXPECT_EQ(world::ore_for(Kind::dirt50000, 995000), std::nullopt);
  EXPECT_EQ(world::ore_for(Kind::dirt50000, 996000), std::nullopt);
  EXPECT_EQ(world::ore_for(Kind::dirt50000, 998000), std::nullopt);
}

TEST(OreBands, ValuesJustInsideABandGiveItsOre) {
  struct Case {
    Kind drawing;
    std::int64_t p;
    Kind result;
  };
  // dirt20000 and dirt30000 both split the range above 970000 at 980000, but in opposite order:
  // 979999 is copper in the first and iron in the second.
  const Case cases[] = {
      {Kind::dirt, 880001, Kind::stone},        {Kind::dirt, 929998, Kind::stone},
      {Kind::dirt, 930001, Kind::coal},         {Kind::dirt, 969999, Kind::coal},
      {Kind::dirt, 970001, Kind::copper},       {Kind::dirt, 999999, Kind::copper},
      {Kind::dirt10000, 999999, Kind::copper},  {Kind::dirt20000, 979999, Kind::copper},
      {Kind::dirt20000, 980001, Kind::iron},    {Kind::dirt30000, 979999, Kind::iron},
      {Kind::dirt30000, 980001, Kind::copper},  {Kind::dirt40000, 989999, Kind::iron},
      {Kind::dirt40000, 995001, Kind::gold},    {Kind::dirt50000, 994999, Kind::gold},
      {Kind::dirt50000, 998001, Kind::diamond}, {Kind::dirt50000, 999999, Kind::diamond},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world::ore_for(c.drawing, c.p), c.result) << core::name_of(c.drawing) << " p=" << c.p;
  }
}

// 950000 lies in the coal band of the dirts that draw, so an empty result here comes from the kind
// and not from the number.
TEST(OreBands, KindsThatDoNotDrawNeverChange) {
  for (Kind k : {Kind::coal, Kind::stone, Kind::dirt_entry, Kind::bedrock}) {
    EXPECT_EQ(world::ore_for(k, 950000), std::nullopt) << core::name_of(k);
  }
}

// Every one of the 1,000,001 draws, counted per outcome: the odds of each ore.
TEST(OreBands, EveryDrawFallsInTheBandsWithTheStatedOdds) {
  struct Odds {
    Kind drawing;
    std::map<std::optional<Kind>, int> counts;
  };
  // Stone's 880001 to 929998 makes 49998 values. For dirt, nothing happens on 0 to 880000 and on
  // four band ends: 880001 + 4 = 880005. dirt40000 also skips 990000 to 995000, another 5001
  // values, which gives 885006.
  const Odds table[] = {
      {Kind::dirt,
       {{Kind::stone, 49998}, {Kind::coal, 39999}, {Kind::copper, 29999}, {std::nullopt, 880005}}},
      {Kind::dirt10000,
       {{Kind::stone, 49998}, {Kind::coal, 39999}, {Kind::copper, 29999}, {std::nullopt, 880005}}},
      {Kind::dirt20000,
       {{Kind::stone, 49998},
        {Kind::coal, 39999},
        {Kind::copper, 9999},
        {Kind::iron, 19999},
        {std::nullopt, 880006}}},
      {Kind::dirt30000,
       {{Kind::stone, 49998},
        {Kind::coal, 39999},
        {Kind::copper, 19999},
        {Kind::iron, 9999},
        {std::nullopt, 880006}}},
      {Kind::dirt40000,
       {{Kind::stone, 49998},
        {Kind::coal, 39999},
        {Kind::iron, 19999},
        {Kind::gold, 4999},
        {std::nullopt, 885006}}},
      {Kind::dirt50000,
       {{Kind::stone, 49998},
        {Kind::coal, 39999},
        {Kind::gold, 24999},
        {Kind::diamond, 1999},
        {std::nullopt, 883006}}},
  };
  for (const Odds& row : table) {
    std::map<std::optional<Kind>, int> counts;
    // The loop includes kDrawMax itself. Comparing whole maps also fails on an outcome the row
    // does not list, not just on a wrong count.
    for (std::int64_t p = 0; p <= world::kDrawMax; ++p) ++counts[world::ore_for(row.drawing, p)];
    EXPECT_EQ(counts, row.counts) << core::name_of(row.drawing);
  }
}

// ---- In the game scene

class FreshWorld : public GameFixture {
 protected:
  // Kinds of the plain-dirt band's cells, row by row.
  std::vector<Kind> dirt_band_layout() {
    std::vector<Kind> kinds;
    for (double y = 200; y <= 2950; y += 50) {
      for (double x = 50; x <= 1150; x += 50) {
        auto k = kind_at(x + 25, y + 25);
        // An empty cell is entered as player, so the list keeps one entry per cell and a hole
        // turns up as an unexpected kind instead of going unnoticed.
        kinds.push_back(k.value_or(Kind::player));
      }
    }
    return kinds;
  }
};

TEST_F(FreshWorld, PlainDirtDrawsStoneCoalAndCopperInRoughlyTheStatedShares) {
  enter_game();
  std::map<Kind, int> counts;
  for (Kind k : dirt_band_layout()) ++counts[k];
  const double cells = 56 * 23;  // rows 200 to 2950
  // Generous bounds around 5 %, 4 % and 3 % of 1288 cells.
  EXPECT_NEAR(counts[Kind::stone] / cells, 0.05, 0.025);
  EXPECT_NEAR(counts[Kind::coal] / cells, 0.04, 0.02);
  EXPECT_NEAR(counts[Kind::copper] / cells, 0.03, 0.02);
  EXPECT_NEAR(counts[Kind::dirt] / cells, 0.88, 0.04);
  EXPECT_EQ(counts.size(), 4u) << "only dirt, stone, coal and copper in the plain band";
  // The robot's creation silenced the draws' break sounds.
  EXPECT_EQ(audio().audible_starts(), 0);
}

TEST_F(FreshWorld, AnOreDrawnAtCreationRecordsItsOwnHitPoints) {
  enter_game();
  int checked = 0;
  for (double y = 200; y <= 2950; y += 50) {
    for (double x = 50; x <= 1150; x += 50) {
      engine::Entity* e = at(x + 25, y + 25);
      if (e == nullptr) continue;
      const Kind k = core::kind_of(e->kind());
      if (k != Kind::coal && k != Kind::copper && k != Kind::dirt) continue;
      const double hp = world::block_kind(k)->start_hp;
      ASSERT_EQ(e->hp, hp) << core::name_of(k) << " at " << x << "," << y;
      ASSERT_EQ(e->hp_max, hp) << core::name_of(k) << " at " << x << "," << y;
      ++checked;
    }
  }
  // Guards against passing because the loop found nothing. With about 5 % stones skipped, some
  // 1220 of the 1288 cells should be compared.
  EXPECT_GT(checked, 1000);
}

TEST_F(FreshWorld, TwoFreshWorldsDifferInTheirOre) {
  enter_game();
  const auto first = dirt_band_layout();
  w().enter_scene("room_default");
  const auto second = dirt_band_layout();
  EXPECT_NE(first, second);
}

TEST_F(FreshWorld, TheStartAreaNeverKeepsAStone) {
  // Many stones made there in turn: each clears into dirt, which draws again.
  enter_game();
  // The dirt that replaces a stone can draw stone again, at about 5 %, and that one must clear as
  // well. Sixty rounds per cell give this many chances to occur. The points are cell centres,
  // hence the shift by 25.
  for (int i = 0; i < 60; ++i) {
    for (const auto& p : world::kStartArea) {
      put(Kind::stone, p.x - 25, p.y - 25);
      const auto k = kind_at(p.x, p.y);
      ASSERT_TRUE(k == Kind::dirt || k == Kind::coal || k == Kind::copper)
          << "at " << p.x << "," << p.y << ": " << (k ? core::name_of(*k) : "nothing");
    }
  }
  // Beside the start area a stone stays.
  put(Kind::stone, 700, 200);
  // The counterpart shows that the clearing belongs to the start area and is not something put
  // does to stones anywhere.
  EXPECT_EQ(kind_at(725, 225), Kind::stone);
}

TEST_F(FreshWorld, DeeperDirtsWaitForTheirDelayAndDrawOnce) {
  enter_game();
  struct Case {
    Kind kind;
    double seconds;
    std::set<Kind> ores;
  };
  const Case cases[] = {
      {Kind::dirt10000, 3, {Kind::stone, Kind::coal, Kind::copper}},
      {Kind::dirt20000, 5, {Kind::stone, Kind::coal, Kind::copper, Kind::iron}},
      {Kind::dirt30000, 7, {Kind::stone, Kind::coal, Kind::copper, Kind::iron}},
      {Kind::dirt40000, 9, {Kind::stone, Kind::coal, Kind::iron, Kind::gold}},
      {Kind::dirt50000, 12, {Kind::stone, Kind::coal, Kind::gold, Kind::diamond}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(core::name_of(c.kind));
    // A field of fresh blocks in the sky, inside the activation window.
    std::vector<engine::Handle> blocks;
    for (double y = -550; y <= -100; y += 50) {
      for (double x = 50; x <= 1150; x += 50) blocks.push_back(put(c.kind, x, y).handle());
    }
    // A second is 60 frames. For 3 seconds the blocks must be unchanged after frame 179 and have
    // drawn on frame 180. They are placed with no frame in between, so their delays end together.
    const int delay = static_cast<int>(60 * c.seconds);
    frames(delay - 1);
    for (auto h : blocks) ASSERT_EQ(core::kind_of(w().get(h)->kind()), c.kind) << "too early";
    frames(1);
    int converted = 0;
    for (auto h : blocks) {
      engine::Entity* e = w().get(h);
      ASSERT_NE(e, nullptr);
      const Kind k = core::kind_of(e->kind());
      if (k == c.kind) {
        EXPECT_EQ(e->timers[0], -1) << "the timer is not armed again";
        continue;
      }
      // Coal made from dirt50000, for example, has its own 7 hit points beside a maximum of 20,
      // and so shows `half` without having been hit.
      ++converted;
      EXPECT_TRUE(c.ores.contains(k)) << core::name_of(k);
      // The ore keeps the deeper dirt's recorded maximum.
      EXPECT_EQ(e->hp_max, world::block_kind(c.kind)->start_hp);
      if (k != Kind::stone) {
        EXPECT_EQ(e->hp, world::block_kind(k)->start_hp);
      }
    }
    // About 12 % of 230 draws convert; 5 to 60 is far outside chance.
    EXPECT_GT(converted, 5);
    EXPECT_LT(converted, 60);
    // The rest stay as they are: one draw per creation.
    frames(60 * 13);
    // 13 seconds exceed the longest delay of 12, so a timer armed a second time would have run out
    // by now for each kind in the table.
    int still_deeper = 0;
    for (auto h : blocks) still_deeper += core::kind_of(w().get(h)->kind()) == c.kind ? 1 : 0;
    EXPECT_EQ(still_deeper, static_cast<int>(blocks.size()) - converted);
    for (auto h : blocks) w().destroy(*w().get(h));
  }
}

TEST_F(FreshWorld, AConversionCostsEnergyPlaysAndLeavesANotice) {
  enter_game();
  frames(20);  // sound is back
  // Enough blocks that some convert on the one frame.
  for (double x = 50; x <= 1150; x += 50) {
    for (double y = -550; y <= -100; y += 50) put(Kind::dirt30000, x, y);
  }
  s().player_energy = 50;
  s().newDestroyedType.reset();
  const int before = audio().starts("player_mines_and_destroys_block");
  frames(7 * 60);
  int converted = 0;
  for (double x = 50; x <= 1150; x += 50) {
    for (double y = -550; y <= -100; y += 50) {
      if (kind_at(x + 25, y + 25) != Kind::dirt30000) ++converted;
    }
  }
  ASSERT_GT(converted, 0);
  EXPECT_EQ(audio().starts("player_mines_and_destroys_block") - before, converted);
  // The notice names the dirt that was used up, not the ore it became.
  EXPECT_EQ(s().newDestroyedType, Kind::dirt30000);
  // At 0.04 each, 25 conversions would leave 49. The match also requires that the idle frames cost
  // no energy.
  EXPECT_NEAR(s().player_energy, 50 - 0.04 * converted, 1e-9);
}

TEST_F(FreshWorld, DeepDirtOutsideTheWindowDoesNotConvert) {
  enter_game();
  // Four seconds is past the 3 second delay, so blocks that were active would have drawn by now.
  // The expected number is 60 rows of 23, and count gives 0 because it leaves frozen blocks out.
  frames(4 * 60);
  // Rows 3000 to 5950, every one frozen and so still unconverted.
  EXPECT_EQ(w().count_frozen(Kind::dirt10000), 60 * 23);
  EXPECT_EQ(w().count(Kind::dirt10000), 0);
}

TEST_F(FreshWorld, ABrokenDeeperDirtNeverConverts) {
  enter_game();
  engine::Entity& block = put(Kind::dirt10000, 500, -100);
  const engine::Handle h = block.handle();
  // The block breaks well before its 3 second delay ends. The 4 second wait below then passes that
  // moment, so a draw that outlived the block would show.
  block.hp = 0;
  frames(1);
  EXPECT_EQ(w().get(h), nullptr);
  EXPECT_EQ(s().player_cargo_dirt10000, 1);
  frames(4 * 60);
  EXPECT_EQ(at(525, -75), nullptr) << "nothing comes back in its cell";
}

TEST_F(FreshWorld, DummyDirtNowAndThenTurnsIntoTopDirtAboveRow300) {
  // A kind that nothing places: its one rule, tested on a field of them.
  enter_game();
  int high = 0;
  int low = 0;
  for (double x = 50; x <= 1150; x += 50) {
    for (double y = -500; y <= -50; y += 50) {
      put(Kind::dummy_dirt, x, y);
      if (kind_at(x + 25, y + 25) == Kind::topdirt) ++high;
    }
    // Starting on row 300 itself pins the boundary: that row no longer converts. At 1 in 15, about
    // 15 of these 230 blocks would change if the rule applied here, so a count of zero is not
    // luck.
    for (double y = 300; y <= 750; y += 50) {
      put(Kind::dummy_dirt, x, y);
      if (kind_at(x + 25, y + 25) == Kind::topdirt) ++low;
    }
  }
  EXPECT_GT(high, 3);  // about 1 in 15 of 230
  EXPECT_LT(high, 40);
  EXPECT_EQ(low, 0);
}

}  // namespace
