#include "sky/clock.h"

#include <gtest/gtest.h>

#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using testing_support::GameFixture;

class Sky : public GameFixture {
 protected:
  engine::Entity& sky() {
    engine::Entity* e = w().first(Kind::top_day);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // A sky made anew from the given saved time, as the robot's creation makes it.
  engine::Entity& sky_from(double game_time) {
    // The old sky goes first so that only one runs, and the time is stored before the creation
    // that reads it.
    w().destroy_all(Kind::top_day);
    s().game_time = game_time;
    return w().create(Kind::top_day, 0, 0);
  }
};

TEST_F(Sky, ANewGameStartsAtDawnAndNightFallsAThousandFramesLater) {
  enter_game();
  EXPECT_EQ(sky().frame, 0);
  EXPECT_EQ(sky().anim_speed, sky::kClockSpeed);
  frames(1000);
  EXPECT_EQ(s().day, 1);
  EXPECT_EQ(sky().field(sky::kGeneratedField), 0);
  frames(1);
  EXPECT_EQ(s().day, 0);
  EXPECT_EQ(sky().field(sky::kGeneratedField), 1);
}

TEST_F(Sky, TheNightLastsUntilTheFramesWrapThenDayReturns) {
  enter_game();
  const int sky_frames = w().sprite_frames(w().sprite("top_day"));
  // Each picture after the day's adds 1000 frames of night: long enough to meet ghosts in.
  ASSERT_GE(sky_frames, 3);
  engine::Entity& clock = sky_from(sky_frames - 0.1);
  frames(1);
  EXPECT_EQ(s().day, 0);
  // 0.1 before the wrap is about 100 frames.
  frames(95);
  EXPECT_EQ(s().day, 0);
  frames(10);
  EXPECT_LT(clock.frame, 1);
  EXPECT_EQ(s().day, 1);
  EXPECT_EQ(clock.field(sky::kGeneratedField), 0) << "ready for the next night";
}

TEST_F(Sky, StartsFromTheSavedTime) {
  enter_game();
  struct Case {
    double game_time;
    double frame;
    double day_after_first_update;
  };
  const Case cases[] = {{0, 0, 1},       {-3, 0, 1},      {1e-10, 0, 1},  // within the tolerance of 0
                        {0.5, 0.5, 1},   {1.5, 1.5, 0},   {1.234, 1.234, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game_time);
    engine::Entity& clock = sky_from(c.game_time);
    EXPECT_DOUBLE_EQ(clock.frame, c.frame);
    EXPECT_EQ(s().day, 1) << "a new sky begins as day";
    frames(1);
    EXPECT_EQ(s().day, c.day_after_first_update);
    EXPECT_EQ(clock.field(sky::kGeneratedField), c.day_after_first_update == 0 ? 1 : 0);
  }
}

TEST_F(Sky, OneNightfallPerNight) {
  enter_game();
  engine::Entity& clock = sky_from(1.5);
  frames(1);
  ASSERT_EQ(clock.field(sky::kGeneratedField), 1);
  // Later in the same night nothing starts again, even with day forced back.
  s().day = 1;
  frames(100);
  EXPECT_EQ(s().day, 1) << "no second nightfall set day to 0";
}

TEST_F(Sky, InTheMenusTheSkyOnlyAnimates) {
  w().enter_scene("menu_main");
  // Set to 0 before the sky is created, so the check covers creation as well as the updates: in a
  // menu neither may turn day back to 1.
  s().day = 0;
  engine::Entity& clock = w().create(Kind::top_day, 0, 0);
  clock.frame = 0.5;
  frames(10);
  EXPECT_EQ(s().day, 0);
  EXPECT_NEAR(clock.frame, 0.51, 1e-9);
}

TEST_F(Sky, TheRobotMakesANewSkyWhenNoneIsLeft) {
  enter_game();
  frames(1);
  w().destroy_all(Kind::top_day);
  frames(1);
  ASSERT_EQ(w().count(Kind::top_day), 1);
  EXPECT_EQ(sky().x(), 0);
  EXPECT_EQ(sky().y(), 0);
}

}  // namespace
