/*
 * Checks the rules that core functions apply to a GameState as plain value arithmetic, with no
 * session, world or frame involved. Every test begins with a state from new_game(), writes the
 * fields it cares about directly, calls one core function and compares the fields or the return
 * value. Maxima and the cargo level are stored fields, so a test that changes a shop level has to
 * call update_derived_values() before it reads them. The table tests build a new state for each
 * case, so no case sees what an earlier one left behind.
 */
#include "core/game_state.h"

#include <gtest/gtest.h>

namespace {

using core::GameState;

GameState new_game() {
  GameState s;
  core::reset_to_new_game(s);
  return s;
}

TEST(GameState, NewGameHoldsTheStartingMoneySpecialsAndLevels) {
  const GameState s = new_game();
  EXPECT_EQ(s.player_money, 150);
  EXPECT_EQ(s.player_health, 100);
  EXPECT_EQ(s.player_energy, 100);
  EXPECT_EQ(core::currentCargoTotal(s), 0);

  struct Row {
    // A reference into the state under test, so that state must outlive the table.
    const core::ShopRow& row;
    const char* name;
    double owned;
    double level;
  };
  const Row rows[] = {
      {s.player_shop_robot[0], "Build Upgrade", 1, 1},
      {s.player_shop_robot[1], "Energy Upgrade", 1, 1},
      {s.player_shop_robot[2], "Booster Upgrade", 1, 1},
      {s.player_shop_mining[0], "Lighting Upgrade", 1, 1},
      {s.player_shop_mining[1], "Cargo Upgrade", 1, 1},
      {s.player_shop_mining[2], "Miner Upgrade", 1, 1},
      {s.player_shop_special[0], "Energy Bar", 0, 1},
      {s.player_shop_special[1], "First Aid Kit", 0, 1},
      {s.player_shop_special[2], "Call for Help", 0, 3},
      {s.player_shop_special[3], "Teleport Home", 0, 1},
      {s.player_shop_special[4], "TNT", 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.row.name, r.name);
    EXPECT_EQ(r.row.owned, r.owned);
    EXPECT_EQ(r.row.level, r.level);
  }
}

TEST(GameState, ResetForgetsAPlayedGame) {
  GameState s = new_game();
  // One value is dirtied in each of several areas (money, cargo, a shop row, the shop view), so a
  // reset that skips an area shows up.
  s.player_money = 12345;
  s.player_cargo_gold = 4;
  s.player_shop_mining[0].level = 5;
  s.lastShopView = 23;
  core::reset_to_new_game(s);
  EXPECT_EQ(s.player_money, 150);
  EXPECT_EQ(s.player_cargo_gold, 0);
  EXPECT_EQ(s.lighting_level(), 1);
  EXPECT_EQ(s.lastShopView, 0);
}

TEST(GameState, CargoTotalCountsEveryCounterOnce) {
  GameState s = new_game();
  // A counter added to GameState must be listed here by hand: left out, it stays at its reset
  // value and the sum cannot reveal it.
  double GameState::*const counters[] = {
      &GameState::player_cargo_dirt,      &GameState::player_cargo_dirt10000,
      &GameState::player_cargo_dirt20000, &GameState::player_cargo_dirt30000,
      &GameState::player_cargo_dirt40000, &GameState::player_cargo_dirt50000,
      &GameState::player_cargo_copper,    &GameState::player_cargo_iron,
      &GameState::player_cargo_coal,      &GameState::player_cargo_stone,
      &GameState::player_cargo_gold,      &GameState::player_cargo_diamond,
  };
  double expected = 0;
  double amount = 1;
  for (auto counter : counters) {
    s.*counter = amount;  // distinct powers of two: a missed or doubled counter shows
    expected += amount;
    amount *= 2;
  }
  // The amounts run from 1 to 2048 and sum to 4095. If gold (1024) were missed the total would be
  // 3071, so the difference names the culprit.
  EXPECT_EQ(core::currentCargoTotal(s), expected);
}

TEST(GameState, HoldIsFullAtExactlyTenItemsPerCargoLevel) {
  struct Case {
    double cargo_level;
    double items;
    bool room;
  };
  const Case cases[] = {
      {1, 9, true},   {1, 10, false}, {1, 11, false}, {3, 29, true}, {3, 30, false},
      {1, 10 - 1e-12, false},  // within the tolerance of full
  };
  for (const Case& c : cases) {
    GameState s = new_game();
    // Sets the derived cargo level itself, not the shop row, because cargoHasRoom() is called here
    // without update_derived_values().
    s.player_cargo = c.cargo_level;
    s.player_cargo_coal = c.items;
    EXPECT_EQ(core::cargoHasRoom(s), c.room) << c.cargo_level << " / " << c.items;
  }
}

TEST(GameState, AddHealthAndEnergyRiseToTheMaximum) {
  struct Case {
    const char* what;
    double value;
    double amount;
    double result;
    double after;
  };
  // The result does not mean "changed": 100 + 5 stays at 100 yet returns 1, while 130 + 5 is cut
  // to 100 and returns 0. Lowering 60 by 10 also returns 0.
  const Case cases[] = {
      {"at the maximum: no change, yet 1", 100, 5, 1, 100},
      {"rises", 50, 20, 1, 70},
      {"rises past the maximum: capped", 95, 20, 1, 100},
      {"above the maximum before the clamp: set to it", 130, 5, 0, 100},
      {"a negative amount lowers it", 60, -10, 0, 50},
      {"nothing added", 60, 0, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = new_game();
    s.player_health = c.value;
    EXPECT_EQ(core::addHealth(s, c.amount), c.result);
    EXPECT_DOUBLE_EQ(s.player_health, c.after);
    EXPECT_EQ(s.player_energy, 100) << "addHealth left energy alone";

    // Starts over so that the health written above cannot spoil the check that addEnergy leaves it
    // at 100.
    s = new_game();
    s.player_energy = c.value;
    EXPECT_EQ(core::addEnergy(s, c.amount), c.result);
    EXPECT_DOUBLE_EQ(s.player_energy, c.after);
    EXPECT_EQ(s.player_health, 100) << "addEnergy left health alone";
  }
}

TEST(GameState, MaximaFollowTheStartedLevel) {
  GameState s = new_game();
  // A fractional level counts as the next whole one: 2.5 gives a maximum of 3 * 100 = 300, not 250
  // or 200.
  s.player_shop_robot[0].level = 2.5;
  s.player_shop_robot[1].level = 4;
  s.player_shop_mining[1].level = 3;
  s.player_shop_mining[2].level = 5;
  s.player_health = 80;
  core::update_derived_values(s);
  EXPECT_EQ(s.player_health_max, 300);
  EXPECT_EQ(s.player_energy_max, 400);
  EXPECT_EQ(s.player_cargo, 3);
  EXPECT_EQ(s.player_pickaxe, 5);
  EXPECT_EQ(s.player_health, 80) << "a new build level leaves health as it was";
}

TEST(GameState, ClampsCutHealthEnergyAndMoneyButNeverRaiseHealth) {
  struct Case {
    const char* what;
    double health, energy, money;
    double health_after, energy_after, money_after;
  };
  // The limits are asymmetric: energy is held between 0 and its maximum, but health is only cut
  // from above, so -5 survives for death to be recognised. The maxima of 100 come from the reset.
  const Case cases[] = {
      {"in range: untouched", 40, 50, 500, 40, 50, 500},
      {"energy below 0", 40, -0.3, 500, 40, 0, 500},
      {"energy over the maximum", 40, 120, 500, 40, 100, 500},
      {"health over the maximum", 200, 50, 500, 100, 50, 500},
      {"health below 0 stays: that is death", -5, 50, 500, -5, 50, 500},
      {"money over the cap", 40, 50, 100500, 40, 50, 99999},
      {"money at the cap", 40, 50, 99999, 40, 50, 99999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = new_game();
    s.player_health = c.health;
    s.player_energy = c.energy;
    s.player_money = c.money;
    core::apply_clamps(s);
    EXPECT_DOUBLE_EQ(s.player_health, c.health_after);
    EXPECT_DOUBLE_EQ(s.player_energy, c.energy_after);
    EXPECT_DOUBLE_EQ(s.player_money, c.money_after);
  }
}

}  // namespace
