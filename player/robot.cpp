#include "player/robot.h"

#include <algorithm>
#include <cmath>

#include "core/game_state.h"
#include "core/kinds.h"
#include "core/sound.h"
#include "engine/angle.h"
// The one include from player/ up to frontend/: the robot carries the pause
// (Escape is its key rule, the save runs on its kPauseTimer), so the pause
// lives and dies with the game scene; what the pause does (the save, the
// loading cover, the options menu) is the front end's.
#include "frontend/pause.h"
#include "persistence/save.h"
#include "player/camera.h"
#include "player/hazards.h"
#include "player/hints.h"

namespace player {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

using engine::angle::kDown;
constexpr double kLeft = 180;
constexpr double kRight = 0;
constexpr double kCell = 50;
constexpr double kFacingLeft = -1;
constexpr double kFacingRight = 1;

[[nodiscard]] bool facing_right(const core::GameState& s) {
  return engine::nearly(s.lastDirection, kFacingRight);
}

// Steps 6 and 7 of the update: a press of the key for one side turns a robot
// facing the other way, and steps one that already faces it.
void step_key(World& w, Entity& robot, int code, double side) {
  if (!w.input().pressed(code) || w.count(Kind::shop_in) > 0) return;
  auto& s = core::state(w);
  if (!engine::nearly(s.lastDirection, side)) {
    robot.set_direction(side < 0 ? kLeft : kRight);
    s.lastDirection = side;
  } else if (w.place_free(robot, robot.x() + side * kCell, robot.y()) &&
             s.player_energy > engine::kTolerance && s.lastShopView == 0) {
    robot.set_x(robot.x() + side * kCell);
    s.player_energy -= kStepCost;
  }
  World::snap(robot, true, false);
  w.move_contact(robot, kDown, 1, true);
}

// Step 8: on the ground the robot stands; in the air it falls faster every frame.
void ground_test(World& w, Entity& robot) {
  const bool right = facing_right(core::state(w));
  robot.gravity_direction = kDown;
  if (!w.place_free(robot, robot.x(), robot.y() + 1)) {
    // Ground within a pixel: close the gap, so that a robot that came to rest
    // a fraction short (friction left by a flight eats a slow fall) stands on
    // the block, where the tap tests and the steps expect it.
    w.move_to_touch(robot, 0, 1);
    robot.gravity = 0;
    robot.hspeed = 0;
    robot.frame = right ? kFrameRightGround : kFrameLeftGround;
  } else {
    robot.gravity = kGravity;
    robot.frame = right ? kFrameRightAir : kFrameLeftAir;
    robot.vspeed += kFallBoost;
  }
  World::snap(robot, true, false);
}

// Step 10: the robot never stands in a border column.
void push_back_from_edges(Entity& robot) {
  if (robot.x() <= 0) robot.set_x(robot.x() + 100);
  if (robot.x() >= 1200) robot.set_x(robot.x() - 100);
}

// Landing: the solid contact has put the robot back; the collision stops it.
void stop(World&, Entity& robot, Entity&) {
  robot.vspeed = 0;
  robot.hspeed = 0;
}
void stop_falling(World&, Entity& robot, Entity&) { robot.vspeed = 0; }

// No rule for the entry dirt.
constexpr engine::Collision kCollisions[] = {
    {.other = Kind::bedrock, .rule = stop_falling},
    {.other = Kind::topdirt, .rule = stop_falling},
    {.other = Kind::dirt, .rule = stop},
    {.other = Kind::dirt10000, .rule = stop},
    {.other = Kind::dirt20000, .rule = stop},
    {.other = Kind::dirt30000, .rule = stop},
    {.other = Kind::dirt40000, .rule = stop},
    {.other = Kind::dirt50000, .rule = stop},
    {.other = Kind::coal, .rule = stop},
    {.other = Kind::copper, .rule = stop},
    {.other = Kind::iron, .rule = stop},
    {.other = Kind::stone, .rule = stop},
    {.other = Kind::gold, .rule = stop},
    {.other = Kind::diamond, .rule = stop},
};

constexpr int kRobotLayer = 10;

}  // namespace

