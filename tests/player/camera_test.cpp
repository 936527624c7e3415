#include "player/camera.h"

#include <gtest/gtest.h>

#include "player/robot.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

TEST(ActivationWindow, ReachesFarSidewaysAndSixHundredAboveAndBelow) {
  engine::View view;
  view.left = 380;
  view.top = 835;
  const engine::Rect r = player::activation_window(view);
  EXPECT_EQ(r.x, 380 - 1200);
  EXPECT_EQ(r.y, 835 - 600);
  EXPECT_EQ(r.w, 440 + 2400);
  EXPECT_EQ(r.h, 330 + 1200);
}

class Camera : public GameFixture {
 protected:
  void SetUp() override { enter_game(); }
  // Puts the robot in a dug cell before any frame runs, while all is awake;
  // it counts as having come to rest there (no fall damage).
  void robot_at(double x, double y) {
    clear(x, y);
    robot().set_position(x, y);
    s().hoverMax = y;
    s().standHeight = y;
  }
};

TEST_F(Camera, TheViewFollowsTheRobotAndStaysInTheScene) {
  struct Case {
    double x, y;
    double left, top;
  };
  const Case cases[] = {
      {950, 150, 730, 0},     // the top of the scene holds the view
      {600, 1000, 380, 835},  // the robot 165 below the top edge, centred across
      {100, 5000, 0, 4835},   // the left edge holds it
      {1150, 5000, 810, 4835}, {600, 14950, 380, 15050 - 330},  // the bottom of the scene
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    w().enter_scene("room_default");
    robot_at(c.x, c.y);
    frames(1);
    ASSERT_EQ(robot().y(), c.y);
    EXPECT_EQ(w().view().left, c.left);
    EXPECT_EQ(w().view().top, c.top);
    EXPECT_EQ(w().view().follow, robot().handle());
  }
}

TEST_F(Camera, TheFirstPassComesOnTheEighthFrameAndThenEveryNinety) {
  frames(7);
  EXPECT_EQ(w().count_frozen(Kind::dirt10000), 0);
  frames(1);
  EXPECT_GT(w().count_frozen(Kind::dirt10000), 0);
  EXPECT_EQ(robot().timers[player::kActivationTimer], 90);
  frames(89);
  EXPECT_EQ(robot().timers[player::kActivationTimer], 1);
  frames(1);
  EXPECT_EQ(robot().timers[player::kActivationTimer], 90);
}

TEST_F(Camera, OnTheSurfaceGroundDeeperThanTheWindowFreezes) {
  frames(8);
  // View 0 to 330: the window ends at y 930. The row at 900 overlaps it; 950 does not.
  for (double x : {0.0, 75.0, 600.0, 1200.0}) {
    EXPECT_NE(at(x + 1, 925), nullptr) << x;
    EXPECT_EQ(at(x + 1, 975), nullptr) << x;
  }
  EXPECT_EQ(w().count(Kind::dirt10000), 0);
  EXPECT_EQ(w().count_frozen(Kind::dirt10000), 60 * 23);
}

TEST_F(Camera, DeepDownOnlyABandAroundTheViewRuns) {
  robot_at(600, 5000);
  frames(8);
  // View top 4835, bottom 5165: the window spans 4235 to 5765.
  EXPECT_EQ(at(75, 4175), nullptr);
  EXPECT_NE(at(75, 4225), nullptr) << "overlaps the window's top";
  EXPECT_NE(at(75, 5775), nullptr) << "overlaps the window's bottom";
  EXPECT_EQ(at(75, 5825), nullptr);
  // Nothing is frozen for being far to the side.
  EXPECT_NE(at(25, 5025), nullptr);
  EXPECT_NE(at(1225, 5025), nullptr);
  EXPECT_EQ(w().count(Kind::dirt), 0) << "the plain band is far above";
}

TEST_F(Camera, AlwaysActiveKindsRunWhereverTheyAre) {
  w().create(Kind::cloud, 100, 20);
  // The layout's generator has made its clouds; it makes no more in these frames.
  const int clouds = w().count(Kind::cloud);
  ASSERT_EQ(w().count(Kind::clouds_generator), 1);
  w().create(Kind::tnt, 600, 14000);
  w().create(Kind::shop_specials_toolbar, 600, 100);
  w().create(Kind::dirt_entry, 600, 14000);  // not exempt, for contrast
  robot_at(600, 8000);
  frames(8);
  EXPECT_EQ(w().count(Kind::tnt), 1);
  EXPECT_EQ(w().count(Kind::shop_specials_toolbar), 1);
  EXPECT_EQ(w().count_frozen(Kind::dirt_entry), 1);
  EXPECT_EQ(w().count(Kind::bedrock), 25);
  EXPECT_EQ(w().count(Kind::top_day), 1);
  EXPECT_EQ(w().count(Kind::shop), 1);
  EXPECT_EQ(w().count(Kind::home0), 1);
  EXPECT_EQ(w().count(Kind::hud_master), 1);
  EXPECT_EQ(w().count(Kind::cloud), clouds);
  EXPECT_EQ(w().count_frozen(Kind::clouds_generator), 1) << "the generator is not exempt";
  EXPECT_EQ(w().count(Kind::player), 1);
}

TEST_F(Camera, AnEntityMadeBetweenPassesRunsUntilTheNextPassJudgesIt) {
  frames(8);  // the first pass: the next comes 90 frames on
  // Far below the window, made after the pass.
  w().create(Kind::dirt_entry, 600, 10000);
  frames(89);
  EXPECT_NE(at(625, 10025), nullptr) << "still running before the next pass";
  frames(1);
  EXPECT_EQ(at(625, 10025), nullptr) << "frozen by the pass";
}

TEST_F(Camera, AsTheRobotGoesDownPassesWakeTheRowsAhead) {
  robot_at(600, 1000);
  frames(8);
  EXPECT_EQ(at(75, 2025), nullptr);
  robot_at(600, 1500);
  frames(90);
  EXPECT_NE(at(75, 2025), nullptr) << "within 600 below the view now";
  EXPECT_EQ(at(75, 200), nullptr) << "more than 600 above the view now";
}

}  // namespace
