// The robot, kind `player`: created on every entry into the game scene, it
// turns and steps cell by cell on the arrow keys, falls into holes, flies on
// its jetpack while the pointer is held on it and drops when it is let go.
// Its update also carries the per-frame work of the game state (derived
// values, clamps), of the hazards (death, depth and fall damage) and the camera.
#pragma once

#include "engine/world.h"

namespace player {

// Robot timers. Timers 5 and 11 belong to the pause (frontend/pause.h:
// kVolumeTimer, kPauseTimer).
inline constexpr int kDepthTimer = 0;
inline constexpr int kActivationTimer = 3;

// Sprite frames: facing right or left, on the ground or in the air.
inline constexpr double kFrameRightGround = 0;
inline constexpr double kFrameRightAir = 1;
inline constexpr double kFrameLeftGround = 2;
inline constexpr double kFrameLeftAir = 3;

// The air: gravity and the extra speed each update adds while falling, the
// speed cap, and the jetpack's ceiling over the surface.
inline constexpr double kGravity = 0.23;
inline constexpr double kFallBoost = 1;
inline constexpr double kMaxFallSpeed = 20;
inline constexpr double kFlightCeiling = 130;
inline constexpr double kStepCost = 0.1;
inline constexpr double kFlightCost = 0.1;
// The jump key: its release in the frame keeps the jetpack from rising.
inline constexpr int kJumpKey = 84;

void create_robot(engine::World& w, engine::Entity& robot);
void update_robot(engine::World& w, engine::Entity& robot);
void robot_timer(engine::World& w, engine::Entity& robot, int timer);
// The jetpack: the pointer held on the robot (runs before the update).
void jetpack(engine::World& w, engine::Entity& robot);
// The pointer released on the robot: it drops straight down.
void release_jetpack(engine::World& w, engine::Entity& robot);

void define_robot_kind(engine::KindRegistry& registry);

}  // namespace player
