// The save file: the game state, the robot's position, the sky clock, the shop
// tables, every cell of the world and the two volumes, in one INI file named
// after the game identifier.
#pragma once

#include "engine/world.h"

namespace persistence {

[[nodiscard]] bool save_exists(engine::World& w);
// Sets the game state (and, with a save file, the robot's position) from the save.
void loadGame(engine::World& w, engine::Entity& robot);
// Writes every key of the save file, atomically. False when the file could not
// be written; the previous save is then left as it was.
bool saveGame(engine::World& w);
// Deletes the save file and the achievements file.
void resetGame(engine::World& w);

// The restore rule a ground block runs at its creation when the save file
// exists: the block's cell is read from the save and the block is removed,
// stays as it is, or changes kind.
enum class Restored { removed, kept, changed };
Restored restore_cell(engine::World& w, engine::Entity& block);

}  // namespace persistence
