// The kinds of this folder, registered into the game's kind table.
#pragma once

#include "engine/kind.h"
#include "engine/world.h"

namespace world {

void define_kinds(engine::KindRegistry& registry);

// The game scene's extent: 25 columns of 50 px (borders at x 0 and 1200) and
// the ground down to the bedrock row under the last saved row (y 14950).
inline constexpr double kSceneWidth = 1250;
inline constexpr double kSceneHeight = 15050;

// Creates the game scene's layout: terrain first, then the buildings, the HUD
// and the controls, and the robot last.
void build_room_default(engine::World& w);

}  // namespace world
