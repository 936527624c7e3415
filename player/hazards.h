// What hurts the robot by itself: depth and long falls; and its death. Each
// runs at its place in the robot's rules.
#pragma once

#include "engine/world.h"

namespace player {

// Update step: health at or below 0 deletes the save and enters the main menu;
// the rest of the update still runs in that frame.
void death_test(engine::World& w, engine::Entity& robot);
// Update step: below y 200 with kDepthTimer idle, kDepthTimer is armed to 900 frames.
void arm_depth_timer(engine::World& w, engine::Entity& robot);
// kDepthTimer: health drops by the depth band's damage divided by the build level.
void depth_damage(engine::World& w, engine::Entity& robot);
// Last update step: coming to rest more than 300 px below hoverMax hurts.
void fall_damage(engine::World& w, engine::Entity& robot);

}  // namespace player
