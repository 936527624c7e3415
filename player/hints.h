// The two "Turn around" hints that blink beside the robot when it nears the
// left or right edge of the world.
#pragma once

#include "engine/world.h"

namespace player {

// The hints' own fields: the point they blink at.
inline constexpr int kHintOriginX = 0;
inline constexpr int kHintOriginY = 1;
// Shown and hidden for this many frames in turn (after 30 frames shown at first).
inline constexpr double kHintBlink = 15;

// Update step of the robot: a hint to turn right near the left edge, one to
// turn left near the right edge, each removed once the robot moves away.
void update_hints(engine::World& w, engine::Entity& robot);

void define_hint_kinds(engine::KindRegistry& registry);

}  // namespace player
