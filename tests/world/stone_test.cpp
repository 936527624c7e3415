#include "world/stone.h"

#include <gtest/gtest.h>

#include "tests/core/game_fixture.h"
#include "world/ore.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

// A dug pocket two cells tall at (kX, kY) and (kX, kY + 50), with the robot
// parked on the surface, far from it.
class Stones : public GameFixture {
 protected:
  static constexpr double kX = 600;
  static constexpr double kY = 600;

  void SetUp() override {
    enter_game();
    frames(1);
    clear(kX, kY);
    clear(kX, kY + 50);
    floor_ = &put_exactly(Kind::dirt, kX, kY + 100);
  }

  [[nodiscard]] static double timer(const engine::Entity& stone) {
    return stone.field(world::kStoneTimerField);
  }
  [[nodiscard]] static double has_fallen(const engine::Entity& stone) {
    return stone.field(world::kStoneHasFallenField);
  }

  engine::Entity* floor_ = nullptr;
};

TEST_F(Stones, AnythingWithin099PxBelowHoldsAStoneUp) {
  struct Case {
    const char* what;
    double gap;  // from the stone's bottom to the floor's top; below 0 they overlap
    bool supported;
  };
  const Case cases[] = {
      {"sunk 0.5 px into it", -0.5, true}, {"touching", 0, true},    {"0.5 px above", 0.5, true},
      {"0.98 px above", 0.98, true},       {"1 px above", 1, false}, {"2 px above", 2, false},
  };
  engine::Entity& stone = w().create(Kind::stone, kX, kY);
  for (const Case& c : cases) {
    stone.set_y(kY + 50 - c.gap);
    EXPECT_EQ(world::stone_supported(w(), stone), c.supported) << c.what;
  }
}

TEST_F(Stones, SupportOfEveryKindFrozenOrNotButNeverTheDestroyed) {
  engine::Entity& stone = w().create(Kind::stone, kX, kY + 50);
  ASSERT_TRUE(world::stone_supported(w(), stone));

  // Frozen ground is still ground.
  w().deactivate_outside({kX, kY, 50, 100}, nullptr);
  ASSERT_FALSE(floor_->active());
  EXPECT_TRUE(world::stone_supported(w(), stone));
  w().activate_all();

  w().destroy(*floor_);
  EXPECT_FALSE(world::stone_supported(w(), stone));

  // Not only terrain: a charge, the robot.
  for (Kind kind : {Kind::tnt, Kind::player}) {
    SCOPED_TRACE(core::name_of(kind));
    engine::Entity& e = kind == Kind::player ? robot() : w().create(kind, kX + 10, kY + 100);
    const double x = e.x(), y = e.y();
    e.set_position(kX + 10, kY + 100);
    EXPECT_TRUE(world::stone_supported(w(), stone));
    if (kind == Kind::player) {
      e.set_position(x, y);
    } else {
      w().destroy(e);
    }
    EXPECT_FALSE(world::stone_supported(w(), stone));
  }
}

// The stone in the cell right over the robot: crushed at 1 + build level / 5 a
// frame, the stone left where it stopped.
TEST_F(Stones, TheRobotUnderAStoneIsCrushedByBuildLevel) {
  const double crush[] = {1.2, 1.4, 1.6, 1.8, 2.0};
  engine::Entity& stone = w().create(Kind::stone, kX, kY - 0.4);
  robot().set_position(kX, kY + 50);
  for (int level = 1; level <= 5; ++level) {
    s().player_shop_robot[0].level = level;
    s().player_health = 100;
    world::update_stone(w(), stone);
    EXPECT_DOUBLE_EQ(s().player_health, 100 - crush[level - 1]) << "level " << level;
    EXPECT_DOUBLE_EQ(stone.y(), kY - 0.4) << "not snapped over the robot";
    EXPECT_EQ(stone.vspeed, 0);
  }
}

// Supported, the stone snaps into its cell unless it is the stone found 1 px
// over the robot; it crushes while the point 5 px over the robot lies in it.
TEST_F(Stones, OnlyTheStoneRightOverTheRobotStaysUnsnappedAndCrushes) {
  struct Case {
    const char* what;
    double robot_x;
    double stone_y;
    double y_after;
    bool crushes;
  };
  const Case cases[] = {
      {"on the floor, robot far", kX + 300, kY + 50.6, kY + 50, false},
      {"on the floor, robot in the next column", kX + 50, kY + 49.5, kY + 50, false},
      {"on the robot", kX, kY - 0.4, kY - 0.4, true},
      {"on the robot half a step aside", kX - 10, kY - 0.4, kY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Entity& stone = w().create(Kind::stone, kX, c.stone_y);
    robot().set_position(c.robot_x, kY + 50);
    s().player_health = 100;
    world::update_stone(w(), stone);
    EXPECT_DOUBLE_EQ(stone.y(), c.y_after);
    EXPECT_EQ(s().player_health < 100, c.crushes);
    EXPECT_EQ(stone.vspeed, 0);
    EXPECT_EQ(stone.gravity, 0);
    w().destroy(stone);
  }
}

TEST_F(Stones, ACountOf130ThenASteadyFall) {
  engine::Entity& stone = w().create(Kind::stone, kX, kY);
  for (int i = 1; i < 130; ++i) world::update_stone(w(), stone);
  EXPECT_EQ(timer(stone), 129);
  EXPECT_EQ(has_fallen(stone), 0);
  EXPECT_EQ(stone.gravity, 0);
  world::update_stone(w(), stone);
  EXPECT_EQ(timer(stone), 0);
  EXPECT_EQ(has_fallen(stone), 1);
  EXPECT_DOUBLE_EQ(stone.gravity, 0.2);
  EXPECT_EQ(stone.gravity_direction, 270);
  EXPECT_DOUBLE_EQ(stone.vspeed, 0.01);
  // Whatever speed the fall has reached, each frame without support sets it back.
  stone.vspeed = 7;
  world::update_stone(w(), stone);
  EXPECT_DOUBLE_EQ(stone.vspeed, 1.01);
  EXPECT_EQ(timer(stone), 0);
}

TEST_F(Stones, BorderStonesRunNothing) {
  for (double x : {world::kLeftBorder, world::kRightBorder}) {
    engine::Entity& stone = w().create(Kind::stone, x, 30.5);  // in the air, off the grid
    robot().set_position(x, 80.5);
    s().player_health = 100;
    for (int i = 0; i < 200; ++i) world::update_stone(w(), stone);
    EXPECT_EQ(timer(stone), 0) << x;
    EXPECT_EQ(has_fallen(stone), 0) << x;
    EXPECT_EQ(stone.y(), 30.5) << x;
    EXPECT_EQ(s().player_health, 100) << x;
    w().destroy(stone);
  }
}

}  // namespace
