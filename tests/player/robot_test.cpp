/*
 * Runs the robot through whole game frames and checks what its update leaves in the entity, the
 * shared state and the audio. The fixture enters a new game for each test; a test then digs or
 * places cells, sets positions or state, sends key or pointer input, and compares the result after
 * some frames. Positions are top-left corners on a 50 px grid with y growing downward. Cells have
 * to be dug or placed before the frames that should react to them.
 */
#include "player/robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "player/camera.h"
#include "tests/core/game_fixture.h"

namespace {

using core::Kind;
using engine::key::left;
using engine::key::right;
using testing_support::GameFixture;

class Robot : public GameFixture {
 protected:
  void SetUp() override { enter_game(); }

  // Empties the cells of column x from row y0 to row y1 (top edges).
  void dig_column(double x, double y0, double y1) {
    // Both ends are included: 200 to 1000 clears 17 cells, and a robot falling in rests at y 1000
    // if a block has its top at 1050.
    for (double y = y0; y <= y1; y += 50) clear(x, y);
  }
  // Holds the pointer on the robot for the frames, following it as it moves.
  void hold_on_robot(int n) {
    // The pointer is aimed anew before each frame because the robot moves during the frame; aimed
    // once, it would soon miss a climbing robot.
    for (int i = 0; i < n; ++i) {
      pointer_move(robot().x() + 25, robot().y() + 25);
      frames(1);
    }
  }
  void press_on_robot() { pointer_down(robot().x() + 25, robot().y() + 25); }
  void release_on_robot() {
    pointer_move(robot().x() + 25, robot().y() + 25);
    pointer_up();
  }
};

TEST_F(Robot, ANewRobotStandsOnTheSurfaceFacingLeft) {
  frames(1);
  EXPECT_EQ(robot().x(), 950);
  EXPECT_EQ(robot().y(), 150);
  EXPECT_EQ(robot().frame, player::kFrameLeftGround);
  EXPECT_EQ(s().lastDirection, -1);
  EXPECT_EQ(s().player_energy, 100) << "the 20 on entering is cut to the maximum";
  EXPECT_EQ(s().hoverMax, 150);
  EXPECT_EQ(s().standHeight, 150);
  EXPECT_EQ(w().count(Kind::top_day), 1);
  EXPECT_TRUE(audio().playing("sound_background_default"));
  EXPECT_EQ(audio().master(), 0) << "silent for the first 15 frames";
  EXPECT_EQ(robot().anim_speed, 0);
}

TEST_F(Robot, ReenteringTheSceneKeepsOneSkyAndOneMusic) {
  frames(3);
  w().enter_scene("room_default");
  frames(1);
  EXPECT_EQ(w().count(Kind::top_day), 1);
  EXPECT_EQ(w().count(Kind::player), 1);
  EXPECT_EQ(audio().starts("sound_background_default"), 1) << "the music plays on";
}

// One frame of the robot's update derives the maxima from the levels first and
// then clamps against them.
TEST_F(Robot, EachUpdateDerivesTheMaximaThenClamps) {
  struct Case {
    const char* what;
    double build, energy_level;
    double health, energy, money;
    double health_after, energy_after, money_after, health_max_after;
  };
  // The first case tells the two orders apart: build level 2 gives a maximum of 200, so health 150
  // survives, while clamping first against the old 100 would cut it. Level 2.5 rounds up to 3,
  // hence 300.
  const Case cases[] = {
      {"a new build level keeps health above the old maximum", 2, 1, 150, 50, 150, 150, 50, 150,
       200},
      {"a fractional level counts as the next one up", 2.5, 1, 290, 50, 150, 290, 50, 150, 300},
      {"health over the maximum is cut", 1, 1, 180, 50, 150, 100, 50, 150, 100},
      {"a sale over the cap leaves exactly 99999", 1, 1, 100, 50, 100500, 100, 50, 99999, 100},
      {"energy pushed below 0 reads 0", 1, 1, 100, -0.3, 150, 100, 0, 150, 100},
      {"energy over a raised maximum stays", 1, 3, 100, 250, 150, 100, 250, 150, 100},
      {"energy over the maximum is cut", 1, 1, 100, 130, 150, 100, 100, 150, 100},
  };
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s().player_shop_robot[0].level = c.build;
    s().player_shop_robot[1].level = c.energy_level;
    s().player_health = c.health;
    s().player_energy = c.energy;
    s().player_money = c.money;
    frames(1);
    EXPECT_DOUBLE_EQ(s().player_health_max, c.health_max_after);
    EXPECT_DOUBLE_EQ(s().player_health, c.health_after);
    EXPECT_DOUBLE_EQ(s().player_energy, c.energy_after);
    EXPECT_DOUBLE_EQ(s().player_money, c.money_after);
  }
}

