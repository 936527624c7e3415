#include "world/stone.h"

#include "core/game_state.h"
#include "core/kinds.h"
#include "engine/angle.h"
#include "world/blocks.h"
#include "world/ore.h"

namespace world {

namespace {

using engine::Entity;
using engine::World;

using engine::angle::kDown;
// The robot is crushed while the point this far above its position lies in
// the stone; the stone found 1 px above it stays where it stopped.
constexpr double kCrushProbe = 5;
constexpr double kRestProbe = 1;

// Whether `stone` is the stone a point query finds `dy` px above the robot.
[[nodiscard]] bool over_robot(World& w, const Entity& stone, const Entity* robot, double dy) {
  return robot != nullptr && w.at_point(robot->x(), robot->y() - dy, Kind::stone) == &stone;
}

void lose_support(Entity& stone) {
  if (engine::nearly(hasFallen(stone), 1)) {
    stone.vspeed = kStoneFallSpeed;
    stone_timer(stone) = kStoneWait;
  } else {
    stone_timer(stone) += 1;
  }
  if (engine::nearly(stone_timer(stone), kStoneWait)) {
    stone.gravity = kStoneGravity;
    stone.gravity_direction = kDown;
    stone.vspeed += kStoneNudge;
    hasFallen(stone) = 1;
    stone_timer(stone) = 0;
  }
}

void rest(World& w, Entity& stone) {
  stone.gravity = 0;
  Entity* robot = w.first(Kind::player);
  // A stone held up by the robot stays where it stopped, just above it.
  if (!over_robot(w, stone, robot, kRestProbe)) World::snap(stone, true, true);
  if (over_robot(w, stone, robot, kCrushProbe)) {
    auto& s = core::state(w);
    s.player_health -= 1 + s.build_level() / 5;
  }
  stone.vspeed = 0;
  stone_timer(stone) = 0;
}

}  // namespace

bool border_stone(const Entity& e) {
  return core::kind_of(e.kind()) == Kind::stone &&
         (engine::nearly(e.x(), kLeftBorder) || engine::nearly(e.x(), kRightBorder));
}

bool stone_supported(World& w, const Entity& stone) {
  return w.meeting_even_frozen(stone, stone.x(), stone.y() + kStoneSupportReach) != nullptr;
}

void update_stone(World& w, Entity& stone) {
  if (border_stone(stone)) return;
  if (stone_supported(w, stone)) {
    rest(w, stone);
  } else {
    lose_support(stone);
  }
}

}  // namespace world
