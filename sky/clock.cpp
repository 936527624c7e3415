#include "sky/clock.h"

#include "core/game_state.h"
#include "core/scenes.h"
#include "world/kinds.h"

namespace sky {

namespace {

// The clock sets day and night only in the game scene; elsewhere it just animates.
[[nodiscard]] bool in_game(const engine::World& w) { return w.scene_index() == core::kSceneGame; }

}  // namespace

void create_sky(engine::World& w, engine::Entity& sky) {
  sky.anim_speed = kClockSpeed;
  if (!in_game(w)) return;
  auto& s = core::state(w);
  s.day = 1;
  sky.field(kGeneratedField) = 0;
  sky.frame = s.game_time > engine::kTolerance ? s.game_time : 0;
}

void update_sky(engine::World& w, engine::Entity& sky) {
  if (!in_game(w)) return;
  auto& s = core::state(w);
  if (sky.frame <= 1 + engine::kTolerance) {
    s.day = 1;
    sky.field(kGeneratedField) = 0;
  }
  // On the frame the index reaches 1 both steps run: the night begins at once.
  if (sky.frame >= 1 - engine::kTolerance && sky.field(kGeneratedField) == 0) {
    s.day = 0;
    ghost_spawn_scan(w, sky);
    sky.field(kGeneratedField) = 1;
  }
}

void ghost_spawn_scan(engine::World& w, const engine::Entity& sky) {
  constexpr double kMinDepth = 1000;
  constexpr double kReach = 600;  // rows scanned above and below the robot
  constexpr double kStep = 50;
  constexpr double kFirstColumn = 75;
  constexpr double kLastColumn = 1175;
  constexpr double kFarFromRobot = 400;
  const engine::Entity* robot = w.first(core::Kind::player);
  if (robot == nullptr || robot->y() < kMinDepth - engine::kTolerance) return;
  const double robot_y = robot->y();
  // The band must be seen as it is. The last activation pass froze what lay
  // far from the view then; a robot that has climbed since has frozen ground
  // within reach of the scan's upper rows, and frozen blocks read as open
  // cells, which would put ghosts inside them. Wake the band first (the next
  // pass freezes what lies far again).
  w.activate_region(engine::Rect{0, robot_y - kReach, world::kSceneWidth, 2 * kReach + 2 * kStep});
  // The place tests move the sky's box from cell to cell, but the gap is taken
  // from where the sky stands, the same for every cell.
  const bool far_from_robot = engine::World::gap(sky, *robot) > kFarFromRobot;
  for (double r = robot_y - kReach; r <= robot_y + kReach + engine::kTolerance; r += kStep) {
    for (double c = kFirstColumn; c <= kLastColumn; c += kStep) {
      if (w.at_point(c, r) != nullptr) continue;
      if (w.random().real(10) >= 3) continue;
      if (!w.place_free(sky, c + 25, r + 25)) continue;
      if (w.place_free(sky, c + 25, r + 75)) continue;
      if (!far_from_robot) continue;
      if (engine::nearly(r, robot_y)) continue;
      w.create(core::Kind::monster_ghost, c - 25, r - 25);
    }
  }
}

}  // namespace sky
