#include "hazards/ghost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

#include "sky/clock.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using engine::World;

class GhostTest : public testing_support::GameFixture {
 protected:
  void SetUp() override { enter_game(); }

  // Digs out whole rows (the robot's own cell aside) while every block is
  // still awake, puts the robot at (950, robot_y) and lets the activation pass
  // settle the band around it.
  void dig_rows(double robot_y, const std::vector<double>& rows) {
    s().hoverMax = 0;
    for (double y : rows) {
      for (double x = 50; x <= 1150; x += 50) clear(x, y);
    }
    clear(950, robot_y);
    robot().set_position(950, robot_y);
    frames(100);
  }
  void nightfall() {
    w().first(Kind::top_day)->frame = 1;
    w().first(Kind::top_day)->field(sky::kGeneratedField) = 0;
    frames(1);
  }
  [[nodiscard]] int ghosts_in_row(double y) {
    int n = 0;
    w().for_each(Kind::monster_ghost, [&](engine::Entity& g) { n += g.y() == y ? 1 : 0; });
    return n;
  }
  engine::Entity& ghost_at(double x, double y) {
    // Night with its scan done, so that neither a nightfall nor the day interferes.
    s().day = 0;
    w().first(Kind::top_day)->frame = 1.5;
    w().first(Kind::top_day)->field(sky::kGeneratedField) = 1;
    return w().create(Kind::monster_ghost, x, y);
  }
};

// The scan covers the rows from 600 px above to 600 px below the robot, never
// the robot's own row, and only for a robot 1000 px or more down.
TEST_F(GhostTest, TheSpawnScanCoversTwelveRowsEachWayButNotTheRobotsOwn) {
  struct Case {
    double robot_y;
    double row;
    bool ghosts;
  };
  const Case cases[] = {
      {2000, 1400, true},                       // 600 above
      {2000, 2600, true},                       // 600 below
      {2000, 2000, false},                      // the robot's own row
      {2000, 1300, false},                      // beyond the reach, either way
      {2000, 2700, false}, {1000, 1600, true},  // exactly 1000 down scans
      {950, 1500, false},                       // not yet 1000 down: nothing anywhere
      {950, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "robot y " << c.robot_y << ", row " << c.row);
    enter_game();
    dig_rows(c.robot_y, {c.row});
    nightfall();
    ASSERT_EQ(s().day, 0);
    // Of 22 or 23 open cells, three in ten on average get a ghost.
    if (c.ghosts) {
      EXPECT_GE(ghosts_in_row(c.row), 2);
    } else {
      EXPECT_EQ(ghosts_in_row(c.row), 0);
    }
    EXPECT_EQ(w().count(Kind::monster_ghost), ghosts_in_row(c.row)) << "ghosts only in open cells";
  }
}

// The saved time decides whether a game begins at night, and a night begins
// with one scan however long it lasts.
TEST_F(GhostTest, AGameSavedAtNightBeginsWithOneScan) {
  dig_rows(1500, {1200});
  w().destroy_all(Kind::top_day);
  s().game_time = 1.5;
  w().create(Kind::top_day, 0, 0);
  EXPECT_EQ(s().day, 1);
  frames(1);
  EXPECT_EQ(s().day, 0);
  const int first_night = ghosts_in_row(1200);
  EXPECT_GT(first_night, 0);
  w().destroy_all(Kind::monster_ghost);
  frames(400);
  EXPECT_EQ(w().count(Kind::monster_ghost), 0) << "no second scan in the same night";
}