TEST_F(Robot, TheFirstPressForTheOtherSideTurnsTheNextSteps) {
  frames(1);
  // The robot starts facing left, so right only turns it and the first left turns it back. The
  // second left moves it one cell of 50 px and costs 0.1 energy.
  key_tap(right);
  EXPECT_EQ(robot().x(), 950) << "turning does not move";
  EXPECT_EQ(robot().frame, player::kFrameRightGround);
  EXPECT_EQ(s().lastDirection, 1);
  EXPECT_EQ(s().player_energy, 100);

  key_tap(left);
  EXPECT_EQ(robot().x(), 950);
  EXPECT_EQ(s().lastDirection, -1);

  key_tap(left);
  EXPECT_EQ(robot().x(), 900);
  EXPECT_NEAR(s().player_energy, 99.9, 1e-9);
  EXPECT_EQ(robot().frame, player::kFrameLeftGround);
}

TEST_F(Robot, RefusedStepsTurnButNeitherMoveNorSpend) {
  struct Case {
    const char* what;
    double energy;
    double shop_view;
    bool blocked;
  };
  const Case cases[] = {
      {"no energy", 0, 0, false},
      {"shop view open", 100, 20, false},
      {"cell taken by a stone", 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entering again puts the robot back at 950 facing left, so the left key asks for a step, not
    // for a turn.
    w().enter_scene("room_default");
    frames(1);
    if (c.blocked) put(Kind::stone, 900, 150);
    s().player_energy = c.energy;
    s().lastShopView = c.shop_view;
    key_tap(left);
    EXPECT_EQ(robot().x(), 950);
    EXPECT_NEAR(s().player_energy, c.energy, 1e-9);
    key_tap(right);
    EXPECT_EQ(s().lastDirection, 1) << "the turn still happens";
    s().lastShopView = 0;
  }
}

TEST_F(Robot, AnOpenShopPanelIgnoresTheArrowKeys) {
  frames(1);
  // The panel entity alone blocks the keys. Unlike the open shop view above, it refuses the turn
  // as well.
  w().create(Kind::shop_in, 91, 69);
  key_tap(right);
  EXPECT_EQ(s().lastDirection, -1);
  EXPECT_EQ(robot().x(), 950);
}

TEST_F(Robot, FallsFasterByOnePoint23EachFrameUpTo21Point23) {
  // Sixty frames at 21.23 px or less cover under 1274 px of the shaft, so no landing cuts a step
  // short.
  dig_column(950, 200, 5000);
  std::vector<double> steps;
  double y = robot().y();
  for (int i = 0; i < 60; ++i) {
    frames(1);
    steps.push_back(robot().y() - y);
    y = robot().y();
  }
  ASSERT_GE(steps.size(), 3u);
  EXPECT_NEAR(steps[0], 1.23, 1e-9);
  EXPECT_NEAR(steps[1], 2.46, 1e-9);
  EXPECT_NEAR(steps[2], 3.69, 1e-9);
  double most = 0;
  for (double d : steps) most = std::max(most, d);
  // The peak is 20 + 1.23 and not a multiple of 1.23: seventeen additions give 20.91, eighteen
  // would give 22.14.
  EXPECT_NEAR(most, 21.23, 1e-9);
  EXPECT_EQ(robot().frame, player::kFrameLeftAir);
}

TEST_F(Robot, TurningInMidAirSendsTheFallSidewaysUntilTheLanding) {
  // A wide pit, so nothing beside the robot stops the sideways speed.
  for (double x = 850; x <= 1050; x += 50) dig_column(x, 200, 600);
  // Ten frames of falling give a speed of about 12.3. It must stay below 25, half a cell, or the
  // snap would pick the next column instead of 950.
  frames(10);
  const double v = robot().vspeed;  // what the turning frame starts from
  ASSERT_GT(v, 5);
  ASSERT_LT(v, 25) << "the snap could not bring it back";
  key_tap(right);
  EXPECT_EQ(s().lastDirection, 1);
  EXPECT_NEAR(robot().hspeed, v, 1e-9) << "the speed is kept, now pointing right";
  EXPECT_NEAR(robot().vspeed, 1.23, 1e-9) << "the fall starts again from 0";
  EXPECT_NEAR(robot().x(), 950 + v, 1e-9);
  EXPECT_EQ(robot().frame, player::kFrameRightAir);
  frames(1);
  EXPECT_NEAR(robot().x(), 950 + v, 1e-9) << "snapped back to its column, then moved again";
  EXPECT_NEAR(robot().vspeed, 2.46, 1e-9);
  frames(120);
  EXPECT_EQ(robot().y(), 600) << "landed on the pit's floor";
  EXPECT_EQ(robot().x(), 950);
  EXPECT_EQ(robot().hspeed, 0);
}

TEST_F(Robot, LandsOnTheFloorOfAShaftWhoseFloorWasFrozen) {
  // The shaft is dug beside the robot; by the time it steps in, the floor
  // lies far below the activation window.
  dig_column(900, 200, 2950);
  frames(100);
  ASSERT_EQ(w().at_point(925, 3025), nullptr) << "the floor is frozen";
  key_tap(left);
  // The fall of 2800 px takes about 140 frames at up to 21.23 px each, so 400 leave time to land.
  // The floor must be active again before the robot gets there, or nothing stops it.
  frames(400);
  ASSERT_EQ(w().scene_name(), "room_default") << "fell through the floor to its death";
  EXPECT_EQ(robot().x(), 900);
  EXPECT_EQ(robot().y(), 2950);
  EXPECT_EQ(robot().vspeed, 0);
  EXPECT_EQ(kind_at(925, 3025), Kind::dirt10000);
}

TEST_F(Robot, TheJetpackSettlesIntoASteadyClimb) {
  dig_column(800, 200, 1500);
  robot().set_position(800, 1500);
  frames(2);
  ASSERT_EQ(robot().y(), 1500);
  press_on_robot();
  // These 20 frames let speed and friction settle before the climb is measured over the next 10. A
  // positive vspeed points down, so the robot rises against it: 5 - 1.845 = 3.155 px a frame. The
  // energy check counts all 30 held frames.
  hold_on_robot(20);
  const double y0 = robot().y();
  hold_on_robot(10);
  EXPECT_NEAR((y0 - robot().y()) / 10, 3.155, 1e-3);
  EXPECT_NEAR(robot().vspeed, 1.845, 1e-3);
  EXPECT_NEAR(robot().friction, 1.23, 1e-3);
  EXPECT_NEAR(s().player_energy, 100 - 0.1 * 30, 1e-6);
  EXPECT_EQ(robot().frame, player::kFrameLeftAir);
  EXPECT_EQ(std::fmod(robot().x(), 50), 0);
}

TEST_F(Robot, AfterAFlightTheFrictionLeftBehindSlowsTheFall) {
  dig_column(800, 200, 1500);
  robot().set_position(800, 1500);
  frames(1);
  press_on_robot();
  hold_on_robot(40);
  // The pointer slides off the robot: no release rule runs, and the friction
  // keeps the fall at the climb's steady 1.845 px a frame.
  pointer_move(robot().x() + 200, robot().y() + 25);
  frames(1);
  pointer_up();
  double y = robot().y();
  frames(1);
  EXPECT_NEAR(robot().y() - y, 1.845, 1e-3);
  frames(100);
  ASSERT_EQ(robot().y(), 1500) << "back on the floor";
  // A fall from rest with friction 1.23 left: a steady 0.23 px a frame.
  dig_column(800, 1550, 2000);
  frames(1);
  y = robot().y();
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_NEAR(robot().y() - y, 0.23, 1e-6) << i;
    y = robot().y();
  }
}

