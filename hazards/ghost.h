// The night ghosts `monster_ghost`. The sky's nightfall scan puts them in
// empty cells around a deep robot (sky/clock). A ghost lurks where it landed
// until the robot comes within the lighting radius, then drifts towards it,
// and drains its health while they touch. It is gone at daybreak, when laser
// bolts (25 hit points a frame of contact) or an explosion have taken its hit
// points, and with the scene: ghosts are never saved.
//
// A ghost is not solid: the robot walks and digs through it, and a laser bolt
// passes through it, wearing it down for each frame their boxes overlap.
// Its box is its 50 × 50 cell, mirrored by its horizontal scale about the
// box's own middle, which leaves it where it is.
#pragma once

#include <string_view>

#include "engine/kind.h"
#include "engine/world.h"

namespace hazards {

inline constexpr std::string_view kGhostFields[] = {"monster_hp", "monster_hp_max", "monster_speed",
                                                    "seenPlayer"};
inline constexpr int kGhostHpField = 0;
inline constexpr int kGhostHpMaxField = 1;
inline constexpr int kGhostSpeedField = 2;
inline constexpr int kGhostSeenField = 3;

// The ghost's own fields by their names: its hit points and their maximum, its
// chase speed, and whether it has seen the robot (0 or 1).
[[nodiscard]] inline double& monster_hp(engine::Entity& ghost) {
  return ghost.field(kGhostHpField);
}
[[nodiscard]] inline double& monster_hp_max(engine::Entity& ghost) {
  return ghost.field(kGhostHpMaxField);
}
[[nodiscard]] inline double& monster_speed(engine::Entity& ghost) {
  return ghost.field(kGhostSpeedField);
}
[[nodiscard]] inline double& seenPlayer(engine::Entity& ghost) {
  return ghost.field(kGhostSeenField);
}

inline constexpr double kGhostHp = 100;
inline constexpr double kGhostSpeed = 0.45;     // px per frame, once it has seen the robot
inline constexpr double kGhostGravity = 0.115;  // pointing down
inline constexpr double kGhostSink = 0.02;      // added to the vertical speed every frame
inline constexpr double kLaserDamage = 25;      // per frame of contact with a bolt
// Health the robot loses per frame of touching a ghost: 1 + 0.75 × build level ÷ 5.
[[nodiscard]] constexpr double ghost_drain(double build_level) {
  return 1 + 0.75 * (build_level / 5);
}

// The health bar's colour for a share (0 to 1) of the hit points left: from
// red when empty to green when full, channel by channel.
[[nodiscard]] engine::Color health_colour(double share);

// Registers `monster_ghost`.
void define_ghost_kind(engine::KindRegistry& registry);

}  // namespace hazards