void create_robot(World& w, Entity& robot) {
  auto& s = core::state(w);
  w.destroy_all(Kind::loading_background);
  core::build_shop_tables(s);
  persistence::loadGame(w, robot);
  robot.anim_speed = 0;
  robot.hspeed = 0;
  robot.vspeed = 0;
  s.lastDirection = kFacingLeft;
  robot.set_direction(kLeft);
  s.hoverMax = robot.y();
  s.standHeight = robot.y();
  w.move_contact(robot, kDown, 1000, false);
  w.destroy_all(Kind::top_day);
  w.create(Kind::top_day, 0, 0);
  if (!w.audio().playing("sound_background_default")) {
    w.audio().play("sound_background_default", true);
  }
  s.player_energy += 20;
  // Silent while the world settles; kVolumeTimer brings the sound back.
  w.audio().set_master(0);
  robot.timers[kActivationTimer] = 7.5;
  robot.timers[frontend::kVolumeTimer] = 15;
}

void update_robot(World& w, Entity& robot) {
  auto& s = core::state(w);
  place_camera(w, robot);
  core::update_derived_values(s);
  death_test(w, robot);
  core::apply_clamps(s);
  if (robot.vspeed > kMaxFallSpeed) robot.vspeed = kMaxFallSpeed;
  step_key(w, robot, engine::key::left, kFacingLeft);
  step_key(w, robot, engine::key::right, kFacingRight);
  ground_test(w, robot);
  arm_depth_timer(w, robot);
  push_back_from_edges(robot);
  update_hints(w, robot);
  if (w.count(Kind::top_day) == 0) w.create(Kind::top_day, 0, 0);
  fall_damage(w, robot);
  // While falling: the ground this frame's motion can reach, in case the last
  // pass froze it. A robot standing still reaches nothing new.
  if (robot.gravity > 0) wake_below(w, robot, std::max(0.0, robot.vspeed) + robot.gravity + 1);
}

void robot_timer(World& w, Entity& robot, int timer) {
  switch (timer) {
    case kDepthTimer:
      depth_damage(w, robot);
      break;
    case kActivationTimer:
      activation_pass(w, robot);
      break;
    case frontend::kVolumeTimer:
      frontend::restore_master_volume(w);
      break;
    case frontend::kPauseTimer:
      frontend::pause_timer(w, robot);
      break;
    default:
      break;
  }
}

void jetpack(World& w, Entity& robot) {
  auto& s = core::state(w);
  // What rounding leaves after many costs of 0.1 (1.4e-12, say) is no energy.
  if (s.player_energy <= engine::kTolerance) return;
  if (w.place_free(robot, robot.x(), robot.y() - 5) && !w.input().released(kJumpKey)) {
    // The update sets the gravity again before the motion step, so the
    // booster level never moves the robot; it is set all the same.
    robot.gravity = -5 + std::ceil(s.booster_level());
    robot.set_y(robot.y() - 5);
    // Friction from the speed: a steady hold settles at a fall speed of 1.845
    // against a friction of 1.23, a climb of about 3.155 px per frame.
    robot.friction = robot.speed() / 1.5;
    s.player_energy -= kFlightCost;
    if (robot.y() < kFlightCeiling) robot.set_y(kFlightCeiling);
    World::snap(robot, true, false);
  }
  core::play_effect(w, "jetpack_boosters_running", 0.2);
  World::snap(robot, true, false);
}

void release_jetpack(World& w, Entity& robot) {
  auto& s = core::state(w);
  // A sturdier build gets energy back from letting go.
  s.player_energy -= 0.5 - 0.25 * s.build_level();
  robot.vspeed += 5;
  s.hoverMax = robot.y();
  World::snap(robot, true, false);
  wake_below(w, robot, 1000);
  w.move_contact(robot, kDown, 1000, false);
}

void define_robot_kind(engine::KindRegistry& registry) {
  registry.define(Kind::player, engine::KindDef{
                                    .sprite = "player",
                                    .box = {0, 0, kCell, kCell},
                                    .solid = false,
                                    .layer = kRobotLayer,
                                    .create = create_robot,
                                    .timer = robot_timer,
                                    .key = frontend::pause_key_rule,
                                    .pointer_held = jetpack,
                                    .pointer_released = release_jetpack,
                                    .update = update_robot,
                                    .collisions = kCollisions,
                                });
}

}  // namespace player
