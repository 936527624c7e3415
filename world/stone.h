// The falling stone. A stone whose support goes waits 130 frames the first
// time and then drops; once it has fallen it drops at once whenever its
// support goes again. A stone resting on the robot crushes it. The stones of
// the two border columns never move.
#pragma once

#include "engine/world.h"

namespace world {

// Frames a stone that has never fallen waits without support before it drops.
inline constexpr double kStoneWait = 130;
// What the stone moves and falls with: the gravity while it falls, the speed
// the rule gives it each frame of a fall, and the nudge on the first frame.
inline constexpr double kStoneGravity = 0.2;
inline constexpr double kStoneFallSpeed = 1;
inline constexpr double kStoneNudge = 0.01;
// How close below something must lie to hold the stone up.
inline constexpr double kStoneSupportReach = 0.99;

// A stone of the two border columns, x 0 or 1200: it holds the shaft and
// never falls, crushes or goes in a blast.
[[nodiscard]] bool border_stone(const engine::Entity& e);

// Whether the stone's box, 0.99 px lower, meets another entity. Frozen
// entities count too: ground the activation pass froze is still ground, and a
// stone that took it for empty would sink into the block it holds.
[[nodiscard]] bool stone_supported(engine::World& w, const engine::Entity& stone);

// The stone's update, every frame it is active.
void update_stone(engine::World& w, engine::Entity& stone);

}  // namespace world
