// The mining laser: a bolt fired from the robot that wears down blocks and ghosts.
#pragma once

#include "engine/kind.h"
#include "engine/world.h"

namespace hazards {

// Run every frame by the HUD's update: Space pressed fires a bolt from the
// robot's position + (25, 26).
void fire_laser_rule(engine::World& w);

// Registers `player_laser`, the bolt.
void define_laser_kind(engine::KindRegistry& registry);

}  // namespace hazards
