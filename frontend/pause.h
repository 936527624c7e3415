// The pause from the game and the routines that clear a scene before it is left.
#pragma once

#include "engine/world.h"

namespace frontend {

// The robot's countdowns that the pause runs on (the robot's own are in
// player/robot.h).
inline constexpr int kVolumeTimer = 5;
inline constexpr int kPauseTimer = 11;

// Robot key rule: while Escape is held, a loading cover goes over the view,
// pausedRoom becomes 2 and the robot's kPauseTimer is armed to 1 frame.
void pause_key_rule(engine::World& w, engine::Entity& robot);
// Robot kPauseTimer: save, request the options scene, destroy the game scene's entities.
void pause_timer(engine::World& w, engine::Entity& robot);
// Robot kVolumeTimer: the master volume rises to the saved sound volume.
void restore_master_volume(engine::World& w);

void destroyGameRoom(engine::World& w);
void destroyMainMenu(engine::World& w);
void destroyOptionMenu(engine::World& w);

}  // namespace frontend
