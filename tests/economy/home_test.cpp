// The house that a tap on the home building buys through is the one of the
// frame shown, whatever number the frame holds.
#include "economy/home.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/economy/fixture.h"

namespace {

using core::Kind;

class Home : public economy_test::GameScene {};

// House 0's tap area starts at x 37 and y 36, house 4's at x 17 and y 46:
// (40, 40) lies only in the first, (20, 50) only in the last.
TEST_F(Home, AFrameOutOfTheTableTapsTheNearestHouse) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  ASSERT_FALSE(economy::kHomeLevels[0].tap.contains(20, 50));
  ASSERT_TRUE(economy::kHomeLevels[4].tap.contains(20, 50));
  ASSERT_TRUE(economy::kHomeLevels[0].tap.contains(40, 40));
  ASSERT_FALSE(economy::kHomeLevels[4].tap.contains(40, 40));
  struct Case {
    double frame;
    engine::Vec2 at;  // from the building's position
    bool buys;
  };
  const Case cases[] = {
      {kNaN, {40, 40}, true},   {kNaN, {20, 50}, false},
      {-3, {40, 40}, true},     {1e300, {20, 50}, true},
      {1e300, {40, 40}, false}, {std::numeric_limits<double>::infinity(), {20, 50}, true},
  };
  engine::Entity* home = w().first(Kind::home0);
  ASSERT_NE(home, nullptr);
  robot().set_position(1000, 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " at " << c.at.x << ", " << c.at.y);
    s().player_home = 1;
    s().player_money = 10000;
    home->frame = c.frame;
    tap_at(home->x() + c.at.x, home->y() + c.at.y);
    EXPECT_EQ(s().player_home, c.buys ? 2 : 1);
    frames();
  }
}

}  // namespace
