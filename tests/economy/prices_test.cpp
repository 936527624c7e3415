// The economy's pure rules: what the hold sells for, where the robot must
// stand, and what the screens and the home charge at each level.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "core/game_state.h"
#include "economy/home.h"
#include "economy/shop.h"
#include "economy/upgrades.h"

namespace {

// NaN compares false with every number, so a level limited by plain comparisons could slip past
// both bounds. The level tables below expect it to read as level 1.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The hold is worth 3 × 2 + 1 × 350 = 356. The sale adds that to the starting 150, giving 506, and
// must also zero the counters, or the same cargo could be sold twice.
TEST(Sale, ThreeDirtAndOneGoldFetch356AndEmptyTheHold) {
  core::GameState s;
  core::reset_to_new_game(s);
  s.player_cargo_dirt = 3;
  s.player_cargo_gold = 1;
  EXPECT_DOUBLE_EQ(economy::cargo_value(s), 356);
  economy::sell_cargo(s);
  EXPECT_DOUBLE_EQ(s.player_money, 150 + 356);
  EXPECT_DOUBLE_EQ(core::currentCargoTotal(s), 0);
}

TEST(Sale, EachCounterSellsAtItsOwnPrice) {
  // A pointer to member picks the counter, so one loop can fill it, sell it and check that it was
  // emptied.
  struct Case {
    double core::GameState::*counter;
    double price;
  };
  const Case kCases[] = {
      {&core::GameState::player_cargo_dirt, 2},      {&core::GameState::player_cargo_dirt10000, 3},
      {&core::GameState::player_cargo_dirt20000, 4}, {&core::GameState::player_cargo_dirt30000, 5},
      {&core::GameState::player_cargo_dirt40000, 6}, {&core::GameState::player_cargo_dirt50000, 7},
      {&core::GameState::player_cargo_stone, 10},    {&core::GameState::player_cargo_copper, 20},
      {&core::GameState::player_cargo_iron, 30},     {&core::GameState::player_cargo_coal, 50},
      {&core::GameState::player_cargo_gold, 350},    {&core::GameState::player_cargo_diamond, 750},
  };
  for (const auto& c : kCases) {
    core::GameState s;
    core::reset_to_new_game(s);
    // With no money to begin with, the balance afterwards is the proceeds alone. Two items rather
    // than one show that the price is multiplied by the quantity: two diamonds must bring 1500.
    s.player_money = 0;
    s.*c.counter = 2;
    economy::sell_cargo(s);
    EXPECT_DOUBLE_EQ(s.player_money, 2 * c.price) << "price " << c.price;
    EXPECT_DOUBLE_EQ(s.*c.counter, 0) << "price " << c.price;
  }
}

TEST(Sale, AnEmptyHoldSellsForNothing) {
  core::GameState s;
  core::reset_to_new_game(s);
  EXPECT_DOUBLE_EQ(economy::cargo_value(s), 0);
}

struct ZoneCase {
  double x;
  double y;
  bool inside;
};

TEST(SaleZone, IsTheColumnAtX200AboveY225WithStrictBounds) {
  // The x bounds are 190 and 210, both outside: 190.1 sells and 190 does not. Height is limited
  // only towards the ground, so a robot at y -50 still sells.
  constexpr ZoneCase kCases[] = {
      {200, 150, true},  {200, 224.9, true}, {200, 225, false}, {200, -50, true},
      {190, 150, false}, {190.1, 150, true}, {210, 150, false}, {209.9, 150, true},
      {150, 150, false}, {250, 150, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(economy::in_sale_zone(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(HomeZone, CoversColumns1000To1100JustAboveTheSurface) {
  // Here y must lie strictly between 100 and 153, while the columns 1000 and 1100 themselves count
  // as inside, unlike the edges of the sale zone.
  constexpr ZoneCase kCases[] = {
      {950, 150, false},   {1000, 150, true},  {1050, 150, true},   {1100, 150, true},
      {1150, 150, false},  {1000, 153, false}, {1000, 152.9, true}, {1000, 100, false},
      {1000, 100.1, true}, {1000, 130, true},  {1000, 200, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(economy::in_home_zone(c.x, c.y), c.inside) << "(" << c.x << ", " << c.y << ")";
  }
}

// What an upgrade screen shows after "Upgrade Cost: " is what it takes.
TEST(UpgradePrice, ShowsWhatItChargesAndInfiniteAtTheTop) {
  // One row ties together three functions that must agree on a level: the text shown, the price
  // charged and the level it works from.
  struct Case {
    double level;
    std::string_view shown;
    double charged;  // 0: no purchase
    int works_from;
  };
  // Fractions are cut down, not rounded: 4.99 works from 4 and costs 1000. Levels outside 1 to 5
  // are pulled to the nearer end, so -3 costs 100 and 6 has nothing left to buy.
  const Case kCases[] = {
      {1, "100", 100, 1},
      {2, "250", 250, 2},
      {3, "500", 500, 3},
      {4, "1000", 1000, 4},
      {5, "Infinite", 0, 5},
      // Only an edited save holds these: they read as the nearest level in range.
      {0, "100", 100, 1},
      {-3, "100", 100, 1},
      {kNaN, "100", 100, 1},
      {2.5, "250", 250, 2},
      {4.99, "1000", 1000, 4},
      {6, "Infinite", 0, 5},
      {std::numeric_limits<double>::infinity(), "Infinite", 0, 5},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(economy::cost_text(c.level), c.shown) << "level " << c.level;
    EXPECT_EQ(economy::effective_level(c.level), c.works_from) << "level " << c.level;
    const auto price = economy::next_level_price(c.level);
    // The table's 0 stands for an empty optional, not for a free upgrade, so the top level must
    // give no price at all.
    if (c.charged == 0) {
      EXPECT_FALSE(price.has_value()) << "level " << c.level;
    } else {
      // An assertion that ends the test, because the next line dereferences the optional.
      ASSERT_TRUE(price.has_value()) << "level " << c.level;
      EXPECT_DOUBLE_EQ(*price, c.charged) << "level " << c.level;
    }
  }
}

TEST(HomePrice, FollowsTheHomeLevelAndStopsAtFive) {
  struct Case {
    double level;
    double refill;
    int frame;
    double price;  // 0: no further level
  };
  // Odd levels follow the same rule as the upgrades: 3.7 reads as 3 (refill 10, frame 2, price
  // 500) and 9 as 5. The frame is the level less one, as frames count from 0.
  const Case kCases[] = {
      {1, 1, 0, 100}, {2, 5, 1, 250}, {3, 10, 2, 500},   {4, 25, 3, 1000},  {5, 50, 4, 0},
      {0, 1, 0, 100}, {9, 50, 4, 0},  {kNaN, 1, 0, 100}, {3.7, 10, 2, 500},
  };
  for (const auto& c : kCases) {
    const economy::HomeLevel& row = economy::home_level(c.level);
    EXPECT_DOUBLE_EQ(row.refill, c.refill) << "home level " << c.level;
    EXPECT_EQ(row.frame, c.frame) << "home level " << c.level;
    const auto price = economy::next_home_price(c.level);
    // An empty price becomes 0 to match the table. That is unambiguous because no real price here
    // is 0.
    EXPECT_EQ(price.value_or(0), c.price) << "home level " << c.level;
  }
}

}  // namespace
