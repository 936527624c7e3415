// What the program does with a running game when it is closed or sent to the background.
#pragma once

#include "engine/world.h"

namespace frontend {

// Writes the save when the game scene is running, or writes again a save that
// failed before (closing the window or the app going to the background must
// not lose the game). False, after a line on stderr saying why, when the game
// could not be saved.
bool save_if_playing(engine::World& w);

}  // namespace frontend
