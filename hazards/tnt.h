// The TNT charge and its explosion. A charge settles onto whatever lies
// beneath it and goes off 90 frames after it is placed: the eight blocks
// around it go into the hold while there is room and are destroyed, and an
// explosion hurts the robot for the six frames it lasts.
#pragma once

#include <array>

#include "core/kinds.h"
#include "engine/geometry.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "world/blocks.h"

namespace hazards {

inline constexpr double kTntFuse = 90;
inline constexpr double kTntAnimSpeed = 0.05;
inline constexpr double kExplosionLife = 6;
// The countdowns: the charge's fuse, and the frames an explosion lasts.
inline constexpr int kFuseTimer = 0;
inline constexpr int kExplosionTimer = 0;
inline constexpr double kExplosionAnimSpeed = 13;
inline constexpr double kBlastEnergy = 0.05;
// Where the explosion stands from the charge.
inline constexpr engine::Vec2 kExplosionOffset{-50, -50};

// The blast points from (charge x - 12, charge y), the robot's position when
// it placed the charge: the centres of the eight cells around that cell, row
// by row from the top. Blocks are credited and destroyed in this order.
// clang-format off
inline constexpr std::array<engine::Vec2, 8> kBlastPoints = {{
    {-37, -25}, {13, -25}, {63, -25},   // top-left, top-middle, top-right
    {-37,  25},            {63,  25},   // middle-left, middle-right
    {-37,  75}, {13,  75}, {63,  75},   // bottom-left, bottom-middle, bottom-right
}};
// clang-format on
// The charge stands this far right of the robot that placed it.
inline constexpr double kChargeOffsetX = 12;

// The terrain a blast takes: every block kind but bedrock and top dirt.
[[nodiscard]] constexpr bool blastable(core::Kind k) {
  return world::is_block(k) && k != core::Kind::bedrock && k != core::Kind::topdirt;
}

// Health an explosion takes from the robot per frame of contact.
[[nodiscard]] constexpr double explosion_damage(double build_level) {
  return 10 + 10 * (build_level / 5);
}

// The charge's kFuseTimer: the blast, then the charge goes.
void blast(engine::World& w, engine::Entity& charge);

// Registers `tnt` and `explosion`.
void define_tnt_kinds(engine::KindRegistry& registry);

}  // namespace hazards
