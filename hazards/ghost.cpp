#include "hazards/ghost.h"

#include <algorithm>
#include <cmath>

#include "core/game_state.h"
#include "core/kinds.h"
#include "engine/angle.h"

namespace hazards {

namespace {

using core::Kind;
using engine::Entity;
using engine::World;

using engine::angle::kDown;
constexpr double kGround = 10;        // how far below a ghost looks for ground
constexpr double kBarDistance = 400;  // the health bar shows closer than this
constexpr double kDrawnAlpha = 0.7;
constexpr double kFogAboveY = 250;  // the robot this high or higher: plain fog over ghosts
constexpr double kTouching = 1;     // a gap below this drains the robot
constexpr int kGhostLayer = 5;
constexpr double kGhostAnimation = 0.1;  // over the terrain, under bolts and the robot

[[nodiscard]] Entity* robot_of(World& w) { return w.first(Kind::player); }

void create_ghost(World& w, Entity& ghost) {
  w.move_contact(ghost, kDown, 1000, false);
  // Half-way values go down and to the right (std::round), so a ghost spawned
  // half over an occupied cell lands in the free cell below it.
  World::snap(ghost, true, true);
  ghost.gravity = 0;
  // The four pictures bob and sway at a slow drift, not at one per frame.
  ghost.anim_speed = kGhostAnimation;
  seenPlayer(ghost) = 0;
  monster_hp(ghost) = kGhostHp;
  monster_hp_max(ghost) = kGhostHp;
  monster_speed(ghost) = kGhostSpeed;
}

void update_ghost(World& w, Entity& ghost) {
  auto& s = core::state(w);
  // 1. Ground within reach: stop and settle onto it.
  if (w.meeting(ghost, ghost.x(), ghost.y() + kGround) != nullptr) {
    ghost.gravity = 0;
    ghost.vspeed = 0;
    w.move_contact(ghost, kDown, 1000, true);
  }
  // 2. A slow sink, whatever step 1 did: with nothing beneath it a ghost falls
  // faster by 0.135 px per frame every frame.
  ghost.gravity = kGhostGravity;
  ghost.gravity_direction = kDown;
  ghost.vspeed += kGhostSink;
  // 3. Facing, from the direction of motion.
  const double direction = ghost.direction();
  if (engine::nearly(direction, 180)) ghost.xscale = 1;
  if (engine::nearly(direction, 0)) ghost.xscale = -1;

  Entity* robot = robot_of(w);
  if (robot != nullptr) {
    const double gap = World::gap(ghost, *robot);
    // 4. Sight: once within the light, never forgotten.
    if (seenPlayer(ghost) == 0 && gap < s.lighting_radius() - engine::kTolerance) {
      seenPlayer(ghost) = 1;
    }
    // 5. Chase: this replaces the vertical speed of steps 1 and 2.
    if (seenPlayer(ghost) == 1) {
      World::move_towards(ghost, robot->x(), robot->y(), monster_speed(ghost));
    }
    // 6. Contact drains the robot.
    if (gap < kTouching - engine::kTolerance) s.player_health -= ghost_drain(s.build_level());
  }
  // 7, 8. Gone by day, or with its hit points.
  if (engine::nearly(s.day, 1) || monster_hp(ghost) <= engine::kTolerance) {
    w.destroy(ghost);
  }
}

void hit_by_laser(World&, Entity& ghost, Entity&) { monster_hp(ghost) -= kLaserDamage; }
void caught_in_explosion(World&, Entity& ghost, Entity&) { monster_hp(ghost) = 0; }
void stop_sinking(World&, Entity& ghost, Entity&) { ghost.vspeed = 0; }

void draw_ghost(World& w, Entity& ghost) {
  auto& paint = w.paint();
  const double x = ghost.x();
  const double y = ghost.y();
  Entity* robot = robot_of(w);
  const double gap = robot != nullptr ? World::gap(ghost, *robot) : 0;
  const double hp = monster_hp(ghost);
  const double hp_max = monster_hp_max(ghost);
  // 1. The health bar: no background, no border, only the part still left.
  if (robot != nullptr && gap < kBarDistance && hp < kGhostHp - engine::kTolerance) {
    const double share = hp_max > 0 ? std::clamp(hp / hp_max, 0.0, 1.0) : 0;
    if (share > 0) paint.rect(x - 10, y - 10, x - 10 + 20 * share, y - 5, health_colour(share));
  }
  // 2. The ghost itself, never mirrored, see-through.
  paint.sprite(ghost.sprite, ghost.frame, x, y, 1, 1, engine::kWhite, kDrawnAlpha);
  // 3. Fog: beyond the light underground; near the surface always.
  if (robot == nullptr) return;
  const auto& s = core::state(w);
  if (robot->y() > kFogAboveY + engine::kTolerance) {
    if (gap > s.lighting_radius() + engine::kTolerance) {
      paint.sprite(w.sprite("ghost_fog"), 0, x, y);
    }
  } else {
    paint.sprite(w.sprite("fog_block"), 0, x, y);
  }
}

// Terrain stops a ghost's fall: with a rule for these kinds a ghost that moves
// into one is put back. Bedrock, stone and gold have none, so ghosts sink
// through them.
constexpr engine::Collision kGhostCollisions[] = {
    {.other = Kind::player_laser, .rule = hit_by_laser},
    {.other = Kind::explosion, .rule = caught_in_explosion},
    {.other = Kind::topdirt, .rule = stop_sinking},
    {.other = Kind::dirt_entry, .rule = stop_sinking},
    {.other = Kind::dirt, .rule = stop_sinking},
    {.other = Kind::dirt10000, .rule = stop_sinking},
    {.other = Kind::dirt20000, .rule = stop_sinking},
    {.other = Kind::dirt30000, .rule = stop_sinking},
    {.other = Kind::dirt40000, .rule = stop_sinking},
    {.other = Kind::dirt50000, .rule = stop_sinking},
    {.other = Kind::coal, .rule = stop_sinking},
    {.other = Kind::copper, .rule = stop_sinking},
    {.other = Kind::iron, .rule = stop_sinking},
    {.other = Kind::diamond, .rule = stop_sinking},
};

}  // namespace

engine::Color health_colour(double share) {
  const double t = std::clamp(share, 0.0, 1.0);
  const auto channel = [t](std::uint8_t empty, std::uint8_t full) {
    return static_cast<engine::Color>(std::lround(empty + (full - empty) * t));
  };
  const engine::Color r = channel(engine::red_of(engine::kRed), engine::red_of(engine::kGreen));
  const engine::Color g = channel(engine::green_of(engine::kRed), engine::green_of(engine::kGreen));
  const engine::Color b = channel(engine::blue_of(engine::kRed), engine::blue_of(engine::kGreen));
  return r | (g << 8) | (b << 16);
}

void define_ghost_kind(engine::KindRegistry& registry) {
  registry.define(Kind::monster_ghost, engine::KindDef{
                                           .sprite = "ghost",
                                           .box = {0, 0, 50, 50},
                                           .solid = false,
                                           .layer = kGhostLayer,
                                           .create = create_ghost,
                                           .update = update_ghost,
                                           .collisions = kGhostCollisions,
                                           .draw = draw_ghost,
                                           .fields = kGhostFields,
                                       });
}

}  // namespace hazards
