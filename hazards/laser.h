// The mining laser: a bolt fired from the robot that wears down blocks and ghosts.
//
// A bolt starts at rest in the middle of the robot's cell and gains 1 px per
// frame of speed every frame, left or right as the robot faced when it fired.
// Ore and deeper dirt hold it at their face while the laser wears them down
// (their own collision rule, world/blocks); the first plain dirt it touches
// takes one frame of wear and ends it; every other block lets it pass. Nothing
// else removes a bolt: one that meets no dirt flies out of the world and the
// next activation pass freezes it, which costs nothing from then on.
#pragma once

#include <string_view>

#include "engine/kind.h"
#include "engine/world.h"

namespace hazards {

// The bolt's own field: 0 flies right, 180 flies left. Set once, at creation.
inline constexpr std::string_view kLaserFields[] = {"shoot_direction"};
inline constexpr int kShootDirectionField = 0;
inline constexpr double kShootRight = 0;
inline constexpr double kShootLeft = 180;

// The bolt fires from this offset to the robot's position: the middle of its
// cell, a pixel below half its height.
inline constexpr double kFireDx = 25;
inline constexpr double kFireDy = 26;

// Run every frame by the HUD's update: Space pressed (or the on-screen fire
// region, which acts as Space) fires one bolt. Firing costs nothing and
// nothing blocks it.
void fire_laser_rule(engine::World& w);

// Registers `player_laser`, the bolt.
void define_laser_kind(engine::KindRegistry& registry);

}  // namespace hazards
