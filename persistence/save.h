// The save file: the game state, the robot's position, the sky clock, the shop
// tables, every cell of the world and the two volumes, in one INI file named
// after the game identifier.
#pragma once

#include "engine/world.h"

namespace persistence {

[[nodiscard]] bool save_exists(engine::World& w);
// Sets the game state (and, with a save file, the robot's position) from the save.
void loadGame(engine::World& w, engine::Entity& robot);
// Writes every key of the save file, atomically, and keeps the keys it does
// not write (a line added by hand, a later version's key). False when
// the file could not be written: the previous save is then left on the disk as
// it was, and the game goes on from what this save tried to write, which the
// store holds in memory (save_failure() says why) until a save succeeds.
bool saveGame(engine::World& w);
// Writes again a save that failed. True when no save is left unwritten.
bool save_again(engine::World& w);
// Why the last save failed, while the game it tried to write is only in memory.
[[nodiscard]] const engine::WriteFailure* save_failure(engine::World& w);
// Deletes the save file and the achievements file.
void resetGame(engine::World& w);

// The restore rule a ground block runs at its creation when the save file
// exists: the block's cell is read from the save and the block is removed,
// stays as it is, or changes kind.
enum class Restored { removed, kept, changed };
Restored restore_cell(engine::World& w, engine::Entity& block);

}  // namespace persistence
