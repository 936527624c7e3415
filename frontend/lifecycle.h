// What the program does with a running game when it is closed or sent to the background.
#pragma once

#include "engine/world.h"

namespace frontend {

// Writes the save when the game scene is running (closing the window or the
// app going to the background must not lose the game).
void save_if_playing(engine::World& w);

}  // namespace frontend