TEST_F(Robot, OnTheSurfaceTheJetpackStopsAt130) {
  frames(1);
  press_on_robot();
  // Smaller y is higher, so this keeps the highest point reached, even if the robot sinks again
  // later. The bound of 140 shows that it did rise from 150.
  double lowest = robot().y();
  for (int i = 0; i < 30; ++i) {
    hold_on_robot(1);
    lowest = std::min(lowest, robot().y());
  }
  EXPECT_GE(lowest, 130 - 1e-9);
  EXPECT_LT(lowest, 140);
}

TEST_F(Robot, WithTooLittleEnergyTheJetpackRisesOnceAndStops) {
  frames(1);
  // A held frame costs 0.1, so 0.05 is too little but still above 0, and the robot rises once. The
  // second held frame finds 0 and must not start the sound again.
  s().player_energy = 0.05;
  press_on_robot();
  hold_on_robot(1);
  EXPECT_EQ(s().player_energy, 0) << "-0.05, clamped in the same frame";
  EXPECT_LT(robot().y(), 150);
  hold_on_robot(1);
  EXPECT_EQ(audio().starts("jetpack_boosters_running"), 1);
}

TEST_F(Robot, AJetpackUnderABlockDoesNotRiseButStillSounds) {
  dig_column(800, 200, 400);
  put(Kind::dirt, 800, 350);
  robot().set_position(800, 400);
  put(Kind::dirt, 800, 450);
  frames(1);
  press_on_robot();
  hold_on_robot(3);
  EXPECT_EQ(robot().y(), 400);
  EXPECT_EQ(s().player_energy, 100);
  EXPECT_EQ(audio().starts("jetpack_boosters_running"), 3);
}

