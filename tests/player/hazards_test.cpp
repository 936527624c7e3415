/*
 * Calls each of the robot's hazard functions directly with prepared state and checks the health,
 * timers and reference heights it leaves. Depth, fall and timer cases share one robot and run
 * without frames in between, so physics cannot move it and each case sets every value its function
 * depends on. The death test does run frames, because the change of scene shows only after one.
 */
#include "player/hazards.h"

#include <gtest/gtest.h>

#include "core/identity.h"
#include "persistence/save.h"
#include "player/robot.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;

// The functions read the build level, health and reference heights from the shared state and the
// position and motion from the robot, so both must exist before a test body starts.
class HazardsTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    enter_game();
    frames(2);
  }
};

TEST_F(HazardsTest, DepthDamageByBandAndBuildLevel) {
  struct Case {
    double y;
    double level;
    double drop;
  };
  // The damage is 1, 3, 5, 10 or 15 by depth band, divided by the build level: at y 5000 and level
  // 4, 5 / 4 = 1.25. The limits 1000, 3000, 7500, 12500 and 15000 belong to no band and do no
  // damage, and neither does anything deeper.
  const Case cases[] = {
      {150, 1, 1},
      {999.9, 1, 1},
      {1000, 1, 0},
      {1000.1, 1, 3},
      {2999, 1, 3},
      {3000, 1, 0},
      {7499, 1, 5},
      {7500, 1, 0},
      {7501, 1, 10},
      {12500, 1, 0},
      {12501, 1, 15},
      {14999, 1, 15},
      {15000, 1, 0},
      {20000, 1, 0},
      {600, 2, 0.5},
      {5000, 2, 2.5},
      {5000, 4, 1.25},
      {13000, 5, 3},
      {600, 0.5, 2},
      {600, 2.5, 0.4},
      // A level of 0 or below (only a hand-edited save holds one) counts as 1:
      // no infinite damage, no healing.
      {600, 0, 1},
      {5000, -2, 5},
  };
  engine::Entity& r = robot();
  for (const Case& c : cases) {
    s().player_shop_robot[0].level = c.level;
    s().player_health = 50;
    r.set_y(c.y);
    player::depth_damage(w(), r);
    EXPECT_DOUBLE_EQ(s().player_health, 50 - c.drop) << "y " << c.y << " level " << c.level;
  }
}

TEST_F(HazardsTest, TheDepthTimerIsArmedOnlyBelowTheSurfaceAndOnlyWhenIdle) {
  struct Case {
    double y;
    double before;
    double after;
  };
  // -1 means idle. Only y above 200 arms the timer, to 900; a running timer at 37 is neither
  // restarted below ground nor stopped on the surface.
  const Case cases[] = {
      {150, -1, -1},   {200, -1, -1},  {200.5, -1, 900},
      {5000, -1, 900}, {5000, 37, 37}, {150, 37, 37},
  };
  engine::Entity& r = robot();
  for (const Case& c : cases) {
    r.set_y(c.y);
    r.timers[player::kDepthTimer] = c.before;
    player::arm_depth_timer(w(), r);
    EXPECT_EQ(r.timers[player::kDepthTimer], c.after) << "y " << c.y << " timer " << c.before;
  }
}

TEST_F(HazardsTest, FallDamageWhenComingToRestFarBelowTheReference) {
  struct Case {
    double gravity, vspeed;  // at rest: both 0
    double hover, y, level;
    double drop;
    double hover_after, stand_after;
  };
  // A fall of more than 300 costs 0.035 per unit plus 1.5 per build level: 350 at level 1 is 12.25
  // + 1.5 = 13.75, and at level 5 it is 12.25 + 7.5 = 19.75. A harmful landing moves hoverMax to
  // the landing height, so the same fall is not charged twice; a harmless one leaves it.
  const Case cases[] = {
      {0, 0, 150, 450, 1, 0, 150, 450},              // exactly 300: unhurt
      {0, 0, 150, 500, 1, 13.75, 500, 500},          // 350 at build level 1
      {0, 0, 150, 500, 5, 19.75, 500, 500},          // and at level 5
      {0, 0, 400, 1000, 1, 22.5, 1000, 1000},        // a release at 400 over a deep shaft
      {0, 0, 150, 450.5, 1, 12.0175, 450.5, 450.5},  // just past 300
      {0.5, 0, 150, 1000, 1, 0, 150, -7},            // still falling: nothing, not even standHeight
      {0, 2, 150, 1000, 1, 0, 150, -7},
      {0, 0, 0, 1000, 1, 0, 0, 1000},    // no reference: no damage
      {0, 0, 150, 100, 1, 0, 150, 100},  // above the reference
      // A level of 0 or below (a hand-edited save) counts as 1: a fall never heals.
      {0, 0, 150, 500, 0, 13.75, 500, 500},
      {0, 0, 150, 500, -20, 13.75, 500, 500},
  };
  engine::Entity& r = robot();
  for (const Case& c : cases) {
    s().player_shop_robot[0].level = c.level;
    s().player_health = 100;
    s().hoverMax = c.hover;
    // No case rests at -7, so finding it afterwards proves that standHeight was not written.
    s().standHeight = -7;
    r.gravity = c.gravity;
    r.vspeed = c.vspeed;
    r.set_y(c.y);
    player::fall_damage(w(), r);
    const std::string what = "hover " + std::to_string(c.hover) + " y " + std::to_string(c.y);
    EXPECT_DOUBLE_EQ(s().player_health, 100 - c.drop) << what;
    EXPECT_EQ(s().hoverMax, c.hover_after) << what;
    EXPECT_EQ(s().standHeight, c.stand_after) << what;
  }
}

TEST_F(HazardsTest, DeathDeletesBothFilesAndEntersTheMainMenu) {
  for (std::string_view name : {core::kSaveFile, core::kAchievementsFile}) {
    engine::IniFile f = w().storage().open(name);
    f.write_real("S", "k", 1);
    ASSERT_TRUE(f.close());
  }
  // Any health above zero is still alive, however small, and keeps the files.
  s().player_health = 0.4;
  player::death_test(w(), robot());
  EXPECT_TRUE(persistence::save_exists(w()));
  frames(1);
  EXPECT_EQ(w().scene_name(), "room_default");

  s().player_health = 0;
  player::death_test(w(), robot());
  // The files go during the call itself, before the next frame brings the menu.
  EXPECT_FALSE(persistence::save_exists(w()));
  EXPECT_FALSE(w().storage().exists(core::kAchievementsFile));
  frames(1);
  EXPECT_EQ(w().scene_name(), "menu_main");
}

}  // namespace
