/*
 * Passes one registry to the robot's and the hints' definition functions.
 */
#include "player/kinds.h"

#include "player/hints.h"
#include "player/robot.h"

namespace player {

void define_kinds(engine::KindRegistry& registry) {
  define_robot_kind(registry);
  define_hint_kinds(registry);
}

}  // namespace player