TEST_F(Robot, LettingGoCostsOrGivesEnergyByBuildLevelAndDropsAtOnce) {
  struct Case {
    double build;
    double energy_change;
  };
  // The change is 0.25 * (build - 2): level 1 loses 0.25, level 2 breaks even and level 5 gains
  // 0.75.
  const Case cases[] = {{1, -0.25}, {2, 0}, {3, 0.25}, {4, 0.5}, {5, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    w().enter_scene("room_default");
    dig_column(800, 200, 1000);
    robot().set_position(800, 1000);
    s().player_shop_robot[0].level = c.build;
    s().player_shop_robot[1].level = 5;  // room above 100 energy
    frames(1);
    press_on_robot();
    hold_on_robot(30);
    const double release_y = robot().y();
    ASSERT_LT(release_y, 950);
    const double energy = s().player_energy;
    release_on_robot();
    frames(1);
    EXPECT_NEAR(s().player_energy, energy + c.energy_change, 1e-9);
    // The robot may climb one more frame, about 3.155 px, between reading release_y and the
    // release; the tolerance of 3.2 covers that.
    EXPECT_NEAR(s().hoverMax, release_y, 3.2) << "the height of the release";
    EXPECT_EQ(robot().y(), 1000) << "dropped to the floor in the same frame";
  }
}

TEST_F(Robot, LettingGoDropsToTheFirstEntityBelowAtMost1000) {
  struct Case {
    const char* what;
    double floor;  // top edge of the first block under the shaft
    bool frozen;   // by the first pass, with the view on the surface (window ends at y 930)
    double y_after;
  };
  // From y 450, floors at 900 and 1450 stop the robot one cell above them, at 850 and 1400. The
  // floor at 1600 would need a drop of 1100 px, so the limit leaves the robot in mid-air at 450 +
  // 1000 = 1450.
  const Case cases[] = {
      {"an active floor", 900, false, 850},
      {"a frozen floor within 1000 px", 1450, true, 1400},
      {"the floor farther than 1000 px", 1600, true, 1450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w().enter_scene("room_default");
    dig_column(800, 200, c.floor - 50);
    frames(8);
    // Confirms the setup before the release is tried: without it, a floor still active would let
    // the frozen cases pass without testing them.
    ASSERT_EQ(at(825, c.floor + 25) == nullptr, c.frozen);
    robot().set_position(800, 450);
    robot().vspeed = 0;
    player::release_jetpack(w(), robot());
    EXPECT_EQ(robot().y(), c.y_after);
    EXPECT_EQ(s().hoverMax, 450) << "the fall is measured from the release";
  }
}

TEST_F(Robot, IsPushedBackFromTheBorderColumns) {
  struct Case {
    double x;
    double after;
  };
  // Positions outside 50 to 1150 move 100 px inward in one frame, so -50 becomes 50 and 1250
  // becomes 1150. The two limits themselves stay put.
  const Case cases[] = {{0, 100}, {-50, 50}, {1200, 1100}, {1250, 1150}, {50, 50}, {1150, 1150}};
  for (const Case& c : cases) {
    robot().set_position(c.x, 150);
    frames(1);
    EXPECT_EQ(robot().x(), c.after) << "from " << c.x;
  }
}

TEST_F(Robot, CollisionsStopTheRobot) {
  // Landing on every solid block kind comes to rest; on bedrock too.
  for (Kind floor : {Kind::dirt, Kind::coal, Kind::stone, Kind::gold, Kind::bedrock}) {
    SCOPED_TRACE(core::name_of(floor));
    w().enter_scene("room_default");
    dig_column(800, 200, 1000);
    // The tested kind goes in right under the deepest dug cell. The 300 px fall takes about 23
    // frames, well within the 80 below.
    put(floor, 800, 1050);
    robot().set_position(800, 700);
    frames(80);
    EXPECT_EQ(robot().y(), 1000);
    EXPECT_EQ(robot().vspeed, 0);
    EXPECT_EQ(robot().hspeed, 0);
  }
}

// ---- Hints

TEST_F(Robot, TurnAroundHintsAppearNearTheEdgesAndGoAway) {
  struct Step {
    double x;
    int left_hints;
    int right_hints;
    double hint_x;  // where the one hint stands (0: none)
  };
  // The order counts, as one robot walks through all steps: going from 150 to 100 must not add a
  // second hint, and 200 must remove the first. The hint's x stays the same wherever the robot
  // stands near that edge.
  const Step steps[] = {
      {150, 0, 1, 235},  {100, 0, 1, 235},  {200, 0, 0, 0},
      {1100, 1, 0, 820}, {1150, 1, 0, 820}, {1050, 0, 0, 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.x);
    robot().set_position(st.x, 150);
    frames(1);
    EXPECT_EQ(w().count(Kind::arrow_left), st.left_hints);
    EXPECT_EQ(w().count(Kind::arrow_right), st.right_hints);
    const Kind k = st.left_hints > 0 ? Kind::arrow_left : Kind::arrow_right;
    if (st.hint_x > 0) {
      EXPECT_EQ(w().first(k)->x(), st.hint_x);
      EXPECT_EQ(w().first(k)->y(), 135);
    }
  }
}

TEST_F(Robot, AHintNeverStandsHigherThan125) {
  // As for a robot flying at y 130: created at y 115.
  const engine::Entity& hint = w().create(Kind::arrow_right, 235, 115);
  EXPECT_EQ(hint.y(), 125);
  EXPECT_EQ(hint.field(0), 235);
  EXPECT_EQ(hint.field(1), 125) << "the origin is the position after the correction";
}

TEST_F(Robot, AHintShowsThirtyFramesThenBlinks) {
  robot().set_position(1100, 150);
  frames(1);  // created in this frame's update
  std::vector<int> shown;
  // Visibility is read before each frame runs, so index 0 is the state right after creation and
  // index i the state i frames later.
  for (int i = 0; i < 90; ++i) {
    shown.push_back(w().first(Kind::arrow_left)->visible ? 1 : 0);
    frames(1);
  }
  // Frames after creation: shown 0-29, hidden 30-44, shown 45-59, hidden 60-74, shown 75-89.
  auto shown_at = [&](int i) { return shown[static_cast<std::size_t>(i)]; };
  // The indices sit on both sides of each change, such as 29 and 30, so a blink one frame early or
  // late fails.
  for (int i : {0, 14, 15, 29, 45, 59, 75, 89}) EXPECT_EQ(shown_at(i), 1) << i;
  for (int i : {30, 44, 60, 74}) EXPECT_EQ(shown_at(i), 0) << i;
}

TEST_F(Robot, AShownHintDrawsItsArrowAndText) {
  struct Case {
    double robot_x;
    const char* sprite;
    double hint_x, hint_y;
    double text_x, text_y;
  };
  // The text's offset from its hint depends on the direction: 50 right and 52 down for the left
  // arrow, 40 and 57 for the right one.
  const Case cases[] = {
      {1100, "arrow_left", 820, 135, 870, 187},
      {150, "arrow_right", 235, 135, 275, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    robot().set_position(c.robot_x, 150);
    frames(2);
    EXPECT_EQ(sprites_drawn(c.sprite, c.hint_x, c.hint_y), 1);
    int texts = 0;
    for (const auto& cmd : w().draw_list().world) {
      const auto* t = std::get_if<engine::TextCmd>(&cmd);
      if (t == nullptr || t->text != "Turn around") continue;
      ++texts;
      EXPECT_EQ(t->x, c.text_x);
      EXPECT_EQ(t->y, c.text_y);
      EXPECT_EQ(t->color, engine::kWhite);
      EXPECT_EQ(t->font, w().font("font_game_turn_around"));
    }
    EXPECT_EQ(texts, 1);
  }
}

}  // namespace
