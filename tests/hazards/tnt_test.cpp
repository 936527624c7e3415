#include "hazards/tnt.h"

#include <gtest/gtest.h>

#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

// The robot standing on the surface, where no depth damage runs.
class Tnt : public GameFixture {
 protected:
  void SetUp() override {
    enter_game();
    frames(2);
    ASSERT_EQ(robot().y(), 150);
  }
};

TEST_F(Tnt, TheExplosionBurnsTheRobotEveryFrameByBuildLevel) {
  const double burn[] = {12, 14, 16, 18, 20};
  for (int level = 1; level <= 5; ++level) {
    s().player_shop_robot[0].level = level;
    s().player_health = 100;
    engine::Entity& blast = w().create(Kind::explosion, robot().x() - 38, robot().y() - 50);
    frames(1);
    EXPECT_DOUBLE_EQ(s().player_health, 100 - burn[level - 1]) << "level " << level;
    w().destroy(blast);
  }
  // Beside it, not touching: nothing.
  s().player_health = 100;
  w().create(Kind::explosion, robot().x() + 50, robot().y() - 50);
  frames(1);
  EXPECT_EQ(s().player_health, 100);
}

TEST_F(Tnt, AChargeSettlesOntoWhateverLiesBelowOfAnyKind) {
  const double x = robot().x() + hazards::kChargeOffsetX;
  engine::Entity& charge = w().create(Kind::tnt, x, 0);
  frames(1);
  EXPECT_EQ(charge.y(), 100) << "on the robot's head";
  EXPECT_EQ(charge.x(), x);
  robot().set_x(robot().x() - 50);
  frames(1);
  EXPECT_EQ(charge.y(), 150) << "on the ground, once the robot is gone";
  EXPECT_EQ(charge.vspeed, 0);
  EXPECT_EQ(charge.gravity, 0);
}

TEST_F(Tnt, AnotherChargeAtABlastPointIsPassedOverAndGoesOffOnItsOwn) {
  const double rx = robot().x();
  engine::Entity& first = w().create(Kind::tnt, rx + 12, 150);
  frames(1);
  // The second stands in the cell to the right, on the ground row.
  engine::Entity& second = w().create(Kind::tnt, rx + 62, 150);
  const engine::Handle a = first.handle();
  const engine::Handle b = second.handle();
  frames(89);
  EXPECT_EQ(w().get(a), nullptr);
  ASSERT_NE(w().get(b), nullptr) << "a charge is no terrain";
  EXPECT_EQ(w().count(Kind::explosion), 1);
  frames(1);
  EXPECT_EQ(w().get(b), nullptr);
  EXPECT_EQ(audio().starts("player_uses_tnt_special"), 2);
}

// The charge is always active; the ground around it may not be. Its blast
// then finds nothing, yet still sounds, costs its energy and leaves an explosion.
TEST_F(Tnt, AChargeAmongFrozenGroundDestroysNothing) {
  const double y = 5000;
  for (double dx = -50; dx <= 50; dx += 50) clear(600 + dx, y);
  engine::Entity& charge = w().create(Kind::tnt, 612, y);
  frames(10);  // the activation pass freezes the deep ground
  ASSERT_TRUE(charge.active());
  ASSERT_FALSE(w().at_point(575, y + 75));
  const int frozen = w().count_frozen(Kind::dirt) + w().count_frozen(Kind::dirt10000) +
                     w().count_frozen(Kind::stone) + w().count_frozen(Kind::coal);
  s().player_energy = 50;
  s().newDestroyedType.reset();
  frames(80);
  EXPECT_EQ(w().count(Kind::tnt), 0);
  EXPECT_EQ(w().count_frozen(Kind::dirt) + w().count_frozen(Kind::dirt10000) +
                w().count_frozen(Kind::stone) + w().count_frozen(Kind::coal),
            frozen);
  EXPECT_FALSE(s().newDestroyedType.has_value());
  EXPECT_NEAR(s().player_energy, 50 - hazards::kBlastEnergy, 1e-9);
  EXPECT_EQ(audio().starts("player_uses_tnt_special"), 1);
  EXPECT_EQ(w().count(Kind::explosion), 1);
}

}  // namespace