// Step 1 stops a ghost with anything within 10 px beneath it; stone, gold and
// bedrock have no rule with ghosts, so a ghost sinks through them at the
// 0.135 px per frame that steps 1 and 2 leave it.
TEST_F(GhostTest, AGhostRestsOnDirtAndSinksThroughStoneAndGold) {
  struct Case {
    Kind below;
    double sunk_after_10;
  };
  const Case cases[] = {
      {Kind::dirt, 0},
      {Kind::coal, 0},
      {Kind::stone, 10 * 0.135},
      {Kind::gold, 10 * 0.135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(core::name_of(c.below));
    enter_game();
    frames(10);
    clear(500, 100);
    clear(500, 150);
    put_exactly(c.below, 500, 200);
    engine::Entity& ghost = ghost_at(500, 150);
    ASSERT_EQ(ghost.y(), 150) << "a ghost made on the ground stays in its cell";
    frames(10);
    EXPECT_NEAR(ghost.y(), 150 + c.sunk_after_10, 1e-9);
  }
}

// With nothing below, a ghost falls faster by 0.135 px per frame every frame.
TEST_F(GhostTest, WithNothingBeneathAGhostFallsFasterEveryFrame) {
  frames(10);
  engine::Entity& ghost = ghost_at(500, 150);
  ghost.set_position(500, -400);  // high in the sky, far from anything
  frames(1);
  EXPECT_NEAR(ghost.vspeed, 0.135, 1e-9);
  frames(1);
  EXPECT_NEAR(ghost.vspeed, 0.27, 1e-9);
  EXPECT_NEAR(ghost.y(), -400 + 0.135 + 0.27, 1e-9);
}

TEST(GhostColour, TheHealthBarGoesFromRedWhenEmptyToGreenWhenFull) {
  struct Case {
    double share;
    engine::Color colour;
  };
  const Case cases[] = {
      {0, engine::kRed},      {1, engine::kGreen},
      {0.75, 64 | (96 << 8)},  // 255 × 0.25 red, 128 × 0.75 green
      {0.5, 128 | (64 << 8)}, {-1, engine::kRed},
      {2, engine::kGreen},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hazards::health_colour(c.share), c.colour) << c.share;
  }
}

// The bar shows while the ghost is hurt and within 400 px of the robot,
// filled from the left to its share of hit points.
TEST_F(GhostTest, TheHealthBarShowsAHurtGhostCloseToTheRobot) {
  struct Case {
    double hp;
    double distance;  // gap to the robot, px
    bool bar;
    double right;  // the filled part's right end, from the ghost's x
  };
  const Case cases[] = {
      {75, 300, true, 5},                         // three quarters of x - 10 .. x + 10
      {25, 0, true, -5},   {100, 300, false, 0},  // unhurt
      {75, 400, false, 0},                        // too far
      {75, 399, true, 5},
  };
  frames(10);
  ASSERT_EQ(robot().x(), 950);
  ASSERT_EQ(robot().y(), 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp << ", gap " << c.distance);
    w().destroy_all(Kind::monster_ghost);
    // On the surface row left of the robot, resting on the ground.
    engine::Entity& ghost = ghost_at(0, 0);
    ghost.set_position(950 - 50 - c.distance, 150);
    hazards::monster_hp(ghost) = c.hp;
    frames(1);
    ASSERT_NEAR(World::gap(ghost, robot()), c.distance, 1e-9);
    const double x = ghost.x();
    const double y = ghost.y();
    // Whatever is drawn close over the ghost's top-left corner (the HUD's bars lie elsewhere).
    std::vector<engine::RectCmd> bars;
    for (const auto& cmd : w().draw_list().world) {
      const auto* r = std::get_if<engine::RectCmd>(&cmd);
      if (r && std::abs(r->x1 - (x - 10)) < 20 && std::abs(r->y1 - (y - 10)) < 20) {
        bars.push_back(*r);
      }
    }
    if (!c.bar) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_NEAR(bars[0].x1, x - 10, 1e-9);
    EXPECT_NEAR(bars[0].x2, x + c.right, 1e-9);
    EXPECT_NEAR(bars[0].y2, y - 5, 1e-9);
    EXPECT_FALSE(bars[0].outline);
    EXPECT_EQ(bars[0].color, hazards::health_colour(c.hp / 100));
  }
}

// A ghost drains the robot while the gap between them is below 1, judged with
// the tolerance: a gap a hair below 1 is 1.
TEST_F(GhostTest, ContactDrainsOnlyBelowAGapOfOne) {
  struct Case {
    double gap;
    bool drains;
  };
  const Case cases[] = {{0, true}, {0.5, true}, {1 - 1e-12, false}, {1, false}, {3, false}};
  frames(10);
  ASSERT_EQ(robot().x(), 950);
  ASSERT_EQ(robot().y(), 150);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap);
    w().destroy_all(Kind::monster_ghost);
    engine::Entity& ghost = ghost_at(0, 0);
    ghost.set_position(950 - 50 - c.gap, 150);
    ASSERT_NEAR(World::gap(ghost, robot()), c.gap, 1e-13);
    s().player_health = 50;
    frames(1);
    const double drained = 50 - s().player_health;
    EXPECT_NEAR(drained, c.drains ? hazards::ghost_drain(s().build_level()) : 0, 1e-9);
  }
}

}  // namespace
